#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "support/TestEngine.h"

using namespace engine;

class PointerInputQueue : public EngineTest {};

TEST_F(PointerInputQueue, InjectedPointersBecomeTouchesAtTheNextFrame) {
    Input::InjectPointerDown(0, {100, 200});
    EXPECT_EQ(Input::TouchCount(), 0);
    Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{100, 200}));
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Input::InjectPointerDown(1, {500, 500});
    Input::InjectPointerMove(0, {110, 230});
    Input::InjectPointerMove(0, {120, 260});
    Step();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{20, 60})) << "movement over the whole frame";
    EXPECT_EQ(Input::GetTouch(1).id, 1) << "ordered by when they began";
    EXPECT_EQ(Input::PointerEvents().size(), 3u);
    Input::InjectPointerUp(0, {120, 260});
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended) << "listed in the frame it ends";
    Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).id, 1);
    EXPECT_TRUE(Input::PointerEvents().empty());
    EXPECT_EQ(Input::GetTouch(5).id, 0) << "out of range: a default touch";
}

TEST_F(PointerInputQueue, ATouchThatBeginsAndEndsBetweenTwoFramesIsSeenInBoth) {
    Input::InjectPointerDown(3, {10, 10});
    Input::InjectPointerUp(3, {12, 10});
    Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{12, 10}));
    Step();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(PointerInputQueue, WheelTurnsAreListedForTheNextFrameOnlyAndAreNoTouches) {
    Input::InjectWheel({100, 200}, -1);
    Input::InjectWheel({110, 200}, 0.5f);
    Input::InjectWheel({110, 200}, 0);                                         // no turn
    Input::InjectWheel({110, 200}, std::numeric_limits<float>::quiet_NaN());   // no number
    EXPECT_TRUE(Input::WheelEvents().empty());
    Step();
    ASSERT_EQ(Input::WheelEvents().size(), 2u);
    EXPECT_EQ(Input::WheelEvents()[0].position, (Vector2{100, 200}));
    EXPECT_FLOAT_EQ(Input::WheelEvents()[0].notches, -1);
    EXPECT_FLOAT_EQ(Input::WheelEvents()[1].notches, 0.5f);
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_TRUE(Input::PointerEvents().empty());
    Step();
    EXPECT_TRUE(Input::WheelEvents().empty());
}
