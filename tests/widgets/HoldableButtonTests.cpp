#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/base/Time.h"
#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/ui/UiBasics.h"
#include "engine/ui/UiTree.h"
#include "support/TestEngine.h"
#include "widgets/HoldableButton.h"
#include "widgets/HoldableDragScrollHelper.h"

using engine::Color;
using engine::Engine;

namespace {
constexpr float kDt = 1.f / 64.f;   // exact in binary, so the interval tests are exact

// The first repeat of a hold is due once real time exceeds the interval (the last repeat
// counts as time 0), so every case starts a second after start-up, as an app in use would.
class HoldableTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Frames(64);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Current().Step(kDt);
    }
    HoldableButton* MakeButton() {
        auto* b = engine::Object::Create("Hold")->AddComponent<HoldableButton>();
        b->InitializeHoldableButton([this](float held) {
            calls.push_back(held);
            callTimes.push_back(engine::Time::RealtimeSinceStartup());
        });
        return b;
    }
    std::vector<float> calls;
    std::vector<double> callTimes;
    engine::PointerEventData data;
};
} // namespace

TEST_F(HoldableTest, RepeatsAtTheFirstFrameAndAfterEachInterval) {
    auto* button = MakeButton();
    Frames(64);
    const double start = engine::Time::RealtimeSinceStartup();
    button->OnPointerDown(data);
    Frames(22);   // 0.34375 s
    // Frames 1, 8, 15 and 22 of the hold: 7 frames (0.109 s) is the first gap above 0.1 s.
    ASSERT_EQ(calls.size(), 4u);
    const int frames[] = {1, 8, 15, 22};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(calls[i], frames[i] * kDt) << i;   // always the time since the hold began
        EXPECT_DOUBLE_EQ(callTimes[i] - start, frames[i] * kDt) << i;
    }
    button->OnPointerUp(data);
    Frames(20);
    EXPECT_EQ(calls.size(), 4u);
    EXPECT_FALSE(button->IsHeld());
}

TEST_F(HoldableTest, TheIntervalIsTheInitialisedOne) {
    auto* button = MakeButton();
    button->InitializeHoldableButton([this](float held) { calls.push_back(held); }, 0.25f);
    EXPECT_FLOAT_EQ(button->MinTimeBetweenEvents(), 0.25f);
    button->OnPointerEnter(data);   // a pointer coming over it starts a hold by itself
    Frames(34);
    // Frame 1, then 17 frames (0.2656 s) later: frames 18 and 35 would follow.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_FLOAT_EQ(calls[1], 18 * kDt);
    button->OnPointerExit(data);
    Frames(40);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(HoldableTest, DisablingStopsTheRepeatsAndEnablingDoesNotResumeThem) {
    auto* button = MakeButton();
    button->OnPointerDown(data);
    Frames(8);
    ASSERT_EQ(calls.size(), 2u);
    button->EnableButton(false);
    Frames(20);
    EXPECT_EQ(calls.size(), 2u);
    button->OnPointerDown(data);   // a disabled button ignores presses
    Frames(10);
    EXPECT_EQ(calls.size(), 2u);
    button->EnableButton(true);
    Frames(20);
    EXPECT_EQ(calls.size(), 2u);
    button->OnPointerDown(data);   // a new hold starts afresh
    Frames(1);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_FLOAT_EQ(calls[2], kDt);
}

TEST_F(HoldableTest, EnableButtonDimsTheImagesWithTruncatedChannels) {
    auto* button = MakeButton();
    auto* background = engine::Object::Create("Back")->AddComponent<engine::Image>();
    auto* icon = engine::Object::Create("Icon")->AddComponent<engine::Image>();
    button->imageButton = background;
    button->imageIconButton = icon;
    struct Case { Color start; bool enable; Color background; Color icon; };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {Color::White(), false, {1, 1, 1, 20 / 255.f}, {1, 1, 1, 40 / 255.f}},
        {Color::White(), true, {1, 1, 1, 45 / 255.f}, {1, 1, 1, 1}},
        // 0.5 * 255 = 127.5 is truncated to 127; channels out of range or NaN are held in a byte.
        {{0.5f, 0.999f, 0.f, 1.f}, true, {127 / 255.f, 254 / 255.f, 0, 45 / 255.f}, {127 / 255.f, 254 / 255.f, 0, 1}},
        {{1.5f, -0.2f, nan, 0.3f}, false, {1, 0, 0, 20 / 255.f}, {1, 0, 0, 40 / 255.f}},
    };
    for (const Case& c : cases) {
        background->color = icon->color = c.start;
        button->EnableButton(c.enable);
        EXPECT_EQ(button->IsButtonEnabled(), c.enable);
        EXPECT_EQ(background->color, c.background) << c.start.r << " " << c.enable;
        EXPECT_EQ(icon->color, c.icon) << c.start.r << " " << c.enable;
    }
    // Without images it only switches.
    auto* bare = MakeButton();
    bare->EnableButton(false);
    EXPECT_FALSE(bare->IsButtonEnabled());
}

TEST_F(HoldableTest, APointerMovingOverTheButtonHoldsItUntilItLeaves) {
    uitest::Tree tree;
    engine::Image* image = uitest::ImageElement(tree.root, "Hold", {200, 200});
    auto* button = image->GetObject().AddComponent<HoldableButton>();
    button->InitializeHoldableButton([this](float held) { calls.push_back(held); });
    engine::Input::InjectPointerDown(0, {540, 300});   // pressed elsewhere
    Frames(2);
    EXPECT_FALSE(button->IsHeld());
    engine::Input::InjectPointerMove(0, {540, 960});   // over the button
    Frames(1);
    EXPECT_TRUE(button->IsHeld());
    Frames(8);
    EXPECT_EQ(calls.size(), 2u);
    engine::Input::InjectPointerMove(0, {540, 300});   // off it again
    Frames(1);
    EXPECT_FALSE(button->IsHeld());
    Frames(20);
    EXPECT_EQ(calls.size(), 2u);
    engine::Input::InjectPointerUp(0, {540, 300});
    Frames(1);
}

namespace {
class DragScrollTest : public HoldableTest {
protected:
    void SetUp() override {
        HoldableTest::SetUp();
        scroll = engine::Object::Create("List")->AddComponent<engine::ScrollRect>();
        helper = engine::Object::Create("Hot")->AddComponent<HoldableDragScrollHelper>();
        helper->scrollRect = scroll;
    }
    engine::ScrollRect* scroll = nullptr;
    HoldableDragScrollHelper* helper = nullptr;
};
} // namespace

TEST_F(DragScrollTest, TheStepFollowsTheRowsOfTheGrid) {
    struct Case { int items; int columns; float step; };
    const Case cases[] = {
        {10, 1, 0.1f / 9},   // 11 rows
        {10, 2, 0.1f / 3},   // 5 rows
        {10, 3, 0.05f},      // 3 rows: the divisor never goes below 2
        {5, 4, 0.05f},       // 1 row
        {0, 1, 0.05f},
        {10, 0, 0.1f / 9},   // no columns: counted as one, not a division by zero
        {10, -2, 0.1f / 9},
    };
    helper->InitializeHoldableDragScrollHelper(10);
    helper->SetIsDragging(true);
    for (const Case& c : cases) {
        helper->UpdateItemCount(c.items, c.columns);
        scroll->SetVerticalNormalizedPosition(0.5f);
        helper->isTop = false;
        helper->OnDragScroll(3.f);
        EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.5f - c.step, 1e-6f) << c.items << "/" << c.columns;
        helper->isTop = true;
        helper->OnDragScroll(3.f);
        helper->OnDragScroll(3.f);
        EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.5f + c.step, 1e-6f) << c.items << "/" << c.columns;
    }
}

TEST_F(DragScrollTest, ThePositionStaysInsideTheList) {
    helper->InitializeHoldableDragScrollHelper(5);
    helper->UpdateItemCount(5, 4);   // 1 row: step 0.05
    helper->SetIsDragging(true);
    scroll->SetVerticalNormalizedPosition(0.98f);
    helper->isTop = true;
    helper->OnDragScroll(0);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.f);
    scroll->SetVerticalNormalizedPosition(0.02f);
    helper->isTop = false;
    helper->OnDragScroll(0);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0.f);
}

TEST_F(DragScrollTest, OnlyADragInProgressScrollsAndCatchesThePointer) {
    auto* image = engine::Object::Create("HotImage")->AddComponent<engine::Image>();
    helper->image = image;
    helper->InitializeHoldableDragScrollHelper(10);   // 11 rows: step 0.1 / 9
    helper->SetIsDragging(false);
    EXPECT_FALSE(image->raycastTarget);
    scroll->SetVerticalNormalizedPosition(0.5f);
    helper->OnPointerEnter(data);
    Frames(10);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0.5f);   // held, but nothing is dragged

    helper->SetIsDragging(true);
    EXPECT_TRUE(image->raycastTarget);
    helper->OnPointerEnter(data);
    Frames(8);   // repeats at frames 1 and 8 of the hold, each a step down
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.5f - 2 * 0.1f / 9, 1e-6f);
    helper->OnPointerExit(data);
    Frames(10);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.5f - 2 * 0.1f / 9, 1e-6f);
}
