#include <gtest/gtest.h>

#include <set>

#include "engine/base/Log.h"
#include "engine/resources/Resources.h"
#include "product/NocterraApp.h"
#include "stories/Story.h"
#include "support/NocterraTest.h"

// Every story's look, in every language's variant, names a thumbnail and a big picture that
// load from the build's asset folder; together they use all 215 pictures.
using StoryPictureAssets = NocterraTest;

TEST_F(StoryPictureAssets, EveryLookNamesPicturesThatLoad) {
    NocterraApp& app = Boot();
    std::set<int> used;
    for (const auto& [code, language] : KelvaneApp::GetAvailableLanguages()) {
        app.SetLanguage(language);
        for (int id = 0; id < STORY_ID_COUNT; ++id) {
            engine::Color background, text;
            Story::Difficulty difficulty;
            int picture = 0;
            bool child = false;
            Story::GetStoryLook(static_cast<StoryID>(id), background, text, difficulty, picture, child);
            if (!used.insert(picture).second) continue;
            const std::string name = picture < 10 ? "0" + std::to_string(picture) : std::to_string(picture);
            for (const std::string folder : {"Stories/Thumb/", "Stories/Big/"}) {
                const auto sprite = engine::Resources::Load<engine::Sprite>(folder + name);
                ASSERT_NE(sprite, nullptr) << code << " " << id << " " << folder;
                EXPECT_NE(sprite->texture->Surface(), nullptr) << "decodes: " << code << " " << id << " " << folder;
            }
        }
    }
    EXPECT_EQ(used.size(), 215u);
    EXPECT_EQ(*used.begin(), 1);
    EXPECT_EQ(*used.rbegin(), 215);
}
