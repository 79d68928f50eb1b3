#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/ui/PointerTools.h"
#include "engine/ui/UiBasics.h"
#include "support/TestEngine.h"
#include "UiTree.h"

using namespace engine;

class UiScroll : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        tree = std::make_unique<uitest::Tree>();
    }
    // An 800-unit high view over a column of `count` entries of 200 units.
    ScrollRect* MakeList(int count) {
        auto* view = uitest::ImageElement(tree->root, "view", {800, 800});
        view->GetObject().AddComponent<RectMask>();
        auto* scroll = view->GetObject().AddComponent<ScrollRect>();
        Object* content = uitest::Element(&view->GetObject(), "content", {0, 0});
        auto* crt = uitest::RectOf(content);
        crt->anchorMin = {0, 1}, crt->anchorMax = {1, 1}, crt->pivot = {0.5f, 1};
        content->AddComponent<VerticalLayout>()->fitHeightToContent = true;
        for (int i = 0; i < count; ++i) uitest::ImageElement(content, "entry", {800, 200});
        scroll->content = Ref<RectTransform>(crt);
        return scroll;
    }
    // How far the content's top edge is above the view's top edge, in screen pixels.
    static float Scrolled(ScrollRect* s) {
        ForceLayout();
        const Rect view = uitest::RectOf(s)->ScreenRect(), content = s->content->ScreenRect();
        return (content.y + content.height) - (view.y + view.height);
    }
    std::unique_ptr<uitest::Tree> tree;
};

TEST_F(UiScroll, APositionSetBeforeTheFirstLayoutIsHonoured) {
    ScrollRect* list = MakeList(10);   // content 2000, view 800: 1200 of travel
    list->SetVerticalNormalizedPosition(0.25f);
    EXPECT_FLOAT_EQ(list->VerticalNormalizedPosition(), 0.25f);
    Step();
    EXPECT_NEAR(list->VerticalNormalizedPosition(), 0.25f, 1e-5f);
    EXPECT_NEAR(Scrolled(list), 900, 0.01f);
    list->SetVerticalNormalizedPosition(0);
    Step();
    EXPECT_NEAR(Scrolled(list), 1200, 0.01f) << "0 is the bottom";
    list->SetVerticalNormalizedPosition(7);   // clamped
    Step();
    EXPECT_NEAR(Scrolled(list), 0, 0.01f);
}

TEST_F(UiScroll, ContentShorterThanTheViewStaysAtTheTopAndReadsOne) {
    ScrollRect* list = MakeList(3);
    list->SetVerticalNormalizedPosition(0);
    Step();
    EXPECT_FLOAT_EQ(list->VerticalNormalizedPosition(), 1);
    EXPECT_NEAR(Scrolled(list), 0, 0.01f);
}

TEST_F(UiScroll, DraggingMovesTheContentAndInertiaCarriesItOnUntilItStops) {
    for (bool inertia : {false, true}) {
        ScrollRect* list = MakeList(20);   // 3200 of travel
        list->inertia = inertia;
        float reported = -1;
        list->onValueChanged.AddListener([&](float v) { reported = v; });
        Step();
        ForceLayout();
        Vector2 at = uitest::RectOf(list)->ScreenCenter();
        Input::InjectPointerDown(0, at);
        Step();
        for (int i = 0; i < 4; ++i) {
            at.y += 50;   // up: the content follows the finger
            Input::InjectPointerMove(0, at);
            Step();
        }
        const float released = Scrolled(list);
        EXPECT_NEAR(released, 200, 0.01f) << inertia;
        EXPECT_NEAR(reported, 1 - 200.f / 3200.f, 1e-4f);
        Input::InjectPointerUp(0, at);
        Step(5);
        const float later = Scrolled(list);
        if (inertia) {
            EXPECT_GT(later, released + 50) << "still gliding";
        } else {
            EXPECT_FLOAT_EQ(later, released);
        }
        Step(600);
        EXPECT_EQ(list->Velocity(), 0.f) << "comes to rest";
        const float rest = Scrolled(list);
        Step(10);
        EXPECT_FLOAT_EQ(Scrolled(list), rest);
        Object::Destroy(&list->GetObject());
        Step();
    }
}

TEST_F(UiScroll, DragsStopAtTheEnds) {
    ScrollRect* list = MakeList(10);
    Step();
    ForceLayout();
    const Vector2 at = uitest::RectOf(list)->ScreenCenter();
    Input::InjectPointerDown(0, at);
    Input::InjectPointerMove(0, {at.x, at.y - 300});   // down, past the top
    Step();
    EXPECT_NEAR(Scrolled(list), 0, 0.01f);
    Input::InjectPointerMove(0, {at.x, at.y + 5000});  // far up, past the bottom
    Input::InjectPointerUp(0, {at.x, at.y + 5000});
    Step(30);
    EXPECT_NEAR(Scrolled(list), 1200, 0.01f);
    EXPECT_FLOAT_EQ(list->VerticalNormalizedPosition(), 0);
}

TEST_F(UiScroll, DragDistancesAreInScreenPixelsOnAScaledCanvas) {
    Screen::SetSize(540, 960);   // half size: 1 pixel is 2 units
    ScrollRect* list = MakeList(10);
    Step();
    ForceLayout();
    const Vector2 at = uitest::RectOf(list)->ScreenCenter();
    list->inertia = false;
    Input::InjectPointerDown(0, at);
    Input::InjectPointerMove(0, {at.x, at.y + 100});
    Input::InjectPointerUp(0, {at.x, at.y + 100});
    Step();
    EXPECT_NEAR(Scrolled(list), 100, 0.01f) << "the content stays under the finger";
    EXPECT_NEAR(list->VerticalNormalizedPosition(), 1 - 200.f / 1200.f, 1e-5f);
}

// ---- the wheel ----

TEST_F(UiScroll, AWheelNotchMovesTheContentByTheStepOnTheCanvasAndStopsAtTheEnds) {
    Screen::SetSize(540, 960);   // half size: the step of 180 units is 90 pixels
    ScrollRect* list = MakeList(10);   // 1200 units of travel: 600 pixels
    int changes = 0;
    float reported = -1;
    list->onValueChanged.AddListener([&](float v) {
        ++changes;
        reported = v;
    });
    Step();
    ForceLayout();
    const Vector2 at = uitest::RectOf(list)->ScreenCenter();
    struct Case {
        float notches;
        float scrolled;   // pixels, after the turn
        int changes;      // listeners told so far
    };
    const Case cases[] = {
        {1, 0, 0},          // up at the top: nothing moves, nobody is told
        {-1, 90, 1},        // towards the user: the content moves up
        {-2.5f, 315, 2},    // a touchpad's fractions
        {1, 225, 3},
        {-100, 600, 4},     // stops at the bottom end
        {-1, 600, 4},
        {100, 0, 5},        // and at the top end
    };
    for (const Case& c : cases) {
        Input::InjectWheel(at, c.notches);
        Step();
        EXPECT_NEAR(Scrolled(list), c.scrolled, 0.01f) << c.notches;
        EXPECT_EQ(changes, c.changes) << c.notches;
    }
    EXPECT_FLOAT_EQ(reported, 1);
    list->wheelStep = 50;
    Input::InjectWheel(at, -2);
    Step();
    EXPECT_NEAR(Scrolled(list), 50, 0.01f) << "the step is the scroll view's own";
    EXPECT_NEAR(list->VerticalNormalizedPosition(), 1 - 100.f / 1200.f, 1e-5f);
}

TEST_F(UiScroll, AWheelEndsAGlideAndTurnsOnlyOnceEachFrameItWasGiven) {
    ScrollRect* list = MakeList(40);
    Step();
    ForceLayout();
    const Vector2 at = uitest::RectOf(list)->ScreenCenter();
    Vector2 finger = at;   // a fling upwards
    Input::InjectPointerDown(0, finger);
    Step();
    for (int i = 0; i < 4; ++i) {
        finger.y += 60;
        Input::InjectPointerMove(0, finger);
        Step();
    }
    Input::InjectPointerUp(0, finger);
    Step();
    ASSERT_GT(list->Velocity(), 0.f);
    Input::InjectWheel(at, -1);
    Step();
    EXPECT_EQ(list->Velocity(), 0.f);
    const float after = Scrolled(list);
    Step(10);
    EXPECT_FLOAT_EQ(Scrolled(list), after) << "no glide, and the turn is not repeated";
}

TEST_F(UiScroll, AWheelOverWhatDoesNotScrollChangesNothing) {
    ScrollRect* list = MakeList(10);
    // A button beside the list, a panel over the list's lower half (as an overlay's dim would
    // be), and a list whose content fits.
    auto* beside = uitest::ImageElement(tree->root, "beside", {200, 200}, {0, -700})->GetObject().AddComponent<Button>();
    uitest::ImageElement(tree->root, "cover", {800, 400}, {0, -200});
    auto* fits = uitest::ImageElement(tree->root, "fits", {400, 400}, {0, 700});
    fits->GetObject().AddComponent<RectMask>();
    auto* short_ = fits->GetObject().AddComponent<ScrollRect>();
    Object* content = uitest::Element(&fits->GetObject(), "content", {0, 300});
    auto* crt = uitest::RectOf(content);
    crt->anchorMin = {0, 1}, crt->anchorMax = {1, 1}, crt->pivot = {0.5f, 1};
    short_->content = Ref<RectTransform>(crt);
    int changes = 0;
    for (ScrollRect* s : {list, short_}) s->onValueChanged.AddListener([&](float) { ++changes; });
    Step();
    ForceLayout();
    const Rect view = uitest::RectOf(list)->ScreenRect();
    for (Vector2 at : {uitest::RectOf(beside)->ScreenCenter(), Vector2{view.x + 10, view.y + 10}, uitest::RectOf(fits)->ScreenCenter(),
                       Vector2{5, 5}}) {
        Input::InjectWheel(at, -1);
        Step();
        EXPECT_NEAR(Scrolled(list), 0, 0.01f) << at.x << "," << at.y;
        EXPECT_NEAR(Scrolled(short_), 0, 0.01f);
    }
    EXPECT_EQ(changes, 0);
    EXPECT_FLOAT_EQ(short_->VerticalNormalizedPosition(), 1);
    Input::InjectWheel({view.x + 10, view.y + view.height - 10}, -1);   // the upper half shows
    Step();
    EXPECT_GT(Scrolled(list), 0);
}

TEST_F(UiScroll, TheInnermostScrollViewUnderThePointerTakesTheWheel) {
    ScrollRect* outer = MakeList(10);   // entries 200 high: the second is replaced below
    Object* outerContent = &outer->content->GetObject();
    auto* innerView = uitest::ImageElement(outerContent, "inner", {800, 400});
    innerView->GetObject().SetSiblingIndex(1);
    innerView->GetObject().AddComponent<RectMask>();
    auto* inner = innerView->GetObject().AddComponent<ScrollRect>();
    Object* innerContent = uitest::Element(&innerView->GetObject(), "content", {0, 0});
    auto* crt = uitest::RectOf(innerContent);
    crt->anchorMin = {0, 1}, crt->anchorMax = {1, 1}, crt->pivot = {0.5f, 1};
    innerContent->AddComponent<VerticalLayout>()->fitHeightToContent = true;
    for (int i = 0; i < 4; ++i) uitest::ImageElement(innerContent, "line", {800, 200});   // 400 of travel
    inner->content = Ref<RectTransform>(crt);
    Step();
    ForceLayout();
    const Vector2 overInner = uitest::RectOf(inner)->ScreenCenter();
    const Rect outerView = uitest::RectOf(outer)->ScreenRect();
    const Vector2 overOuter{outerView.x + 400, outerView.y + outerView.height - 100};   // the first entry
    Input::InjectWheel(overInner, -1);
    Step();
    EXPECT_NEAR(Scrolled(inner), 180, 0.01f);
    EXPECT_NEAR(Scrolled(outer), 0, 0.01f);
    Input::InjectWheel(overInner, -5);
    Step();
    EXPECT_NEAR(Scrolled(inner), 400, 0.01f) << "at its end";
    EXPECT_NEAR(Scrolled(outer), 0, 0.01f) << "the turn goes no further than the inner view";
    Input::InjectWheel(overOuter, -1);
    Step();
    EXPECT_NEAR(Scrolled(outer), 180, 0.01f);
    EXPECT_NEAR(Scrolled(inner), 400, 0.01f);
}

// ---- the hint that more lies below ----

TEST_F(UiScroll, TheMoreBelowHintShowsWhileContentLiesBelowTheViewAndGoesAtTheEnd) {
    ScrollRect* list = MakeList(10);   // 1200 of travel
    auto* hintRect = uitest::RectOf(uitest::Element(&list->GetObject(), "hint", {0, 100}));
    hintRect->anchorMin = {0, 0}, hintRect->anchorMax = {1, 0}, hintRect->pivot = {0.5f, 0};
    Object* hint = &hintRect->GetObject();
    hint->SetActive(false);
    list->moreBelowHint = Ref<Object>(hint);
    ForceLayout();
    // Shown by the layout pass itself, and placed at the view's lower edge in that same pass,
    // ready to be drawn.
    EXPECT_TRUE(hint->ActiveSelf());
    Rect view = uitest::RectOf(list)->ScreenRect();
    EXPECT_NEAR(hintRect->ScreenRect().y, view.y, 0.01f);
    EXPECT_NEAR(hintRect->ScreenRect().width, view.width, 0.01f);
    EXPECT_NEAR(hintRect->ScreenRect().height, 100, 0.01f);
    Step();
    const Vector2 at = uitest::RectOf(list)->ScreenCenter();
    Input::InjectWheel(at, -6);   // 1080 of 1200
    Step();
    EXPECT_TRUE(hint->ActiveSelf()) << "120 units still below";
    Input::InjectWheel(at, -1);
    Step();
    EXPECT_FALSE(hint->ActiveSelf()) << "at the bottom end";
    Input::InjectWheel(at, 1);
    Step();
    EXPECT_TRUE(hint->ActiveSelf()) << "scrolled up from the end";
    InjectDrag(at, {at.x, at.y + 2000}, 4);   // dragged to the end
    Step(30);
    EXPECT_FALSE(hint->ActiveSelf());
    list->SetVerticalNormalizedPosition(0.5f);
    Step();
    EXPECT_TRUE(hint->ActiveSelf());
    // The content grows while the view, at the bottom, has moved: the hint comes back where
    // the view is now.
    list->SetVerticalNormalizedPosition(0);
    Step();
    ASSERT_FALSE(hint->ActiveSelf());
    uitest::RectOf(list)->anchoredPosition = {50, 300};
    Object* content = &list->content->GetObject();
    uitest::ImageElement(content, "more", {800, 200});
    ForceLayout();
    EXPECT_TRUE(hint->ActiveSelf()) << "the content grew";
    view = uitest::RectOf(list)->ScreenRect();
    EXPECT_NEAR(hintRect->ScreenRect().x, view.x, 0.01f);
    EXPECT_NEAR(hintRect->ScreenRect().y, view.y, 0.01f);
}

TEST_F(UiScroll, TheMoreBelowHintStaysHiddenWhileTheContentFits) {
    for (int count : {0, 3, 4}) {   // 4 entries: 800 units, exactly the view
        ScrollRect* list = MakeList(count);
        Object* hint = uitest::Element(&list->GetObject(), "hint", {800, 100});
        list->moreBelowHint = Ref<Object>(hint);
        Step();
        EXPECT_FALSE(hint->ActiveSelf()) << count;
        Input::InjectWheel(uitest::RectOf(list)->ScreenCenter(), -1);
        Input::InjectWheel(uitest::RectOf(list)->ScreenCenter(), 1);
        Step();
        EXPECT_FALSE(hint->ActiveSelf()) << count;
        Object::Destroy(&list->GetObject());
        Step();
    }
}
