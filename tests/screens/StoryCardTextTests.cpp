#include <gtest/gtest.h>

#include <string>

#include "core/KelvaneLanguage.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/PointerTools.h"
#include "product/NocterraApp.h"
#include "screens/stories/InterfaceStart.h"
#include "screens/stories/InterfaceStories.h"
#include "screens/stories/OverlayStoryController.h"
#include "stories/Story.h"
#include "stories/StoryGroup.h"
#include "stories/StoryRepository.h"
#include "support/SceneTest.h"

using engine::Prefs;
using engine::Vector2;

// The card's riddle and solution boxes, and the lists, under the mouse wheel, on a window of a
// phone's proportions at half the canvas's size.
class StoryCardText : public SceneTest {
protected:
    StoryCardText() : SceneTest({"Menu", "HowTo", "Feedback"}) {}
    // A second start of the app (no guide) in a language, until the group list has faded in.
    void Boot(const char* language = "en") {
        engine::Screen::SetSize(540, 960);
        Prefs::SetInt("misc/numappstarts", 1);
        Prefs::SetString("settings/language", language);
        engine::Engine::Current().Scenes().Load("Start");
        Step(40);
    }
    NocterraApp& App() { return *NocterraApp::Instance(); }
    InterfaceStories* Stories() { return engine::FindFirst<InterfaceStories>(); }
    OverlayStoryController* Card() { return Stories()->overlayStoryController.Get(); }

    static bool Holds(const StoryGroup& group, StoryID id) {
        for (const auto& story : group.Stories())
            if (story->Id() == id) return true;
        return false;
    }
    // Opens the list of the story's group (from the group list), then its card.
    void OpenCard(StoryID id) {
        if (Stories() && !Holds(*App().LastSelectedGroup(), id)) {
            engine::Input::InjectKeyUp(engine::Key::Back);
            Step(40);
        }
        if (!Stories()) {
            for (const StoryGroup& group : App().Repository()->GetStoryGroups())
                if (Holds(group, id)) engine::FindFirst<InterfaceStart>()->LoadGroup(group.GroupIndex());
            Step(40);
            ASSERT_NE(Stories(), nullptr);
        }
        Stories()->ShowBigStory(id);
        Step(30);
        ASSERT_TRUE(Card()->IsShowingStoryOrSolution());
    }
    void TurnToSolution() {
        Card()->OnClickSolution();
        Step(30);
    }
    void CloseCard() {
        engine::Input::InjectKeyUp(engine::Key::Back);
        Step(20);
    }

    static engine::ScrollRect* BoxOf(engine::Label* text) {
        return text->GetObject().Parent()->Parent()->GetComponent<engine::ScrollRect>();
    }
    static engine::RectTransform* RectOf(engine::Component* c) { return c->GetObject().GetComponent<engine::RectTransform>(); }
    static Vector2 Centre(engine::Component* c) {
        engine::ForceLayout();
        return RectOf(c)->ScreenCenter();
    }
    // How far the text's top edge lies above its box's top edge, in screen pixels.
    static float Scrolled(engine::Label* text) {
        engine::ForceLayout();
        const engine::Rect box = RectOf(BoxOf(text))->ScreenRect(), block = RectOf(text)->ScreenRect();
        return (block.y + block.height) - (box.y + box.height);
    }
    static bool Overflows(engine::Label* text) {
        engine::ForceLayout();
        return RectOf(text)->Size().y > RectOf(BoxOf(text))->Size().y + 0.5f;
    }
    static void Wheel(Vector2 at, float notches) { engine::Input::InjectWheel(at, notches); }
};

TEST_F(StoryCardText, OnlyATextLongerThanItsBoxShowsTheFade) {
    Boot("ru");   // the Russian deck has solutions that do not fit either
    ASSERT_EQ(App().Language(), KelvaneLanguage::Russian);
    struct Case {
        StoryID story;
        bool solution;
        bool fades;
    };
    const Case cases[] = {
        {StoryID::Blackout, false, true},     // ten lines in a box of eight
        {StoryID::EarlyDeath, false, false},  // five lines
        {StoryID::Kidnap, true, false},       // a solution that fits
        {StoryID::Blackout, true, true},      // and one that does not
        {StoryID::Blackout, false, true},     // after a short one: the new text decides
        {StoryID::IslandSavings, false, true},   // the longest riddle, in another group
    };
    for (const Case& c : cases) {
        const std::string name = StoryIDName(c.story) + (c.solution ? " solution" : " riddle");
        OpenCard(c.story);
        if (c.solution) TurnToSolution();
        engine::Label* text = c.solution ? Card()->solutionDescription.Get() : Card()->textDescription.Get();
        engine::Image* fade = c.solution ? Card()->fadeSolution.Get() : Card()->fadeDescription.Get();
        EXPECT_EQ(Overflows(text), c.fades) << name;
        EXPECT_EQ(fade->GetObject().ActiveInHierarchy(), c.fades) << name;
        if (c.fades) {
            // Over the box's lower edge, across its width, in the card's own colour.
            const engine::Rect box = RectOf(BoxOf(text))->ScreenRect(), over = RectOf(fade)->ScreenRect();
            EXPECT_NEAR(over.y, box.y, 0.01f) << name;
            EXPECT_NEAR(over.width, box.width, 0.01f) << name;
            EXPECT_GT(over.height, 30.f) << name << ": about a line";
            EXPECT_LT(over.height, 60.f) << name;
            EXPECT_EQ(fade->color, Card()->background->color) << name;
            EXPECT_FALSE(fade->raycastTarget) << name;
        }
        if (c.solution) CloseCard();
        CloseCard();
    }
}

TEST_F(StoryCardText, TheFadeGoesAtTheEndOfTheTextAndComesBackAboveIt) {
    Boot();
    OpenCard(StoryID::LastTrain);
    engine::Label* riddle = Card()->textDescription.Get();
    engine::Object* fade = &Card()->fadeDescription->GetObject();
    const Vector2 at = Centre(BoxOf(riddle));
    ASSERT_TRUE(fade->ActiveSelf());
    Wheel(at, -1);   // more than the one line left below
    Step();
    EXPECT_GT(Scrolled(riddle), 0.f);
    EXPECT_FALSE(fade->ActiveSelf()) << "at the end";
    Wheel(at, -1);
    Step();
    EXPECT_FALSE(fade->ActiveSelf());
    Wheel(at, 0.25f);   // a touchpad's quarter notch up
    Step();
    EXPECT_TRUE(fade->ActiveSelf()) << "scrolled up from the end";
    Wheel(at, 5);
    Step();
    EXPECT_NEAR(Scrolled(riddle), 0, 0.01f);
    EXPECT_TRUE(fade->ActiveSelf());
    engine::InjectDrag(at, {at.x, at.y + 300}, 6);   // a finger reaches the end as well
    Step(40);
    EXPECT_FALSE(fade->ActiveSelf());
}

// Scrolling one card's texts never carries over to the next card: it opens at its first line.
TEST_F(StoryCardText, EveryCardOpensAtTheTopOfItsTexts) {
    Boot("ru");
    OpenCard(StoryID::IslandSavings);
    BoxOf(Card()->textDescription.Get())->SetVerticalNormalizedPosition(0);   // scrolled to the end
    Step();
    ASSERT_GT(Scrolled(Card()->textDescription.Get()), 0.f);
    TurnToSolution();
    BoxOf(Card()->solutionDescription.Get())->SetVerticalNormalizedPosition(0);
    Step();
    ASSERT_GT(Scrolled(Card()->solutionDescription.Get()), 0.f);
    CloseCard();
    CloseCard();
    OpenCard(StoryID::ChessVictory);   // the next card of the same list, its texts as long
    ASSERT_TRUE(Overflows(Card()->textDescription.Get()));
    EXPECT_NEAR(Scrolled(Card()->textDescription.Get()), 0, 0.01f);
    TurnToSolution();
    EXPECT_NEAR(Scrolled(Card()->solutionDescription.Get()), 0, 0.01f);
}

TEST_F(StoryCardText, AWheelNotchMovesTheCardTextByThreeOfItsLines) {
    Boot("ru");
    OpenCard(StoryID::IslandSavings);   // a riddle of five lines more than its box holds
    engine::Label* riddle = Card()->textDescription.Get();
    engine::ForceLayout();
    const auto& lines = riddle->Layout().lines;
    ASSERT_GT(lines.size(), 4u);
    const float threeLines = lines[3].top - lines[0].top;   // pixels
    const Vector2 at = Centre(BoxOf(riddle));
    Wheel(at, -1);
    Step();
    const float moved = Scrolled(riddle);
    EXPECT_NEAR(moved, threeLines, threeLines * 0.05f);
    EXPECT_NEAR(moved, BoxOf(riddle)->wheelStep * 0.5f, 0.01f) << "canvas units at half size";
    Wheel(at, 1);
    Step();
    EXPECT_NEAR(Scrolled(riddle), 0, 0.01f);
}

TEST_F(StoryCardText, TheWheelScrollsTheListsAndNothingBehindAnOpenCard) {
    Boot();
    engine::ScrollRect* groups = engine::FindFirst<InterfaceStart>()->scrollRect.Get();
    const Vector2 overGroups = Centre(groups);
    Wheel(overGroups, -1);
    Step();
    EXPECT_LT(groups->VerticalNormalizedPosition(), 1.f) << "the group list";
    Wheel(overGroups, 1);
    Step();
    EXPECT_FLOAT_EQ(groups->VerticalNormalizedPosition(), 1.f);
    Wheel({270, 960 - 40}, -1);   // the top bar's title
    Step();
    EXPECT_FLOAT_EQ(groups->VerticalNormalizedPosition(), 1.f);

    OpenCard(StoryID::LastTrain);
    engine::ScrollRect* list = Stories()->scrollRect.Get();
    engine::Label* riddle = Card()->textDescription.Get();
    const float before = list->VerticalNormalizedPosition();
    // Around the card, over its picture and over its title: neither the list behind nor the riddle.
    for (Vector2 at : {Vector2{270, 960 - 920}, Vector2{270, 960 - 200}, Centre(Card()->textTitle.Get())}) {
        Wheel(at, -1);
        Step();
        EXPECT_FLOAT_EQ(list->VerticalNormalizedPosition(), before) << at.x << "," << at.y;
        EXPECT_NEAR(Scrolled(riddle), 0, 0.01f) << at.x << "," << at.y;
    }
    CloseCard();
    Wheel(Centre(list), -1);
    Step();
    EXPECT_LT(list->VerticalNormalizedPosition(), before) << "the story list";
}
