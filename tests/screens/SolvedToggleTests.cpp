#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/prefs/Prefs.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Layout.h"
#include "product/NocterraApp.h"
#include "screens/stories/InterfaceStart.h"
#include "screens/stories/InterfaceStories.h"
#include "screens/stories/OverlayStoryController.h"
#include "stories/StoryRepository.h"
#include "support/SceneTest.h"
#include "texts/TextProvider.h"

namespace {

engine::Rect ScreenRectOf(const engine::Object& o) { return o.GetComponent<engine::RectTransform>()->ScreenRect(); }

// The text's width on one line, in canvas units.
float OneLineWidth(const engine::Label& label, float pixelScale) {
    engine::TextStyle style;
    style.pixelSize = label.fontSize * pixelScale;
    style.weight = label.bold ? engine::FontWeight::Bold : engine::FontWeight::Regular;
    style.wrap = false;
    return engine::LayoutText(label.Spans(), style).width / pixelScale;
}

} // namespace

// The "mark as solved" toggle of the card sits between the back and the share buttons. Its
// label must have all the room from beside the check box to the share button, in every
// language: one line whenever the text fits there, more only when it does not.
class SolvedToggle : public SceneTest {
protected:
    SolvedToggle() : SceneTest({"Menu", "HowTo", "Feedback"}) {}
    void OpenCard() {
        engine::Prefs::SetInt("misc/numappstarts", 1);
        engine::Engine::Current().Scenes().Load("Start");
        Step(4);
        engine::FindFirst<InterfaceStart>()->LoadGroup(0);
        Step(30);
        auto* stories = engine::FindFirst<InterfaceStories>();
        ASSERT_NE(stories, nullptr);
        stories->ShowBigStory(NocterraApp::Instance()->Repository()->GetStory(0)->Id());
        Step(40);   // the card's opening animation has ended: it is at its full size
        card = stories->overlayStoryController.Get();
        ASSERT_TRUE(card && card->IsShowingStoryOrSolution());
    }
    OverlayStoryController* card = nullptr;
};

TEST_F(SolvedToggle, TheLabelHasTheWholeGapBesideTheBoxAndWrapsOnlyWhenItsTextIsWider) {
    ASSERT_NO_FATAL_FAILURE(OpenCard());
    engine::Object& toggle = card->toggleSolved->GetObject();
    engine::Object* front = toggle.Parent();
    ASSERT_NE(front, nullptr);
    const engine::Object* back = front->FindChild("Back");
    const engine::Object* share = front->FindChild("Share");
    ASSERT_TRUE(back && share);
    engine::Label& label = *card->testCheckSolved;
    const float scale = label.GetComponent<engine::RectTransform>()->PixelScale();

    // The toggle meets both buttons without reaching under either; the label runs to its end.
    const engine::Rect gap = ScreenRectOf(toggle), left = ScreenRectOf(*back), right = ScreenRectOf(*share);
    EXPECT_NEAR(gap.x, left.x + left.width, 0.5f);
    EXPECT_NEAR(gap.x + gap.width, right.x, 0.5f);
    const engine::Rect box = card->solvedCheckBackground->GetComponent<engine::RectTransform>()->ScreenRect();
    const engine::Rect text = ScreenRectOf(label.GetObject());
    EXPECT_GT(text.x, box.x + box.width);
    EXPECT_NEAR(text.x + text.width, right.x, 0.5f);
    const float room = (right.x - text.x) / scale;   // canvas units from the text's start to the share button

    std::vector<std::string> wrong;
    for (const auto& [code, language] : KelvaneApp::GetAvailableLanguages()) {
        NocterraApp::Instance()->SetLanguage(language);
        label.GetComponent<TextProvider>()->UpdateText();
        engine::ForceLayout();
        ASSERT_FALSE(label.text.empty()) << code;
        const bool fits = OneLineWidth(label, scale) <= room;
        const size_t lines = label.Layout().lines.size();
        if (fits != (lines == 1))
            wrong.push_back(code + ": \"" + label.text + "\" " + std::to_string(OneLineWidth(label, scale)) + " wide in " +
                            std::to_string(room) + ", " + std::to_string(lines) + " lines");
    }
    EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);
}
