#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/text/RichText.h"
#include "engine/ui/UiBasics.h"
#include "support/TestEngine.h"
#include "UiTree.h"

using namespace engine;

namespace {
const Color kBase{1, 1, 1, 1};
const Color kAqua{0, 1, 1, 1};
} // namespace

TEST(RichTextMarkup, ColorTagsMakeColouredSpans) {
    struct Case {
        const char* text;
        std::vector<TextSpan> want;
    };
    const Case cases[] = {
        {"plain", {{"plain", kBase}}},
        {"a <color=aqua>b</color> c", {{"a ", kBase}, {"b", kAqua}, {" c", kBase}}},
        {"<color=AQUA>x</color>", {{"x", kAqua}}},
        {"<color=#FF000080>half</color>", {{"half", {1, 0, 0, 128 / 255.f}}}},
        {"<color=#00ff00>g<color=aqua>a</color>g</color>", {{"g", {0, 1, 0, 1}}, {"a", kAqua}, {"g", {0, 1, 0, 1}}}},
        {"<color=aqua>open to the end", {{"open to the end", kAqua}}},
        {"<color=nosuch>x</color>", {{"<color=nosuch>x</color>", kBase}}},   // unknown: as written
        {"<color=#12>x", {{"<color=#12>x", kBase}}},
        {"a</color>b", {{"a</color>b", kBase}}},                               // nothing to close
        {"1 < 2 > 0", {{"1 < 2 > 0", kBase}}},
        {"<color=aqua></color>", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseRichText(c.text, kBase), c.want) << c.text;
}

TEST(RichTextMarkup, TagAlphaIsScaledByTheBaseAlpha) {
    const auto spans = ParseRichText("<color=red>r</color>", {1, 1, 1, 0.5f});
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_EQ(spans[0].color, (Color{1, 0, 0, 0.5f}));
}

class UiLabels : public EngineTest {};

TEST_F(UiLabels, MarkUpIsReadOnlyWhereRichTextIsOn) {
    uitest::Tree tree;
    auto* label = uitest::Element(tree.root, "label", {1000, 200})->AddComponent<Label>();
    label->text = "Tap <color=aqua>here</color>";
    label->color = {0.5f, 0.5f, 0.5f, 1};
    ForceLayout();
    ASSERT_EQ(label->Layout().lines.size(), 1u);
    EXPECT_EQ(label->Layout().lines[0].text, "Tap <color=aqua>here</color>");
    label->richText = true;
    const TextLayout& rich = label->Layout();
    ASSERT_EQ(rich.lines.size(), 1u);
    EXPECT_EQ(rich.lines[0].text, "Tap here");
    ASSERT_EQ(rich.lines[0].runs.size(), 2u);
    EXPECT_EQ(rich.lines[0].runs[0].color, label->color);
    EXPECT_EQ(rich.lines[0].runs[1].color, kAqua);
    EXPECT_EQ(rich.lines[0].runs[1].text, "here");
}

TEST_F(UiLabels, TheLayoutIsRedoneWhenTheTextOrRectangleChanges) {
    uitest::Tree tree;
    auto* label = uitest::Element(tree.root, "label", {2000, 200})->AddComponent<Label>();
    label->text = "one two three four five six seven";
    label->fontSize = 40;
    ForceLayout();
    const unsigned v = label->LayoutVersion();
    EXPECT_EQ(label->Layout().lines.size(), 1u);
    EXPECT_EQ(label->LayoutVersion(), v + 1);
    label->Layout();
    EXPECT_EQ(label->LayoutVersion(), v + 1) << "kept while nothing changes";
    uitest::RectOf(label)->sizeDelta.x = 200;
    ForceLayout();
    EXPECT_GT(label->Layout().lines.size(), 2u);
    label->text = "one";
    EXPECT_EQ(label->Layout().lines.size(), 1u);
}
