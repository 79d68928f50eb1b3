// The game as a player meets it: its real scenes, driven only by taps (a press and a release
// at the centre of the element as it is drawn on the screen) and by the back key, and checked
// by what the screen shows. Every tap first waits, frame by frame, until the element takes it.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UiBasics.h"
#include "product/NocterraApp.h"
#include "product/Tools.h"
#include "screens/secondary/InterfaceMenu.h"
#include "screens/stories/InterfaceStart.h"
#include "screens/stories/InterfaceStories.h"
#include "screens/stories/OverlayStoryController.h"
#include "stories/Story.h"
#include "stories/StoryGroup.h"
#include "stories/StoryRepository.h"
#include "support/SceneTest.h"

using engine::Object;
using engine::Prefs;
using engine::Vector2;

namespace {

// Far more frames than any cover, fade, turn or scene load takes (ten seconds of app time):
// reaching it means the awaited screen never came.
constexpr int kFrameLimit = 600;

bool IsWithin(const Object* o, const Object* ancestor) {
    for (; o; o = o->Parent())
        if (o == ancestor) return true;
    return false;
}

bool Shown(const Object* o) { return o && o->IsAlive() && o->ActiveInHierarchy(); }
bool Shown(const engine::Component* c) { return c && Shown(&c->GetObject()); }

// The first active element of that name at or under o, depth first.
Object* FindShown(Object* o, std::string_view name) {
    if (!Shown(o)) return nullptr;
    if (o->Name() == name) return o;
    for (Object* child : o->Children())
        if (Object* found = FindShown(child, name)) return found;
    return nullptr;
}

// Where a finger reaches an element: its rectangle on the screen and the rectangle's centre.
struct Target {
    engine::Rect rect;
    Vector2 centre;
};

// The element as a finger could reach it now: shown, laid out with its centre on the screen,
// and the topmost element at that centre is it or one of its children (no fade, cover or
// overlay lies over it). None otherwise.
std::optional<Target> Reachable(const Object* element) {
    if (!Shown(element)) return std::nullopt;
    const auto* rect = element->GetComponent<engine::RectTransform>();
    if (!rect) return std::nullopt;
    engine::ForceLayout();
    const Target t{rect->ScreenRect(), rect->ScreenCenter()};
    if (t.rect.width <= 0 || t.rect.height <= 0) return std::nullopt;
    if (t.centre.x < 0 || t.centre.y < 0 || t.centre.x >= static_cast<float>(engine::Screen::Width()) ||
        t.centre.y >= static_cast<float>(engine::Screen::Height()))
        return std::nullopt;
    if (!IsWithin(engine::EventSystem::Raycast(t.centre), element)) return std::nullopt;
    return t;
}

} // namespace

class MainRoad : public SceneTest {
protected:
    using Finder = std::function<Object*()>;

    void SetUp() override {
        SceneTest::SetUp();
        Prefs::SetInt("misc/numappstarts", 1);   // a player's second start: no how-to guide on the way
        Launch();
    }
    void Launch() { engine::Engine::Current().Scenes().Load("Start"); }

    std::string Scene() const { return std::string(engine::Engine::Current().Scenes().ActiveSceneName()); }
    NocterraApp& App() { return *NocterraApp::Instance(); }
    static InterfaceStart* Start() { return engine::FindFirst<InterfaceStart>(); }
    static InterfaceStories* Stories() { return engine::FindFirst<InterfaceStories>(); }
    static InterfaceMenu* Menu() { return engine::FindFirst<InterfaceMenu>(); }
    static OverlayStoryController* Card() { return Stories() ? Stories()->overlayStoryController.Get() : nullptr; }

    // The elements the player taps, looked up afresh on every frame (a scene load replaces them).
    static Object* FirstGroupSlot() {
        InterfaceStart* start = Start();
        return start && !start->Slots().empty() && start->Slots()[0] ? &start->Slots()[0]->GetObject() : nullptr;
    }
    static StoryThumbController* FirstShownThumb() {
        if (InterfaceStories* stories = Stories())
            for (const auto& thumb : stories->StoryThumbControllers())
                if (Shown(thumb.Get())) return thumb.Get();
        return nullptr;
    }
    static Object* FirstShownThumbElement() {
        StoryThumbController* thumb = FirstShownThumb();
        return thumb ? &thumb->GetObject() : nullptr;
    }
    static Object* SolutionButton() {
        OverlayStoryController* card = Card();
        return card && card->imageButtonSolution ? &card->imageButtonSolution->GetObject() : nullptr;
    }
    static Object* SolvedSwitch() {
        OverlayStoryController* card = Card();
        return card && card->toggleSolved ? &card->toggleSolved->GetObject() : nullptr;
    }
    // The solution side's back button: it takes a tap once the card has turned all the way.
    static Object* SolutionSideBack() {
        OverlayStoryController* card = Card();
        return card && card->imageBackSolution ? card->imageBackSolution->GetObject().Parent() : nullptr;
    }
    static Object* StoryListMenuButton() {
        InterfaceStories* stories = Stories();
        return stories && stories->mainCanvas ? FindShown(&stories->mainCanvas->GetObject(), "Menu") : nullptr;
    }
    static Object* MenuBackButton() {
        InterfaceMenu* menu = Menu();
        return menu && menu->mainCanvas ? FindShown(&menu->mainCanvas->GetObject(), "Back") : nullptr;
    }
    static Object* MenuHardSwitch() {
        InterfaceMenu* menu = Menu();
        OverlayMenuController* overlay = menu ? menu->overlayMenuController.Get() : nullptr;
        return overlay && overlay->toggleHard ? &overlay->toggleHard->GetObject() : nullptr;
    }

    // Steps one frame at a time until `done` holds; a failure after kFrameLimit frames.
    testing::AssertionResult StepUntil(const std::string& what, const std::function<bool()>& done) {
        for (int frame = 0; frame < kFrameLimit; ++frame) {
            if (done()) return testing::AssertionSuccess();
            Step();
        }
        if (done()) return testing::AssertionSuccess();
        return testing::AssertionFailure() << what << ": not within " << kFrameLimit << " frames (the scene is \"" << Scene()
                                           << "\")";
    }

    // Waits until the element takes a tap: a finger can reach it, and it stands where it stood
    // a frame before (no fade, turn or scroll moves it any more). Gives where to press.
    testing::AssertionResult WaitUntilTappable(const std::string& what, const Finder& find, Vector2* at = nullptr) {
        std::optional<Target> before;
        return StepUntil(what + " takes a tap", [&] {
            const std::optional<Target> now = Reachable(find());
            const bool still = now && before && now->rect == before->rect;
            before = now;
            if (still && at) *at = now->centre;
            return still;
        });
    }

    // A finger's tap on the element once it takes one: down at the centre of its rectangle,
    // held for two frames, up at the same place.
    testing::AssertionResult Tap(const std::string& what, const Finder& find) {
        Vector2 at{};
        if (auto ready = WaitUntilTappable(what, find, &at); !ready) return ready;
        engine::Input::InjectPointerDown(0, at);
        Step(2);
        engine::Input::InjectPointerUp(0, at);
        Step();
        return testing::AssertionSuccess();
    }

    void PressBack() {
        engine::Input::InjectKeyUp(engine::Key::Back);
        Step();
    }
};

TEST_F(MainRoad, OpenAGroupTurnACardToItsSolutionMarkItSolvedGoBackAndQuit) {
    // The group list, once the start cover and the fade-in are gone.
    ASSERT_TRUE(WaitUntilTappable("the first group's slot", FirstGroupSlot));
    EXPECT_EQ(Scene(), "Start");
    EXPECT_EQ(Start()->Slots()[0]->textName->text, "1");
    const auto group = Start()->Slots()[0]->Group();

    ASSERT_TRUE(Tap("the first group's slot", FirstGroupSlot));
    ASSERT_TRUE(WaitUntilTappable("a story thumb of the group", FirstShownThumbElement)) << "after the group's slot";
    EXPECT_EQ(Scene(), "Stories");
    EXPECT_EQ(Start(), nullptr);
    EXPECT_EQ(Stories()->textGroupName->text, "1");
    // The list holds the group's stories, in order.
    const auto& thumbs = Stories()->StoryThumbControllers();
    ASSERT_EQ(thumbs.size(), group->Stories().size());
    for (size_t i = 0; i < thumbs.size(); ++i) EXPECT_EQ(thumbs[i]->StoryId(), group->Stories()[i]->Id()) << i;

    StoryThumbController* thumb = FirstShownThumb();
    const StoryID id = thumb->StoryId();
    const auto story = App().Repository()->GetStory(id);
    ASSERT_NE(story, nullptr);
    EXPECT_FALSE(Shown(thumb->iconSolved.Get())) << "a fresh deck has no solved marks";

    ASSERT_TRUE(Tap("the story's thumb", FirstShownThumbElement));
    ASSERT_TRUE(WaitUntilTappable("the card's solution button", SolutionButton)) << "after the thumb";
    // The card of that story, riddle side up.
    OverlayStoryController* card = Card();
    EXPECT_TRUE(card->IsShowingStoryOrSolution());
    ASSERT_NE(card->CurrentStory(), nullptr);
    EXPECT_EQ(card->CurrentStory()->Id(), id);
    EXPECT_EQ(card->textTitle->text, story->Title());
    EXPECT_TRUE(Shown(card->textDescription.Get()));
    EXPECT_EQ(card->textDescription->text, story->Description());
    EXPECT_FALSE(Shown(card->solutionDescription.Get()));
    EXPECT_TRUE(card->storyImage->sprite != nullptr);
    EXPECT_FALSE(card->toggleSolved->IsOn());
    EXPECT_FALSE(Shown(card->descriptionSolved.Get()));

    ASSERT_TRUE(Tap("the card's solution button", SolutionButton));
    ASSERT_TRUE(WaitUntilTappable("the solution side", SolutionSideBack)) << "after the solution button";
    // The solution side, turned all the way, with the story's solution uncovered on top.
    EXPECT_TRUE(card->IsShowingSolution());
    EXPECT_FALSE(Shown(card->textDescription.Get()));
    EXPECT_TRUE(Shown(card->solutionTitle.Get()));
    ASSERT_TRUE(Shown(card->solutionDescription.Get()));
    EXPECT_EQ(card->solutionDescription->text, story->Solution());
    EXPECT_FALSE(Shown(card->blurSolution.Get()));
    {
        // Nothing but the solution side lies over the middle of the text's first lines.
        const Object* solutionSide = card->solutionTitle->GetObject().Parent();
        engine::ForceLayout();
        const engine::Rect text = card->solutionDescription->GetComponent<engine::RectTransform>()->ScreenRect();
        EXPECT_GT(text.width, 0.5f * static_cast<float>(engine::Screen::Width())) << "the card has not turned all the way";
        const Vector2 firstLines{text.x + text.width / 2, text.y + text.height - 40};
        EXPECT_TRUE(IsWithin(engine::EventSystem::Raycast(firstLines), solutionSide));
    }

    // The back key turns the card back to its riddle, where the solved switch is.
    PressBack();
    ASSERT_TRUE(WaitUntilTappable("the card's solved switch", SolvedSwitch));
    EXPECT_FALSE(card->IsShowingSolution());
    EXPECT_TRUE(card->IsShowingStoryOrSolution());
    EXPECT_TRUE(Shown(card->textDescription.Get()));

    ASSERT_TRUE(Tap("the card's solved switch", SolvedSwitch));
    EXPECT_TRUE(card->toggleSolved->IsOn());
    EXPECT_TRUE(card->solvedCheckmark->enabled);
    EXPECT_TRUE(Shown(card->descriptionSolved.Get())) << "the card's solved badge";
    EXPECT_EQ(Prefs::GetString("stories/" + Tools::StoryIDToString(id) + "/alreadychecked"), "yes");

    // The back key closes the card; the list shows the mark on the story's thumb.
    PressBack();
    ASSERT_TRUE(WaitUntilTappable("the story's thumb, the card closed", FirstShownThumbElement));
    EXPECT_FALSE(Card()->IsShowingStoryOrSolution());
    EXPECT_EQ(FirstShownThumb(), thumb);
    EXPECT_TRUE(Shown(thumb->iconSolved.Get())) << "the thumb's solved mark";

    // The back key goes back to the group list, and there it quits.
    PressBack();
    ASSERT_TRUE(WaitUntilTappable("the first group's slot again", FirstGroupSlot));
    EXPECT_EQ(Scene(), "Start");
    EXPECT_FALSE(engine::Application::QuitRequested());
    PressBack();
    EXPECT_TRUE(engine::Application::QuitRequested());

    // The next run reads the mark back: the thumb shows it again.
    Restart();
    Launch();
    ASSERT_TRUE(Tap("the first group's slot, next run", FirstGroupSlot));
    ASSERT_TRUE(WaitUntilTappable("a story thumb, next run", FirstShownThumbElement));
    EXPECT_EQ(FirstShownThumb()->StoryId(), id);
    EXPECT_TRUE(Shown(FirstShownThumb()->iconSolved.Get())) << "the thumb's solved mark, next run";
}

TEST_F(MainRoad, AFilterChangedInTheMenuFromTheStoryListHidesItsStoriesThere) {
    ASSERT_TRUE(Tap("the first group's slot", FirstGroupSlot));
    ASSERT_TRUE(WaitUntilTappable("a story thumb of the group", FirstShownThumbElement)) << "after the group's slot";
    // Nothing filters yet: every story of the group shows, hard ones among others.
    size_t hard = 0;
    const size_t total = Stories()->StoryThumbControllers().size();
    for (const auto& thumb : Stories()->StoryThumbControllers()) {
        EXPECT_TRUE(Shown(thumb.Get())) << Tools::StoryIDToString(thumb->StoryId());
        hard += App().Repository()->GetStory(thumb->StoryId())->StoryDifficulty() == Story::Difficulty::Hard;
    }
    ASSERT_GT(hard, 0u);
    ASSERT_LT(hard, total);

    ASSERT_TRUE(Tap("the story list's menu button", StoryListMenuButton));
    ASSERT_TRUE(WaitUntilTappable("the menu's hard switch", MenuHardSwitch)) << "after the menu button";
    EXPECT_EQ(Scene(), "Menu");
    engine::Toggle* hardSwitch = Menu()->overlayMenuController->toggleHard.Get();
    EXPECT_TRUE(hardSwitch->IsOn());
    EXPECT_TRUE(hardSwitch->graphic->enabled);

    ASSERT_TRUE(Tap("the menu's hard switch", MenuHardSwitch));
    EXPECT_FALSE(hardSwitch->IsOn());
    EXPECT_FALSE(hardSwitch->graphic->enabled) << "the switch's tick";

    ASSERT_TRUE(Tap("the menu's back button", MenuBackButton));
    ASSERT_TRUE(WaitUntilTappable("a story thumb, back from the menu", FirstShownThumbElement));
    // Back on the same group's list, without its hard stories.
    EXPECT_EQ(Scene(), "Stories");
    EXPECT_EQ(Stories()->textGroupName->text, "1");
    ASSERT_EQ(Stories()->StoryThumbControllers().size(), total);
    size_t hidden = 0;
    for (const auto& thumb : Stories()->StoryThumbControllers()) {
        const bool isHard = App().Repository()->GetStory(thumb->StoryId())->StoryDifficulty() == Story::Difficulty::Hard;
        EXPECT_EQ(Shown(thumb.Get()), !isHard) << Tools::StoryIDToString(thumb->StoryId());
        hidden += !Shown(thumb.Get());
    }
    EXPECT_EQ(hidden, hard);
    EXPECT_EQ(Prefs::GetString("settings/filters/hard"), "no");

    // The group list says a filter is on, and how many of the group's stories it lets through.
    PressBack();
    ASSERT_TRUE(WaitUntilTappable("the first group's slot", FirstGroupSlot));
    EXPECT_TRUE(Shown(Start()->filterBadgeInMenu.Get()));
    GroupSlotController* slot = Start()->Slots()[0].Get();
    EXPECT_TRUE(Shown(slot->storiesToShowWithCurrentFilterWrapper.Get()));
    EXPECT_EQ(slot->textNumStoriesToShowWithCurrentFilter->text, std::to_string(total - hard));
}
