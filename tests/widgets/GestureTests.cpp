#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "support/TestEngine.h"
#include "widgets/GestureController.h"

using engine::Engine;
using engine::Input;
using engine::Vector2;
using State = GestureController::GestureState;
using Zone = GestureController::WorkingZoneType;

namespace {
constexpr float kDt = 1.f / 64.f;
constexpr float kPi = 3.14159265358979f;

// A camera showing one world unit per screen pixel, centred so that world points equal screen
// points; the controlled object stands at the screen's centre (540, 960).
class GestureTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Object* cam = engine::Object::Create("Camera");
        cam->AddComponent<engine::WorldTransform>()->position = {540, 960};
        cam->AddComponent<engine::Camera>()->orthographicSize = 960;
        engine::Object* wheel = engine::Object::Create("Wheel");
        wheel->AddComponent<engine::WorldTransform>()->position = {540, 960};
        g = wheel->AddComponent<GestureController>();
        g->ZoneType = Zone::Round;
        g->WorkingZoneMin = 10;
        g->WorkingZoneMax = 500;
        g->SetOnTouchBegin([this] { ++begins; });
        g->SetOnTouchEnd([this] { ++ends; });
        g->SetOnFastSwipe([this](float s) { swipes.push_back(s); });
        g->SetOnSlowDrag([this](float a, Vector2 d) { drags.push_back({a, d}); });
        Frame();
    }
    void Frame(float realDt = kDt) { Engine::Current().Step(kDt, realDt); }
    static Vector2 At(Vector2 relative) { return {540 + relative.x, 960 + relative.y}; }
    static Vector2 OnCircle(float degrees, float radius = 100) {
        return At({radius * std::cos(degrees * kPi / 180), radius * std::sin(degrees * kPi / 180)});
    }
    // Down at 0 degrees, `moves` frames turning at `speed` degrees per second, then the lift;
    // the lift's frame takes `liftDt` of real time.
    void Turn(float speed, int moves, float liftDt = 0, float moveDt = kDt) {
        Input::InjectPointerDown(0, OnCircle(0));
        Frame(moveDt);
        float angle = 0;
        for (int i = 1; i <= moves; ++i) {
            angle = speed * kDt * static_cast<float>(i);
            Input::InjectPointerMove(0, OnCircle(angle));
            Frame(moveDt);
        }
        Input::InjectPointerUp(0, OnCircle(angle));
        Frame(liftDt);
    }

    GestureController* g = nullptr;
    int begins = 0, ends = 0;
    std::vector<float> swipes;
    std::vector<std::pair<float, Vector2>> drags;
};
} // namespace

TEST_F(GestureTest, FastSwipeStrengthGrowsWithTheTurningSpeed) {
    struct Case { float speed; std::optional<float> strength; };
    const Case cases[] = {
        {450, 0.5f},
        {-600, -(600.f - 180.f) / 540.f},   // clockwise
        {179, std::nullopt},
        {-179, std::nullopt},
        {190, 10.f / 540.f},
        {800, 1.f},                          // above 720 degrees per second it stays at 1
    };
    for (const Case& c : cases) {
        swipes.clear();
        Turn(c.speed, 20);
        if (c.strength) {
            ASSERT_EQ(swipes.size(), 1u) << c.speed;
            EXPECT_NEAR(swipes[0], *c.strength, 2e-3f) << c.speed;
            EXPECT_TRUE(g->GesturePoints().empty());   // the swipe resets the recogniser
        } else {
            EXPECT_TRUE(swipes.empty()) << c.speed;
        }
        EXPECT_FALSE(g->IsPressed());
    }
    EXPECT_EQ(begins, 6);
    EXPECT_EQ(ends, 6);
}

TEST_F(GestureTest, TheSwipeNeedsThreePointsAndTimePassing) {
    Turn(600, 2);   // two points in the queue, however fast
    EXPECT_TRUE(swipes.empty());
    Turn(600, 3);
    EXPECT_EQ(swipes.size(), 1u);
    // The kept points span at most 0.2 s: a turn measured over the newest points only.
    swipes.clear();
    Turn(400, 40);
    ASSERT_EQ(swipes.size(), 1u);
    EXPECT_NEAR(swipes[0], 220.f / 540.f, 2e-3f);
    // A clock that stands still: every point has the same time, no speed, no swipe.
    swipes.clear();
    Turn(600, 10, 0, 0);
    EXPECT_TRUE(swipes.empty());
    EXPECT_EQ(ends, 4);
}

TEST_F(GestureTest, TheLiftFrameCountsInTheSwipeTime) {
    // 10 moves of 1/64 s at 450 degrees per second, measured over the 9 gaps since the oldest
    // point plus the lift frame: 450 * 9 / 10 = 405.
    Turn(450, 10, kDt);
    ASSERT_EQ(swipes.size(), 1u);
    EXPECT_NEAR(swipes[0], (405.f - 180.f) / 540.f, 2e-3f);
}

TEST_F(GestureTest, SlowDragReportsTheAngleAndChangeAboveTheThreshold) {
    g->DragMinThreshold = 5;
    Input::InjectPointerDown(0, At({100, 0}));
    Frame();
    EXPECT_TRUE(g->IsPressed());
    EXPECT_EQ(begins, 1);
    Input::InjectPointerMove(0, At({100, 5}));   // exactly the threshold: not reported
    Frame();
    EXPECT_TRUE(drags.empty());
    Input::InjectPointerMove(0, At({100, 15}));  // counter-clockwise
    Frame();
    ASSERT_EQ(drags.size(), 1u);
    EXPECT_NEAR(drags[0].first, std::atan2(15.f, 100.f) * 180 / kPi - std::atan2(5.f, 100.f) * 180 / kPi, 1e-3f);
    EXPECT_EQ(drags[0].second, (Vector2{0, 10}));
    Input::InjectPointerMove(0, At({100, -15}));  // clockwise
    Frame();
    ASSERT_EQ(drags.size(), 2u);
    EXPECT_LT(drags[1].first, 0.f);
    EXPECT_EQ(drags[1].second, (Vector2{0, -30}));
    Frame();   // standing still: no change, no report
    EXPECT_EQ(drags.size(), 2u);
    EXPECT_EQ(g->GesturePoints().size(), 4u);
}

TEST_F(GestureTest, ATouchOutsideTheZoneBeginsAndEndsButNeverDrags) {
    Input::InjectPointerDown(0, At({600, 0}));   // beyond the ring
    Frame();
    EXPECT_EQ(begins, 1);
    EXPECT_TRUE(g->IsPressed());
    for (float x : {560.f, 300.f, 200.f}) {   // even back inside: the drag was reset
        Input::InjectPointerMove(0, At({x, 0}));
        Frame();
    }
    EXPECT_FALSE(g->IsPressed());
    EXPECT_TRUE(drags.empty());
    Input::InjectPointerUp(0, At({200, 0}));
    Frame();
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(swipes.empty());
}

TEST_F(GestureTest, WorkingZoneShapes) {
    struct Case { Zone zone; float min, max; Vector2 point; bool inside; };
    const Case cases[] = {
        {Zone::Round, 50, 200, {100, 0}, true},
        {Zone::Round, 50, 200, {30, 30}, false},     // inside the inner circle
        {Zone::Round, 50, 200, {150, 150}, false},   // beyond the outer circle
        {Zone::Round, 50, 200, {50, 0}, false},      // bounds are strict
        {Zone::Square, 50, 200, {100, 100}, true},   // a corner square of the band
        {Zone::Square, 50, 200, {100, 0}, false},    // the band's middle part along an axis
        {Zone::Square, 50, 200, {0, 100}, false},
        {Zone::Square, 50, 200, {250, 100}, false},
        {Zone::Square, 50, 200, {-100, -150}, true},
        {Zone::Square, -1, 200, {0, 0}, true},       // below 0 the whole open square counts
        {Zone::Square, -1, 200, {199, -199}, true},
        {Zone::Square, -1, 200, {200, 0}, false},
    };
    for (const Case& c : cases) {
        g->ZoneType = c.zone;
        g->WorkingZoneMin = c.min;
        g->WorkingZoneMax = c.max;
        Input::InjectPointerDown(0, At(c.point));
        Frame();
        Input::InjectPointerMove(0, At({c.point.x + 1, c.point.y}));
        Frame();
        EXPECT_EQ(g->IsPressed(), c.inside) << static_cast<int>(c.zone) << " " << c.point.x << "," << c.point.y;
        Input::InjectPointerUp(0, At(c.point));
        Frame();
    }
}

TEST_F(GestureTest, PinchReportsTheDistanceChangeAndEndsOnlyWhenEveryFingerLifts) {
    std::vector<float> zooms;
    g->SetOnZoom([&](float d) { zooms.push_back(d); });
    g->SetZoomMinThreshold(10);
    Input::InjectPointerDown(0, At({-100, 0}));
    Frame();
    Input::InjectPointerMove(0, At({-90, 0}));
    Frame();
    EXPECT_TRUE(g->IsPressed());
    Input::InjectPointerDown(1, At({100, 0}));
    Frame();
    EXPECT_EQ(g->State(), State::DoingZoom);
    EXPECT_TRUE(zooms.empty());   // the second finger's first frame: no movement yet
    Input::InjectPointerMove(0, At({-110, 0}));
    Input::InjectPointerMove(1, At({120, 0}));   // 190 -> 230 apart: spreading
    Frame();
    ASSERT_EQ(zooms.size(), 1u);
    EXPECT_FLOAT_EQ(zooms[0], -40.f);
    Input::InjectPointerMove(1, At({115, 0}));   // 5 closer: below the threshold
    Frame();
    EXPECT_EQ(zooms.size(), 1u);
    EXPECT_EQ(g->State(), State::DoingZoom);
    Input::InjectPointerMove(1, At({100, 0}));   // 15 closer
    Frame();
    ASSERT_EQ(zooms.size(), 2u);
    EXPECT_FLOAT_EQ(zooms[1], 15.f);
    Input::InjectPointerDown(2, At({0, 200}));   // a third finger ends the pinch
    Frame();
    EXPECT_EQ(g->State(), State::CleaningZoom);
    Input::InjectPointerUp(1, At({100, 0}));
    Input::InjectPointerUp(2, At({0, 200}));
    Frame();
    Frame();
    EXPECT_EQ(g->State(), State::CleaningZoom);   // a finger is still down
    Input::InjectPointerMove(0, At({-150, 0}));
    Frame();
    EXPECT_EQ(zooms.size(), 2u);
    Input::InjectPointerUp(0, At({-150, 0}));
    Frame();
    Frame();
    EXPECT_EQ(g->State(), State::Other);
    // The interrupted drag ended without touch-end or swipe, and the recogniser was reset.
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(swipes.empty());
    EXPECT_FALSE(g->IsPressed());
    EXPECT_EQ(g->CurrentPosition(), (Vector2{0, 0}));
}

TEST_F(GestureTest, WithoutAZoomCallbackTwoFingersAreAPlainDrag) {
    Input::InjectPointerDown(0, At({100, 0}));
    Frame();
    Input::InjectPointerDown(1, At({-100, 0}));
    Frame();
    Input::InjectPointerMove(0, At({100, 20}));
    Input::InjectPointerMove(1, At({-100, -50}));
    Frame();
    EXPECT_EQ(g->State(), State::Other);
    ASSERT_EQ(drags.size(), 1u);
    EXPECT_EQ(drags[0].second, (Vector2{0, 20}));   // the first finger drives it
    Input::InjectPointerUp(0, At({100, 20}));
    Frame();
    EXPECT_EQ(ends, 1);
}

TEST_F(GestureTest, ResetClearsTheDragWithoutCallbacks) {
    Input::InjectPointerDown(0, At({100, 0}));
    Frame();
    Input::InjectPointerMove(0, At({100, 30}));
    Frame();
    ASSERT_FALSE(g->GesturePoints().empty());
    g->Reset();
    EXPECT_FALSE(g->IsPressed());
    EXPECT_TRUE(g->GesturePoints().empty());
    EXPECT_EQ(g->CurrentPosition(), (Vector2{0, 0}));
    EXPECT_EQ(g->LastPosition(), (Vector2{0, 0}));
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 0);
}

TEST_F(GestureTest, PositionsAreTheMainCamerasWorldPointsRelativeToTheObject) {
    // A camera at the origin showing 96 units above the centre: 0.1 unit per pixel.
    auto* camera = Engine::Current().FindFirst<engine::Camera>();
    camera->orthographicSize = 96;
    camera->GetObject().GetComponent<engine::WorldTransform>()->position = {0, 0};
    g->GetObject().GetComponent<engine::WorldTransform>()->position = {3, -2};
    Input::InjectPointerDown(0, {640, 1000});   // 100 px right, 40 px up of the centre: (10, 4)
    Frame();
    EXPECT_NEAR(g->CurrentPosition().x, 7.f, 1e-4f);
    EXPECT_NEAR(g->CurrentPosition().y, 6.f, 1e-4f);
    EXPECT_EQ(g->LastPosition(), g->CurrentPosition());
    EXPECT_EQ(camera->WorldToScreenPoint(camera->ScreenToWorldPoint({640, 1000})).x, 640.f);
}
