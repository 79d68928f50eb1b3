#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "core/KelvaneColorTools.h"
#include "engine/base/Log.h"
#include "engine/resources/Resources.h"
#include "stories/Colors.h"
#include "stories/StoriesTestSupport.h"
#include "stories/Story.h"

namespace {

using D = Story::Difficulty;
using L = KelvaneLanguage;

struct Look {
    engine::Color card, text;
    D difficulty = D::Easy;
    int32_t picture = 0;
    bool child = true;
};

Look LookOf(int id) {
    Look l;
    Story::GetStoryLook(static_cast<StoryID>(id), l.card, l.text, l.difficulty, l.picture, l.child);
    return l;
}

} // namespace

using StoryLook = StoriesTest;

TEST_F(StoryLook, RowsOfTheTable) {
    struct Case { int id; D difficulty; int picture; bool child; const char* color; };
    const Case cases[] = {
        {0, D::Easy, 1, false, Colors::BACKGROUND_COLOR_DARK_BLUE},
        {4, D::Hard, 6, true, Colors::BACKGROUND_COLOR_LIGHT_GRAY},
        {11, D::Medium, 13, true, Colors::BACKGROUND_COLOR_LIGHT_GRAY},
        {85, D::Medium, 92, false, Colors::BACKGROUND_COLOR_RED},
        {141, D::Easy, 146, true, Colors::BACKGROUND_COLOR_DARK_BLUE},
        {142, D::Medium, 147, false, Colors::BACKGROUND_COLOR_LIGHT_GRAY},
        {209, D::Hard, 214, true, Colors::BACKGROUND_COLOR_LIGHT_GREEN},
        {210, D::Easy, 215, true, Colors::BACKGROUND_COLOR_DARK_GREEN},
    };
    for (const auto& c : cases) {
        const Look l = LookOf(c.id);
        EXPECT_EQ(l.difficulty, c.difficulty) << c.id;
        EXPECT_EQ(l.picture, c.picture) << c.id;
        EXPECT_EQ(l.child, c.child) << c.id;
        EXPECT_EQ(l.card, KelvaneColorTools::StringToColor(c.color)) << c.id;
    }
}

TEST_F(StoryLook, TotalsOfTheWholeTable) {
    std::map<D, int> difficulties;
    std::map<std::array<float, 3>, int> colors;
    std::set<int> pictures;
    int child = 0;
    for (int id = 0; id < STORY_ID_COUNT; ++id) {
        const Look l = LookOf(id);
        ++difficulties[l.difficulty];
        ++colors[{l.card.r, l.card.g, l.card.b}];
        pictures.insert(l.picture);
        child += l.child;
        // The text colour is always the contrast colour of the card colour.
        EXPECT_EQ(l.text, KelvaneColorTools::GetContrastColor(KelvaneColorTools::ColorToString(l.card))) << id;
    }
    EXPECT_EQ(difficulties[D::Easy], 47);
    EXPECT_EQ(difficulties[D::Medium], 90);
    EXPECT_EQ(difficulties[D::Hard], 74);
    EXPECT_EQ(child, 63);
    EXPECT_EQ(pictures.size(), 211u);
    for (int unused : {5, 104, 144, 145}) EXPECT_FALSE(pictures.contains(unused)) << unused;
    const std::pair<const char*, int> uses[] = {
        {Colors::BACKGROUND_COLOR_YELLOW, 19}, {Colors::BACKGROUND_COLOR_DARK_GRAY, 17},
        {Colors::BACKGROUND_COLOR_ORANGE, 17}, {Colors::BACKGROUND_COLOR_RED, 16},
        {Colors::BACKGROUND_COLOR_LIGHT_BLUE, 16}, {Colors::BACKGROUND_COLOR_LIGHT_GREEN, 16},
        {Colors::BACKGROUND_COLOR_PINK, 16}, {Colors::BACKGROUND_COLOR_DARK_BLUE, 15},
        {Colors::BACKGROUND_COLOR_BLUE_GRAY, 15}, {Colors::BACKGROUND_COLOR_DARK_GREEN, 14},
        {Colors::BACKGROUND_COLOR_LIGHT_GRAY, 14}, {Colors::BACKGROUND_COLOR_PURPLE, 14},
        {Colors::BACKGROUND_COLOR_GREEN_GRAY, 12}, {Colors::BACKGROUND_COLOR_MIDDLE_GRAY, 10},
    };
    for (const auto& [text, count] : uses) {
        const engine::Color c = KelvaneColorTools::StringToColor(text);
        EXPECT_EQ((colors[{c.r, c.g, c.b}]), count) << text;
    }
}

TEST_F(StoryLook, IdsOutsideTheTableGetTheDefaultLookAndALogLine) {
    for (int id : {-1, 211}) {
        engine::Log::Clear();
        const Look l = LookOf(id);
        EXPECT_EQ(l.difficulty, D::Medium);
        EXPECT_EQ(l.picture, 1);
        EXPECT_FALSE(l.child);
        EXPECT_EQ(l.card, KelvaneColorTools::StringToColor("222222"));
        EXPECT_TRUE(engine::Log::Contains("No look for story " + std::to_string(id))) << id;
    }
}

TEST_F(StoryLook, TwoRowsFollowTheCurrentLanguage) {
    NocterraApp& app = StartApp();
    struct Case { L language; D password; int pokerPicture; };
    const Case cases[] = {
        {L::Polish, D::Medium, 104}, {L::Portuguese, D::Hard, 5}, {L::Italian, D::Hard, 145},
        {L::Russian, D::Hard, 144}, {L::Spanish, D::Hard, 132}, {L::English, D::Hard, 132},
        {L::Catalan, D::Hard, 132},
    };
    for (const auto& c : cases) {
        app.SetLanguage(c.language);
        const Look password = LookOf(23);
        const Look poker = LookOf(129);
        EXPECT_EQ(password.difficulty, c.password) << static_cast<int>(c.language);
        EXPECT_EQ(password.picture, 25);
        EXPECT_EQ(password.card, KelvaneColorTools::StringToColor(Colors::BACKGROUND_COLOR_LIGHT_BLUE));
        EXPECT_EQ(poker.picture, c.pokerPicture) << static_cast<int>(c.language);
        EXPECT_EQ(poker.difficulty, D::Hard);
        EXPECT_EQ(poker.card, KelvaneColorTools::StringToColor(Colors::BACKGROUND_COLOR_LIGHT_GRAY));
        // A story built now takes the same look.
        const Story story(StoryID::Password, "t", "d", "s");
        EXPECT_EQ(story.StoryDifficulty(), c.password);
    }
}

TEST_F(StoryLook, WithoutAnAppObjectTheRowsTakeTheirCommonLook) {
    EXPECT_EQ(LookOf(23).difficulty, D::Hard);
    EXPECT_EQ(LookOf(129).picture, 132);
}

TEST(StoryDifficultyColor, EachLevelHasItsColourAndOtherValuesTheMediumOne) {
    EXPECT_EQ(Story::GetDifficultyColor(D::Easy), KelvaneColorTools::StringToColor("008a1f"));
    EXPECT_EQ(Story::GetDifficultyColor(D::Medium), KelvaneColorTools::StringToColor("f3e506"));
    EXPECT_EQ(Story::GetDifficultyColor(D::Hard), KelvaneColorTools::StringToColor("d10200"));
    EXPECT_EQ(Story::GetDifficultyColor(static_cast<D>(7)), KelvaneColorTools::StringToColor("f3e506"));
}

using StoryRecord = StoriesTest;

TEST_F(StoryRecord, KeepsItsTextsAsGivenAndTakesTheLookOfItsId) {
    StartApp();
    static constexpr std::string_view title = "A title ", riddle = "A riddle\u00a0with  spaces", solution = "A solution";
    const Story story(StoryID::Accident, title, riddle, solution);
    EXPECT_EQ(story.Id(), StoryID::Accident);
    // The very same characters: nothing is copied or trimmed.
    EXPECT_EQ(story.Title().data(), title.data());
    EXPECT_EQ(story.Title(), title);
    EXPECT_EQ(story.Description().data(), riddle.data());
    EXPECT_EQ(story.Solution().data(), solution.data());
    EXPECT_EQ(story.StoryDifficulty(), D::Hard);
    EXPECT_EQ(story.ImageNameNumber(), 6);
    EXPECT_TRUE(story.Child());
    EXPECT_EQ(story.BackgroundColor(), (engine::Color32{164, 182, 186, 255}));
    EXPECT_EQ(story.TextColor(), KelvaneColorTools::ColorToColor32(KelvaneColorTools::GetContrastColor("a4b6ba"), 255));
    EXPECT_EQ(Story(StoryID::GlassOfWater, "t", "d", "s").BackgroundColor(), (engine::Color32{53, 126, 243, 255}));
    EXPECT_EQ(story.CachedThumbnail(), nullptr);
    EXPECT_EQ(story.CachedBig(), nullptr);
}

TEST_F(StoryRecord, ReadsItsSolvedMarkOnlyAsExactlyYes) {
    StartApp();
    struct Case { const char* stored; bool solved; };
    const Case cases[] = {{"yes", true}, {"no", false}, {"YES", false}, {"true", false}, {"", false}, {nullptr, false}};
    for (const auto& c : cases) {
        if (c.stored) engine::Prefs::SetString("stories/NocterraDetective/alreadychecked", c.stored);
        else engine::Prefs::DeleteKey("stories/NocterraDetective/alreadychecked");
        EXPECT_EQ(Story(StoryID::NocterraDetective, "t", "d", "s").AlreadyChecked(), c.solved)
            << (c.stored ? c.stored : "(absent)");
    }
}

TEST_F(StoryRecord, BuildingWritesNothingAndSavingWritesYesOrNo) {
    StartApp();
    Story story(StoryID::MuderManuscript, "t", "d", "s");
    EXPECT_FALSE(engine::Prefs::HasKey("stories/MuderManuscript/alreadychecked"));
    story.SetAlreadyChecked(true);
    EXPECT_FALSE(engine::Prefs::HasKey("stories/MuderManuscript/alreadychecked"));   // the setter stores nothing
    story.SaveStoryState();
    EXPECT_EQ(engine::Prefs::GetString("stories/MuderManuscript/alreadychecked"), "yes");
    story.SetAlreadyChecked(false);
    story.SaveStoryState();
    EXPECT_EQ(engine::Prefs::GetString("stories/MuderManuscript/alreadychecked"), "no");
    EXPECT_FALSE(Story(StoryID::MuderManuscript, "t", "d", "s").AlreadyChecked());
}

TEST_F(StoryRecord, WithoutTheProductsAppObjectTheMarkReadsFalseAndNothingIsStored) {
    engine::Prefs::SetString("stories/GlassOfWater/alreadychecked", "yes");
    Story story(StoryID::GlassOfWater, "t", "d", "s");
    EXPECT_FALSE(story.AlreadyChecked());
    story.SetAlreadyChecked(false);
    story.SaveStoryState();
    EXPECT_EQ(engine::Prefs::GetString("stories/GlassOfWater/alreadychecked"), "yes");
}

namespace {
// A 2 x 3 picture.
constexpr unsigned char kPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x02, 0x00, 0x00, 0x00, 0x03, 0x08, 0x06, 0x00, 0x00, 0x00, 0xb9, 0xea, 0xde, 0x81, 0x00, 0x00, 0x00,
    0x11, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x84, 0x19, 0x30, 0x18, 0x00,
    0xa1, 0x79, 0x0b, 0xf5, 0x4d, 0xc4, 0x9a, 0x07, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42,
    0x60, 0x82,
};
} // namespace

// Pictures come from an asset folder holding Stories/Thumb/07 and Stories/Big/104 only.
class StoryPictures : public StoriesTest {
protected:
    void SetUp() override {
        StoriesTest::SetUp();
        const auto assets = dir.path / "assets";
        for (const char* name : {"Stories/Thumb/07.png", "Stories/Big/104.png"}) {
            std::filesystem::create_directories((assets / name).parent_path());
            std::ofstream(assets / name, std::ios::binary).write(reinterpret_cast<const char*>(kPng), sizeof kPng);
        }
        engine::Engine::Shutdown();
        engine::EngineConfig config = Config();
        config.assetDir = assets.string();
        engine::Engine::Create(config);
    }
};

TEST_F(StoryPictures, APictureIsLoadedOnceCachedAndLoadedAgainAfterItIsFreed) {
    StartApp();
    Story story(StoryID::Museum, "t", "d", "s");   // picture 7, named 07
    ASSERT_EQ(story.ImageNameNumber(), 7);
    const long long before = engine::Resources::FileLoads();
    const auto first = story.GetStoryThumbnail();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(story.GetStoryThumbnail(), first);
    EXPECT_EQ(engine::Resources::FileLoads(), before + 1);
    // The texture left the registry at once; the sprite keeps its pixels.
    EXPECT_FALSE(engine::Resources::IsLoaded<engine::Texture>("Stories/Thumb/07"));
    ASSERT_NE(first->texture, nullptr);
    EXPECT_EQ(first->texture->Width(), 2);
    EXPECT_EQ(first->texture->Height(), 3);
    EXPECT_EQ(first->rect, (engine::Rect{0, 0, 2, 3}));
    story.FreeStoryThumbnail();
    EXPECT_EQ(story.CachedThumbnail(), nullptr);
    const auto second = story.GetStoryThumbnail();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(engine::Resources::FileLoads(), before + 2);
    EXPECT_EQ(first->texture->Width(), 2);   // whoever still shows the old one keeps it
}

TEST_F(StoryPictures, NumbersOfThreeDigitsKeepThemAndAMissingPictureGivesNone) {
    StartApp(KelvaneLanguage::Polish);
    Story poker(StoryID::PokerDiamonds, "t", "d", "s");   // picture 104 in Polish
    EXPECT_NE(poker.GetStoryBig(), nullptr);
    EXPECT_EQ(poker.GetStoryThumbnail(), nullptr);   // no Stories/Thumb/104 here
    Story glass(StoryID::GlassOfWater, "t", "d", "s");
    EXPECT_EQ(glass.GetStoryBig(), nullptr);
    EXPECT_EQ(glass.CachedBig(), nullptr);
}
