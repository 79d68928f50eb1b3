#include <gtest/gtest.h>

#include <algorithm>

#include "engine/platform/Screen.h"
#include "engine/text/Fonts.h"
#include "engine/ui/UiBasics.h"
#include "support/TestEngine.h"

using namespace engine;

using LabelWrap = EngineTest;

// Lines broken at one pixel scale must fit their box at that scale: at small scales the
// widths of words shaped one by one differ from the width of the line shaped whole.
TEST_F(LabelWrap, WrappedLinesFitTheBoxAtEveryScreenSize) {
    Object* root = Object::Create("Canvas");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>();
    Object* o = Object::Create("Label", root);
    auto* rect = o->AddComponent<RectTransform>();
    rect->sizeDelta = {848, 1200};
    auto* label = o->AddComponent<Label>();
    label->fontSize = 44;
    label->lineSpacing = 1.3f;
    label->text = "She had a bad case of hiccups and wanted the water to cure them. The barman heard them the moment "
                  "she spoke and knew a quicker remedy: a sudden fright. With her problem solved she no longer needed "
                  "the water, so she thanked him and left. The pistol was never fired.";
    for (int width : {1080, 720, 540, 480, 360}) {
        Screen::SetSize(width, width * 16 / 9);
        ForceLayout();
        float widest = 0;
        for (const auto& line : label->Layout().lines) widest = std::max(widest, line.width);
        EXPECT_LE(widest, rect->ScreenRect().width + 0.5f) << width;
        EXPECT_GT(label->Layout().lines.size(), 4u);
    }
}

// A paragraph that a line feed ends breaks only where it must: the Thai words of a mixed
// Latin and Thai line before a blank line stay on one line.
TEST_F(LabelWrap, ThaiWordsBeforeALineFeedAreNotEachPutOnALineOfTheirOwn) {
    Fonts::SetLanguageHint("th");
    Object* root = Object::Create("Canvas");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>();
    Object* o = Object::Create("Label", root);
    o->AddComponent<RectTransform>()->sizeDelta = {900, 1200};
    auto* label = o->AddComponent<Label>();
    label->fontSize = 40;
    label->text = "Nocterra เป็นเกมสำหรับเล่นเป็นกลุ่ม\n\nเลือกผู้เล่นหนึ่งคนเป็นผู้เล่าเรื่อง";
    ForceLayout();
    ASSERT_EQ(label->Layout().lines.size(), 3u);   // the first paragraph, the blank line, the second
    EXPECT_EQ(label->Layout().lines[1].width, 0.f);
}
