#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/UiBasics.h"
#include "engine/ui/UiSystem.h"
#include "support/TestEngine.h"
#include "UiTree.h"

using namespace engine;

// The frame lays the canvases out once (before routing input when there is input, else before
// drawing) and again only when something changed the tree after that pass; no pass runs in
// a frame where nothing did. The rectangles read after a step are always those of the tree
// as it stands.
class UiLayoutPass : public EngineTest {
public:
    void SetUp() override {
        EngineTest::SetUp();
        tree = std::make_unique<uitest::Tree>();
        auto* view = uitest::ImageElement(tree->root, "view", {800, 800});
        view->GetObject().AddComponent<RectMask>();
        scroll = view->GetObject().AddComponent<ScrollRect>();
        Object* content = uitest::Element(&view->GetObject(), "content", {0, 0});
        auto* crt = uitest::RectOf(content);
        crt->anchorMin = {0, 1}, crt->anchorMax = {1, 1}, crt->pivot = {0.5f, 1};
        column = content->AddComponent<VerticalLayout>();
        column->fitHeightToContent = true;
        for (int i = 0; i < 10; ++i) entries[i] = uitest::ImageElement(content, "entry", {800, 200})->GetObject().GetComponent<RectTransform>();
        scroll->content = Ref<RectTransform>(crt);
        Step();
    }
    float ContentTop() const { return scroll->content->ScreenRect().y + scroll->content->ScreenRect().height; }
    std::unique_ptr<uitest::Tree> tree;
    ScrollRect* scroll = nullptr;
    VerticalLayout* column = nullptr;
    RectTransform* entries[10] = {};
};

TEST_F(UiLayoutPass, ADragFrameLaysOutOnceAndAQuietFrameNotAtAll) {
    const Vector2 at = uitest::RectOf(scroll)->ScreenCenter();
    const float top = ContentTop();
    Input::InjectPointerDown(0, at);
    Step();
    long long before = ui::LayoutPasses();
    for (int frame = 1; frame <= 4; ++frame) {
        Input::InjectPointerMove(0, {at.x, at.y + 40.f * frame});   // up the screen: the content follows
        Step();
        EXPECT_EQ(ui::LayoutPasses() - before, 1) << "frame " << frame;
        before = ui::LayoutPasses();
        // Read without laying out again: the step's own pass placed the moved content.
        EXPECT_NEAR(ContentTop() - top, 40.f * frame, 0.5f) << "frame " << frame;
    }
    Input::InjectPointerUp(0, {at.x, at.y + 160.f});
    scroll->StopMovement();
    Step(2);
    before = ui::LayoutPasses();
    Step(3);
    EXPECT_EQ(ui::LayoutPasses(), before) << "nothing changed: no pass";
}

TEST_F(UiLayoutPass, ChangesMadeBetweenStepsAreLaidOutByTheNextStep) {
    struct Case {
        const char* what;
        std::function<void(UiLayoutPass&)> change;
        std::function<bool(UiLayoutPass&)> shows;
    };
    const Case cases[] = {
        {"an entry's height", [](UiLayoutPass& t) { t.entries[0]->sizeDelta.y = 300; },
         [](UiLayoutPass& t) { return std::abs(t.entries[0]->Size().y - 300) < 0.01f; }},
        {"an entry hidden", [](UiLayoutPass& t) { t.entries[0]->GetObject().SetActive(false); },
         [](UiLayoutPass& t) { return std::abs(t.entries[1]->ScreenRect().y + t.entries[1]->ScreenRect().height - t.ContentTop()) < 0.5f; }},
        {"an entry destroyed", [](UiLayoutPass& t) { Object::Destroy(&t.entries[0]->GetObject()); },
         [](UiLayoutPass& t) { return std::abs(t.entries[1]->ScreenRect().y + t.entries[1]->ScreenRect().height - t.ContentTop()) < 0.5f; }},
        {"the column's spacing", [](UiLayoutPass& t) { t.column->spacing = 50; },
         [](UiLayoutPass& t) { return std::abs(t.scroll->content->Size().y - (2000 + 9 * 50)) < 0.01f; }},
        {"the view moved", [](UiLayoutPass& t) { uitest::RectOf(t.scroll)->anchoredPosition = {100, 0}; },
         [](UiLayoutPass& t) { return std::abs(t.scroll->content->ScreenCenter().x - Screen::Width() / 2.f -
                                               100 * t.entries[0]->PixelScale()) < 0.5f; }},
        {"a position set", [](UiLayoutPass& t) { t.scroll->SetVerticalNormalizedPosition(0); },
         [](UiLayoutPass& t) { return std::abs(t.ContentTop() - (uitest::RectOf(t.scroll)->ScreenRect().y + uitest::RectOf(t.scroll)->ScreenRect().height) -
                                               1200 * t.entries[0]->PixelScale()) < 0.5f; }},
        {"the screen's size", [](UiLayoutPass&) { Screen::SetSize(540, 960); },
         [](UiLayoutPass& t) { return std::abs(uitest::RectOf(t.scroll)->ScreenRect().width - 400) < 0.5f; }},
        {"a new entry", [](UiLayoutPass& t) { t.entries[0] = uitest::Element(&t.scroll->content->GetObject(), "new", {800, 100})->GetComponent<RectTransform>(); },
         [](UiLayoutPass& t) { return std::abs(t.entries[0]->Size().y - 100) < 0.01f && std::abs(t.scroll->content->Size().y - 2100) < 0.01f; }},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        ASSERT_FALSE(c.shows(*this)) << c.what << ": the fixture shows it already";
        c.change(*this);
        Step();
        EXPECT_TRUE(c.shows(*this)) << c.what;
    }
}

TEST_F(UiLayoutPass, ATextChangeRefitsItsLabel) {
    auto* label = uitest::Element(tree->root, "label", {600, 10})->AddComponent<Label>();
    label->fitHeightToText = true;
    label->text = "one line";
    Step();
    const float one = uitest::RectOf(label)->Size().y;
    ASSERT_GT(one, 0);
    label->text = "one line\nand another\nand a third";
    Step();
    EXPECT_GT(uitest::RectOf(label)->Size().y, 2 * one);
}
