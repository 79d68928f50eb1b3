#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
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
