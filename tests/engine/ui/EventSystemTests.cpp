#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/ui/PointerTools.h"
#include "engine/ui/UiBasics.h"
#include "support/TestEngine.h"
#include "UiTree.h"

using namespace engine;

namespace {
// Writes every pointer event it gets into a shared list, prefixed with its object's name.
struct Probe : Component, PointerDownHandler, PointerUpHandler, PointerEnterHandler, PointerExitHandler, PointerClickHandler {
    std::vector<std::string>* out = nullptr;
    int updates = 0;
    void Put(const char* what) { out->push_back(GetObject().Name() + "." + what); }
    void OnPointerDown(const PointerEventData&) override { Put("down"); }
    void OnPointerUp(const PointerEventData&) override { Put("up"); }
    void OnPointerEnter(const PointerEventData&) override { Put("enter"); }
    void OnPointerExit(const PointerEventData&) override { Put("exit"); }
    void OnPointerClick(const PointerEventData&) override { Put("click"); }
    void Update() override { ++updates; }
};
} // namespace

class UiEvents : public EngineTest {
protected:
    // A scroll view of 800 x 800 units in the canvas centre, with `count` buttons of 800 x 200
    // in a column; each button's clicks are counted in clicks.
    ScrollRect* MakeList(int count) {
        auto* view = uitest::ImageElement(tree->root, "view", {800, 800});
        view->GetObject().AddComponent<RectMask>();
        auto* scroll = view->GetObject().AddComponent<ScrollRect>();
        Object* content = uitest::Element(&view->GetObject(), "content", {0, 0});
        auto* crt = uitest::RectOf(content);
        crt->anchorMin = {0, 1}, crt->anchorMax = {1, 1}, crt->pivot = {0.5f, 1};
        auto* column = content->AddComponent<VerticalLayout>();
        column->fitHeightToContent = true;
        clicks.assign(static_cast<size_t>(count), 0);
        for (int i = 0; i < count; ++i) {
            auto* b = uitest::ImageElement(content, "item", {800, 200})->GetObject().AddComponent<Button>();
            b->onClick.AddListener([this, i] { ++clicks[static_cast<size_t>(i)]; });
            buttons.push_back(b);
        }
        scroll->content = Ref<RectTransform>(crt);
        return scroll;
    }
    std::vector<Button*> buttons;
    std::vector<int> clicks;

    Probe* AddProbe(Object* parent, const char* name, Vector2 size, Vector2 pos = {}) {
        auto* p = uitest::ImageElement(parent, name, size, pos)->GetObject().AddComponent<Probe>();
        p->out = &log;
        return p;
    }
    void SetUp() override {
        EngineTest::SetUp();
        tree = std::make_unique<uitest::Tree>();
    }
    std::unique_ptr<uitest::Tree> tree;
    std::vector<std::string> log;
};

TEST_F(UiEvents, ATapGoesDownUpAndClicksOnTheTopmostElementUnderThePointer) {
    AddProbe(tree->root, "back", {400, 400});
    Probe* front = AddProbe(tree->root, "front", {200, 200});   // later sibling: drawn over
    ASSERT_TRUE(InjectTap(front->GetObject()));
    EXPECT_TRUE(log.empty()) << "routed at the next frame";
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"front.enter", "front.down", "front.up", "front.click", "front.exit"}));
}

TEST_F(UiEvents, EventsGoToTheFirstHandlerUpThroughTheParents) {
    auto* button = uitest::ImageElement(tree->root, "button", {300, 120})->GetObject().AddComponent<Button>();
    auto* icon = uitest::ImageElement(&button->GetObject(), "icon", {80, 80});
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    InjectTap(icon->GetObject());
    Step();
    EXPECT_EQ(clicks, 1);
    button->interactable = false;
    InjectTap(icon->GetObject());
    Step();
    EXPECT_EQ(clicks, 1) << "not interactable";
}

TEST_F(UiEvents, AMoveBeyondTheDragThresholdScrollsInsteadOfClicking) {
    struct Case {
        float move;    // pixels, straight up
        bool clicks;
    };
    const Case cases[] = {{0, true}, {11, true}, {12, true}, {13, false}, {150, false}};
    tree->events->dragThreshold = 12;
    ScrollRect* list = MakeList(10);
    list->inertia = false;
    Step();
    for (const Case& c : cases) {
        list->SetVerticalNormalizedPosition(1);
        Step();
        clicks.assign(clicks.size(), 0);
        ForceLayout();
        const Vector2 at = uitest::RectOf(buttons[1])->ScreenCenter();
        Input::InjectPointerDown(0, at);
        Input::InjectPointerMove(0, {at.x, at.y + c.move});
        Input::InjectPointerUp(0, {at.x, at.y + c.move});
        Step();
        EXPECT_EQ(clicks[1], c.clicks ? 1 : 0) << c.move;
        const float moved = (1 - list->VerticalNormalizedPosition()) * (2000 - 800);
        EXPECT_NEAR(moved, c.clicks ? 0.f : c.move, 0.01f) << c.move;
    }
}

TEST_F(UiEvents, APressReleasedOverAnotherElementClicksNeither) {
    auto* a = uitest::ImageElement(tree->root, "a", {200, 200}, {-300, 0})->GetObject().AddComponent<Button>();
    auto* b = uitest::ImageElement(tree->root, "b", {200, 200}, {300, 0})->GetObject().AddComponent<Button>();
    int hits = 0;
    a->onClick.AddListener([&] { ++hits; });
    b->onClick.AddListener([&] { ++hits; });
    ForceLayout();
    Input::InjectPointerDown(0, uitest::RectOf(a)->ScreenCenter());
    Input::InjectPointerUp(0, uitest::RectOf(b)->ScreenCenter());
    Step();
    EXPECT_EQ(hits, 0);
}

TEST_F(UiEvents, EnterAndExitFollowAPressedPointerAcrossElements) {
    Probe* a = AddProbe(tree->root, "a", {200, 200}, {-300, 0});
    Probe* b = AddProbe(tree->root, "b", {200, 200}, {300, 0});
    ForceLayout();
    const Vector2 pa = uitest::RectOf(a)->ScreenCenter(), pb = uitest::RectOf(b)->ScreenCenter();
    Input::InjectPointerMove(0, pa);   // a pointer that is not down is not routed
    Step();
    EXPECT_TRUE(log.empty());
    Input::InjectPointerDown(0, pa);
    Step();
    Input::InjectPointerMove(0, pb);
    Step();
    Input::InjectPointerUp(0, pb);
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a.enter", "a.down", "a.exit", "b.enter", "a.up", "b.exit"}));
}

TEST_F(UiEvents, InactiveDisabledOrPassThroughElementsAreNotHitAndInactiveOnesNotUpdated) {
    Probe* back = AddProbe(tree->root, "back", {400, 400});
    Probe* front = AddProbe(tree->root, "front", {400, 400});
    Step(2);
    const int backUpdates = back->updates;
    struct Case {
        const char* name;
        std::function<void()> change, undo;
    };
    Case cases[] = {
        {"inactive", [&] { front->GetObject().SetActive(false); }, [&] { front->GetObject().SetActive(true); }},
        {"graphic disabled", [&] { front->GetComponent<Image>()->enabled = false; }, [&] { front->GetComponent<Image>()->enabled = true; }},
        {"no raycast target", [&] { front->GetComponent<Image>()->raycastTarget = false; }, [&] { front->GetComponent<Image>()->raycastTarget = true; }},
        {"group lets hits through", [&] { front->GetObject().AddComponent<CanvasGroup>()->blocksRaycasts = false; },
         [&] { Object::Destroy(front->GetComponent<CanvasGroup>()); }},
    };
    for (const Case& c : cases) {
        log.clear();
        c.change();
        const int frontUpdates = front->updates;
        InjectTap(back->GetObject());
        Step();
        EXPECT_EQ(log, (std::vector<std::string>{"back.enter", "back.down", "back.up", "back.click", "back.exit"})) << c.name;
        if (std::string(c.name) == "inactive") {
            EXPECT_EQ(front->updates, frontUpdates) << "inactive: no per-frame step";
        }
        c.undo();
        Step();
    }
    EXPECT_GT(back->updates, backUpdates);
}

TEST_F(UiEvents, AMaskClipsHitsToItsRectangle) {
    ScrollRect* list = MakeList(10);
    Step();
    // The sixth button lies below the 800-unit viewport: its centre is outside the mask.
    ForceLayout();
    const Vector2 hidden = uitest::RectOf(buttons[5])->ScreenCenter();
    EXPECT_LT(hidden.y, uitest::RectOf(list)->ScreenRect().y);
    EXPECT_EQ(EventSystem::Raycast(hidden), nullptr);
    EXPECT_EQ(EventSystem::Raycast(uitest::RectOf(buttons[0])->ScreenCenter()), &buttons[0]->GetObject());
}

TEST_F(UiEvents, TheHigherSortingOrderCanvasIsHitFirst) {
    auto* under = AddProbe(tree->root, "under", {300, 300});
    uitest::Tree overlay;
    overlay.canvas->sortingOrder = 5;
    Object::Destroy(&overlay.events->GetObject());
    AddProbe(overlay.root, "over", {300, 300});
    Step();
    InjectTap(under->GetObject());
    Step();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0], "over.enter");
    overlay.canvas->sortingOrder = -1;
    log.clear();
    InjectTap(under->GetObject());
    Step();
    EXPECT_EQ(log[0], "under.enter");
}
