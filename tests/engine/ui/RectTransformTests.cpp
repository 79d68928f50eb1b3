#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/platform/Screen.h"
#include "engine/ui/UiBasics.h"
#include "support/TestEngine.h"
#include "UiTree.h"

using namespace engine;
using uitest::Element;
using uitest::RectOf;

namespace {
void ExpectRect(const Rect& got, const Rect& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
    EXPECT_NEAR(got.width, want.width, 0.01f) << what;
    EXPECT_NEAR(got.height, want.height, 0.01f) << what;
}
} // namespace

class UiLayout : public EngineTest {};

TEST_F(UiLayout, AnchorsPivotOffsetsScaleAndRotationGiveTheScreenRectangle) {
    // Canvas 1080 x 1920 on a 1080 x 1920 screen: one unit is one pixel, the canvas centre
    // is at (540, 960).
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, position, size, scale;
        float rotation;
        Rect want;
    };
    const Case cases[] = {
        {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}, {1, 1}, 0, {440, 910, 200, 100}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {1, 1}, 0, {10, 20, 100, 50}},
        {"top bar", {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 160}, {1, 1}, 0, {0, 1760, 1080, 160}},
        {"right edge, pivot right", {1, .5f}, {1, .5f}, {1, .5f}, {-48, 0}, {96, 96}, {1, 1}, 0, {936, 912, 96, 96}},
        {"scaled about the centre", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100}, {2, 2}, 0, {440, 860, 200, 200}},
        {"scaled about its corner", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {.5f, .5f}, 0, {0, 0, 50, 50}},
        {"flipped to zero width", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100}, {0, 1}, 0, {540, 910, 0, 100}},
        {"quarter turn", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}, {1, 1}, 90, {490, 860, 100, 200}},
    };
    uitest::Tree tree;
    for (const Case& c : cases) {
        auto* rt = RectOf(Element(tree.root, c.name, c.size));
        rt->anchorMin = c.anchorMin, rt->anchorMax = c.anchorMax, rt->pivot = c.pivot;
        rt->anchoredPosition = c.position, rt->scale = c.scale, rt->rotation = c.rotation;
        ForceLayout();
        ExpectRect(rt->ScreenRect(), c.want, c.name);
    }
}

TEST_F(UiLayout, StretchedInsetsAndOffsetsAgree) {
    uitest::Tree tree;
    auto* rt = RectOf(Element(tree.root, "panel", {0, 0}));
    rt->Stretch(10, 20, 30, 40);
    EXPECT_EQ(rt->OffsetMin(), (Vector2{10, 20}));
    EXPECT_EQ(rt->OffsetMax(), (Vector2{-30, -40}));
    ForceLayout();
    ExpectRect(rt->ScreenRect(), {10, 20, 1040, 1860}, "stretched");
    rt->SetOffsetMax({0, 0});   // the lower-left edge stays
    ForceLayout();
    ExpectRect(rt->ScreenRect(), {10, 20, 1070, 1900}, "offset max moved");
}

TEST_F(UiLayout, ChildrenFollowTheirParentsScaleAndRotation) {
    uitest::Tree tree;
    auto* parent = RectOf(Element(tree.root, "parent", {200, 200}));
    parent->scale = {2, 2};
    auto* child = RectOf(Element(&parent->GetObject(), "child", {50, 50}));
    child->anchorMin = child->anchorMax = child->pivot = {1, 1};
    ForceLayout();
    ExpectRect(parent->ScreenRect(), {340, 760, 400, 400}, "parent");
    ExpectRect(child->ScreenRect(), {640, 1060, 100, 100}, "child in the top-right corner");
    parent->rotation = 180;
    ForceLayout();
    ExpectRect(child->ScreenRect(), {340, 760, 100, 100}, "turned half round: bottom-left");
}

TEST_F(UiLayout, CanvasScalesToFitTheScreenAndLetterboxes) {
    struct Case {
        int w, h;
        float scale;
        Rect want;   // the full-canvas rectangle on the screen
    };
    const Case cases[] = {
        {1080, 1920, 1.f, {0, 0, 1080, 1920}},
        {540, 960, .5f, {0, 0, 540, 960}},
        {1080, 1080, 0.5625f, {236.25f, 0, 607.5f, 1080}},   // wide: bars left and right
        {1080, 2400, 1.f, {0, 240, 1080, 1920}},             // tall: bars top and bottom
    };
    uitest::Tree tree;
    auto* full = RectOf(Element(tree.root, "full", {0, 0}));
    full->Stretch();
    for (const Case& c : cases) {
        Screen::SetSize(c.w, c.h);
        ForceLayout();
        EXPECT_FLOAT_EQ(tree.canvas->ScaleFactor(), c.scale) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(full->PixelScale(), c.scale);
        ExpectRect(full->ScreenRect(), c.want, std::to_string(c.w) + "x" + std::to_string(c.h));
    }
}

TEST_F(UiLayout, VerticalLayoutStacksActiveChildrenInChildOrderAndFitsItsHeight) {
    uitest::Tree tree;
    Object* column = Element(tree.root, "column", {600, 0});
    auto* v = column->AddComponent<VerticalLayout>();
    v->padding = {10, 10, 20, 30};
    v->spacing = 10;
    v->childAlignment = Alignment::UpperLeft;
    v->fitHeightToContent = true;
    auto* a = RectOf(Element(column, "a", {100, 100}));
    auto* hidden = RectOf(Element(column, "hidden", {100, 50}));
    auto* b = RectOf(Element(column, "b", {200, 80}));
    hidden->GetObject().SetActive(false);
    ForceLayout();
    const Rect c = RectOf(column)->ScreenRect();
    EXPECT_FLOAT_EQ(c.height, 20 + 100 + 10 + 80 + 30);
    ExpectRect(a->ScreenRect(), {c.x + 10, c.y + c.height - 20 - 100, 100, 100}, "first");
    ExpectRect(b->ScreenRect(), {c.x + 10, c.y + c.height - 20 - 100 - 10 - 80, 200, 80}, "second, the hidden one skipped");

    b->GetObject().SetAsFirstSibling();
    hidden->GetObject().SetActive(true);
    v->controlChildWidth = true;
    ForceLayout();
    const Rect c2 = RectOf(column)->ScreenRect();
    EXPECT_FLOAT_EQ(c2.height, 20 + 80 + 10 + 100 + 10 + 50 + 30);
    EXPECT_GT(b->ScreenRect().y, a->ScreenRect().y) << "moved first: now on top";
    EXPECT_FLOAT_EQ(a->ScreenRect().width, 580) << "children take the inner width";
}

TEST_F(UiLayout, GridLayoutFillsRowsLeftToRightInChildOrder) {
    uitest::Tree tree;
    Object* grid = Element(tree.root, "grid", {960, 0});
    auto* g = grid->AddComponent<GridLayout>();
    g->cellSize = {300, 380};
    g->spacing = {30, 40};
    g->columns = 3;
    g->childAlignment = Alignment::UpperCenter;
    g->fitHeightToContent = true;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(RectOf(Element(grid, "cell", {1, 1})));
    ForceLayout();
    const Rect r = RectOf(grid)->ScreenRect();
    EXPECT_FLOAT_EQ(r.height, 2 * 380 + 40);
    const float left = r.x + (960 - (3 * 300 + 2 * 30)) / 2.f;
    const float top = r.y + r.height;
    ExpectRect(cells[0]->ScreenRect(), {left, top - 380, 300, 380}, "cell 0");
    ExpectRect(cells[2]->ScreenRect(), {left + 660, top - 380, 300, 380}, "cell 2");
    ExpectRect(cells[3]->ScreenRect(), {left, top - 800, 300, 380}, "cell 3 starts the second row");
    ExpectRect(cells[4]->ScreenRect(), {left + 330, top - 800, 300, 380}, "cell 4");
}

TEST_F(UiLayout, ALabelThatFitsItsHeightSizesItsLayoutSlot) {
    uitest::Tree tree;
    Object* column = Element(tree.root, "column", {800, 0});
    auto* v = column->AddComponent<VerticalLayout>();
    v->fitHeightToContent = true;
    v->controlChildWidth = true;
    auto* label = Element(column, "riddle", {0, 10})->AddComponent<Label>();
    label->text = "one\ntwo\nthree";
    label->fontSize = 40;
    label->fitHeightToText = true;
    ForceLayout();
    const float lines3 = RectOf(label)->Size().y;
    label->text = "one";
    ForceLayout();
    const float lines1 = RectOf(label)->Size().y;
    EXPECT_GT(lines1, 40.f);
    EXPECT_NEAR(lines3, 3 * lines1, 1.f);
    EXPECT_FLOAT_EQ(RectOf(column)->Size().y, lines1);
}

TEST_F(UiLayout, InstantiatedElementsKeepScaleOneUnderAScaledParent) {
    uitest::Tree tree;
    auto* parent = RectOf(Element(tree.root, "list", {500, 500}));
    parent->scale = {0.5f, 0.5f};
    const Template slot = [](Object* p) { return Element(p, "slot", {100, 100}); };
    Object* made = Instantiate(slot, &parent->GetObject());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Parent(), &parent->GetObject());
    EXPECT_EQ(RectOf(made)->scale, (Vector2{1, 1}));
    ForceLayout();
    EXPECT_FLOAT_EQ(RectOf(made)->ScreenRect().width, 50) << "the parent's scale applies, not compensated";
}

TEST_F(UiLayout, ElementsOutsideACanvasOrInactiveAreNotLaidOut) {
    Object* loose = Element(nullptr, "loose", {100, 100});
    uitest::Tree tree;
    Object* off = Element(tree.root, "off", {100, 100});
    off->SetActive(false);
    ForceLayout();
    EXPECT_FLOAT_EQ(RectOf(loose)->ScreenRect().width, 0);
    EXPECT_FLOAT_EQ(RectOf(off)->ScreenRect().width, 0);
    off->SetActive(true);
    ForceLayout();
    EXPECT_FLOAT_EQ(RectOf(off)->ScreenRect().width, 100);
}
