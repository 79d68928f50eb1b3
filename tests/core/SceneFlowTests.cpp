#include <gtest/gtest.h>

#include "core/KelvaneApp.h"
#include "engine/base/Log.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include <limits>
#include "support/TestProduct.h"

using SceneFlow = CoreTest;

TEST_F(SceneFlow, WithoutAFadeListEveryLoadHappensAtTheEndOfTheFrame) {
    TestApp& app = Boot({.fadeTemplates = true});
    KelvaneApp::LoadAppScene("Stories");
    EXPECT_EQ(engine::Engine::Current().Scenes().ActiveSceneName(), "Start");   // not inside the handler
    ASSERT_TRUE(app.CurrentSceneTransition().has_value());
    EXPECT_EQ(app.CurrentSceneTransition()->SceneFrom, "Start");
    EXPECT_EQ(app.CurrentSceneTransition()->SceneTo, "Stories");
    EXPECT_FALSE(app.IsFading());
    Step();
    EXPECT_EQ(engine::Engine::Current().Scenes().ActiveSceneName(), "Stories");
    Step();
    EXPECT_EQ(app.CurrentInterfaceScene(), Screen());
    EXPECT_FALSE(app.CurrentSceneTransition().has_value());
    EXPECT_EQ(engine::FindFirst<KelvaneAnimationController>(true), nullptr);
    EXPECT_EQ(app.beforeLoads, (std::vector<std::string>{"Stories"}));
}

TEST_F(SceneFlow, AFadeListEntryFadesBothWaysButNotOtherPairs) {
    options.fadeTemplates = true;
    engine::Engine::Current().Scenes().Load("Start");
    Step();
    App().fades = {SceneTransition("Start", "Stories")};
    Step();   // first-time initialisation reads the list
    TestApp& app = App();

    KelvaneApp::LoadAppScene("Stories");
    EXPECT_TRUE(app.IsFading());
    Step();
    EXPECT_EQ(engine::Engine::Current().Scenes().ActiveSceneName(), "Start");   // waits for the fade
    Step();   // the fade-out ends: the load happens at the end of this frame
    EXPECT_EQ(engine::Engine::Current().Scenes().ActiveSceneName(), "Stories");
    Step();
    EXPECT_TRUE(app.IsFading());                                                 // fading in over Stories
    EXPECT_NE(engine::FindFirst<KelvaneAnimationController>(), nullptr);
    Step(3);
    EXPECT_FALSE(app.IsFading());
    EXPECT_EQ(engine::FindFirst<KelvaneAnimationController>(true), nullptr);     // the fade-in went away

    KelvaneApp::LoadAppScene("Start");   // the swapped pair matches too
    EXPECT_TRUE(app.IsFading());
    Step(6);
    EXPECT_EQ(engine::Engine::Current().Scenes().ActiveSceneName(), "Start");

    Step(6);
    KelvaneApp::LoadAppScene("Menu");
    EXPECT_FALSE(app.IsFading());
    Step();
    EXPECT_EQ(engine::Engine::Current().Scenes().ActiveSceneName(), "Menu");
}

TEST_F(SceneFlow, TransitionMatching) {
    const SceneTransition t("Start", "Stories");
    const SceneTransition same("Start", "Stories"), swapped("Stories", "Start"), other("Start", "Menu"), cased("start", "Stories");
    EXPECT_TRUE(t.Matches(&same));
    EXPECT_TRUE(t.Matches(&swapped));
    EXPECT_FALSE(t.Matches(&other));
    EXPECT_FALSE(t.Matches(&cased));
    EXPECT_FALSE(t.Matches(nullptr));
}

TEST_F(SceneFlow, LoadWithoutAnAppObjectRecordsNothingAndLoads) {
    KelvaneApp::LoadAppScene("Menu");
    Step();
    EXPECT_EQ(engine::Engine::Current().Scenes().ActiveSceneName(), "Menu");
    EXPECT_FALSE(KelvaneApp::Instance());
}

TEST_F(SceneFlow, AppsScreenRemembersWhereToReturn) {
    TestApp& app = Boot();
    app.LoadKnowOurAppsScene("Menu");
    EXPECT_EQ(app.SceneToReturnFromApps(), "Menu");
    EXPECT_EQ(app.CurrentSceneTransition()->SceneTo, "Apps");
}

TEST_F(SceneFlow, ScreenStartReappliesTheDragThresholdForTheDensity) {
    engine::Screen::SetDpi(480.f);
    Boot();
    EXPECT_EQ(engine::FindFirst<engine::EventSystem>()->dragThreshold, 13);
    engine::Screen::SetDpi(160.f);
    Load("Stories");
    EXPECT_EQ(engine::FindFirst<engine::EventSystem>(), nullptr);   // that scene has none: nothing to set
    Load("Start");
    EXPECT_EQ(engine::FindFirst<engine::EventSystem>()->dragThreshold, 4);
}

TEST(ClickCorrectorThreshold, FollowsTheDensity) {
    struct Case { float dpi; int want; };
    const Case cases[] = {{0, 0}, {120, 3}, {160, 4}, {210, 6}, {240, 6}, {320, 9}, {420, 12},
                          {479.9f, 13}, {480, 13}, {560, 16}, {640, 18}, {-160, -4},
                          {std::numeric_limits<float>::quiet_NaN(), 0}, {std::numeric_limits<float>::infinity(), 0},
                          {3e38f, std::numeric_limits<int>::max() / 6 * 6 / 210}};
    for (const auto& c : cases) EXPECT_EQ(ClickCorrector::DragThresholdForDpi(c.dpi), c.want) << c.dpi;
}

using ScreenBase = CoreTest;

namespace {
class RecordingPopUp : public PopUpController {
public:
    std::vector<std::string>* log = nullptr;
    std::string name;
    bool cancelable = true;
    bool IsCancelablePopUp() override { return cancelable; }
    void OnBeforePopUpClosed(bool ok) override { log->push_back(name + (ok ? ".ok" : ".cancel")); }
};
} // namespace

class PopUps : public CoreTest {
protected:
    RecordingPopUp* Make(const std::string& name, bool destroy = true) {
        engine::Object* o = engine::Object::Create(name);
        auto* p = o->AddComponent<RecordingPopUp>();
        p->log = &log;
        p->name = name;
        p->destroyWhenClosed = destroy;
        o->SetActive(false);
        return p;
    }
    void Back() {
        engine::Input::InjectKeyUp(engine::Key::Back);
        Step();
    }
    std::vector<std::string> log;
};

TEST_F(PopUps, BackCancelsTheTopPopUpFirstThenReachesTheHook) {
    Boot();
    TestScreen* screen = Screen();
    RecordingPopUp* a = Make("A");
    RecordingPopUp* b = Make("B", false);
    engine::Ref<RecordingPopUp> aRef(a);
    a->ShowPopUp();
    b->ShowPopUp();
    EXPECT_TRUE(screen->IsPopUpVisible());
    Back();
    EXPECT_EQ(log, (std::vector<std::string>{"B.cancel"}));
    EXPECT_FALSE(b->GetObject().ActiveSelf());
    EXPECT_TRUE(b->IsAlive());   // only hidden
    Back();
    EXPECT_EQ(log, (std::vector<std::string>{"B.cancel", "A.cancel"}));
    EXPECT_FALSE(aRef);   // destroyed
    EXPECT_EQ(screen->backHooks, 0);
    Back();
    EXPECT_EQ(screen->backHooks, 1);
}

TEST_F(PopUps, ANonCancelablePopUpBlocksTheHook) {
    Boot();
    RecordingPopUp* a = Make("A");
    a->cancelable = false;
    a->ShowPopUp();
    Back();
    Back();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(Screen()->backHooks, 0);
    a->OnPopUpOk();
    EXPECT_EQ(log, (std::vector<std::string>{"A.ok"}));
    EXPECT_FALSE(Screen()->IsPopUpVisible());
}

TEST_F(PopUps, ClosingOutOfOrderTakesOutTheRightPopUp) {
    Boot();
    RecordingPopUp* a = Make("A");
    RecordingPopUp* b = Make("B");
    a->ShowPopUp();
    b->ShowPopUp();
    a->OnPopUpCancel();   // not the top one
    Step();
    ASSERT_EQ(Screen()->PopUps().size(), 1u);
    EXPECT_EQ(Screen()->PopUps()[0].Get(), b);
    Back();
    EXPECT_EQ(log, (std::vector<std::string>{"A.cancel", "B.cancel"}));
    Back();
    EXPECT_EQ(Screen()->backHooks, 1);
}

TEST_F(ScreenBase, MainCanvasAndVideoPreparation) {
    Boot();
    TestScreen* screen = Screen();
    engine::Canvas* canvas = screen->GetMainCanvas();
    ASSERT_NE(canvas, nullptr);
    screen->mainCanvas.Reset();
    EXPECT_EQ(screen->GetMainCanvas(), canvas);   // the first canvas found
    EXPECT_FALSE(screen->IsInterfaceStart());
    EXPECT_EQ(screen->PrepareSceneForVideoSimulation(), canvas);
    EXPECT_TRUE(engine::Log::Contains("imageVideoBackground is not set in KelvaneApp"));
    engine::Object* panel = canvas->GetObject().FindChild("SafeAreaPanel");
    EXPECT_EQ(panel->GetComponent<engine::RectTransform>()->sizeDelta, (engine::Vector2{-700, 0}));
    EXPECT_EQ(panel->GetComponent<engine::Image>()->color, (engine::Color{47 / 255.f, 47 / 255.f, 47 / 255.f, 1}));
}

using StartCover = CoreTest;

TEST_F(StartCover, FirstManageArmsTheCoverWhichFiresOnceAtTheNextFrame) {
    TestApp& app = Boot({.startCover = true});
    StartCoverController* cover = app.startCover.Get();
    ASSERT_NE(cover, nullptr);
    EXPECT_TRUE(cover->imageCover->enabled);   // shown at the app object's creation
    int calls = 0;
    app.ManageStartCover([&](StartCoverController* c) {
        ++calls;
        c->Hide();
    });
    EXPECT_TRUE(cover->Armed());
    EXPECT_TRUE(cover->GetObject().ActiveInHierarchy());
    Step();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(cover->GetObject().ActiveSelf());
    app.ManageStartCover([&](StartCoverController*) { ++calls; });   // later starts hide it directly
    Step(2);
    EXPECT_EQ(calls, 1);
}

TEST_F(StartCover, ArmedCoverCallsItsCallbackOnceEvenWhenItStaysActive) {
    TestApp& app = Boot({.startCover = true});
    int calls = 0;
    app.ManageStartCover([&](StartCoverController*) { ++calls; });
    Step(3);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(app.startCover->GetObject().ActiveSelf());
}

TEST_F(StartCover, WithoutACoverTheCallbackNeverRuns) {
    TestApp& app = Boot();
    int calls = 0;
    app.ManageStartCover([&](StartCoverController*) { ++calls; });
    app.ManageStartCover([&](StartCoverController*) { ++calls; });
    Step(2);
    EXPECT_EQ(calls, 0);
}

using SafeArea = EngineTest;

TEST_F(SafeArea, PanelAnchorsFollowTheSafeArea) {
    engine::Screen::SetSize(1080, 2340);
    engine::Screen::SetSafeArea({0, 84, 1080, 2172});
    engine::Object* o = engine::Object::Create("Panel");
    auto* rect = o->AddComponent<engine::RectTransform>();
    auto* checker = o->AddComponent<SafeAreaChecker>();
    checker->safeAreaPanelRect = engine::Ref<engine::RectTransform>(rect);
    Step();
    EXPECT_NEAR(rect->anchorMin.x, 0, 1e-4);
    EXPECT_NEAR(rect->anchorMin.y, 0.0359, 1e-4);
    EXPECT_NEAR(rect->anchorMax.x, 1, 1e-4);
    EXPECT_NEAR(rect->anchorMax.y, 0.9641, 1e-4);
    rect->anchorMin = {0.5f, 0.5f};   // untouched while the area stays the same
    Step();
    EXPECT_EQ(rect->anchorMin, (engine::Vector2{0.5f, 0.5f}));
    checker->applySafeArea = false;
    engine::Screen::SetSafeArea({0, 0, 1080, 2340});
    Step();
    EXPECT_EQ(rect->anchorMin, (engine::Vector2{0.5f, 0.5f}));
}

TEST_F(SafeArea, ZeroSizedScreenLeavesTheAnchors) {
    engine::Screen::SetSize(0, 0);
    engine::Screen::SetSafeArea({0, 10, 0, 0});
    engine::Object* o = engine::Object::Create("Panel");
    auto* rect = o->AddComponent<engine::RectTransform>();
    auto* checker = o->AddComponent<SafeAreaChecker>();
    checker->safeAreaPanelRect = engine::Ref<engine::RectTransform>(rect);
    Step();
    EXPECT_EQ(rect->anchorMin, (engine::Vector2{0.5f, 0.5f}));
    EXPECT_EQ(checker->LastSafeArea(), (engine::Rect{0, 10, 0, 0}));
}
