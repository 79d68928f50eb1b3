// widgets/GestureController.h
//
// Turns the touches of a touch screen into events for an object that the user turns around
// its centre with one finger and flicks to spin: touch begun and ended, a two-finger pinch
// (zoom), a slow drag around the object's position and a fast swipe when the finger lifts.
// A working zone (a square band or a ring around the object) limits where a drag counts.
//
// Positions are the first touch's screen point seen by the main camera, minus the object's
// world position (engine::WorldTransform; the origin when the object has none). Without a
// camera, screen pixels are taken as world units.
#pragma once

#include <deque>
#include <functional>
#include <utility>

#include "engine/base/Color.h"
#include "engine/core/Object.h"

class GestureController : public engine::Component {
public:
    enum class GestureState { DoingZoom = 0, CleaningZoom = 1, Other = 2 };
    enum class WorkingZoneType { Square = 0, Round = 1 };

    static constexpr float MinSpeedToSpin = 180.0f;   // degrees per second
    static constexpr float MaxSpeedToSpin = 720.0f;

    using DragPoint = std::pair<double, engine::Vector2>;   // real time (s), position

    // World units, relative to the object.
    float WorkingZoneMin = 0;
    float WorkingZoneMax = 0;
    WorkingZoneType ZoneType = WorkingZoneType::Square;
    float DragMinThreshold = 0;   // a longer position change is a slow drag step

    bool IsPressed() const { return isPressed; }
    void SetIsPressed(bool pressed) { isPressed = pressed; }
    const std::function<void()>& OnTouchBegin() const { return onTouchBegin; }
    void SetOnTouchBegin(std::function<void()> callback) { onTouchBegin = std::move(callback); }
    const std::function<void()>& OnTouchEnd() const { return onTouchEnd; }
    void SetOnTouchEnd(std::function<void()> callback) { onTouchEnd = std::move(callback); }
    // Called with the signed strength, -1..1, when the finger lifts after a fast turn.
    const std::function<void(float)>& OnFastSwipe() const { return onFastSwipe; }
    void SetOnFastSwipe(std::function<void(float)> callback) { onFastSwipe = std::move(callback); }
    // Called with the signed angle swept (degrees, counter-clockwise positive) and the
    // position change of the step.
    const std::function<void(float, engine::Vector2)>& OnSlowDrag() const { return onSlowDrag; }
    void SetOnSlowDrag(std::function<void(float, engine::Vector2)> callback) { onSlowDrag = std::move(callback); }
    // Called with the previous minus the current finger distance (screen pixels).
    const std::function<void(float)>& OnZoom() const { return onZoom; }
    void SetOnZoom(std::function<void(float)> callback) { onZoom = std::move(callback); }
    std::deque<DragPoint>& GesturePoints() { return gesturePoints; }
    const std::deque<DragPoint>& GesturePoints() const { return gesturePoints; }
    void SetGesturePoints(std::deque<DragPoint> points) { gesturePoints = std::move(points); }
    float ZoomMinThreshold() const { return zoomMinThreshold; }
    void SetZoomMinThreshold(float threshold) { zoomMinThreshold = threshold; }

    GestureState State() const { return state; }
    engine::Vector2 LastPosition() const { return lastPosition; }
    engine::Vector2 CurrentPosition() const { return currentPosition; }

    // Ends any drag: positions to zero, not pressed, no drag points. Calls nothing.
    void Reset();
    // Round: min < |p| < max. Square: min < |x| < max and min < |y| < max (all strict).
    bool IsCurrentPositionInDragZone() const;

protected:
    void Start() override;
    void Update() override;

private:
    bool CheckZoom();
    void CheckDragAndSwipe();
    bool CheckFastSwipe(float& strength);
    bool HasFingerTouchBegan() const;
    bool HasFingerTouchEnded() const;
    engine::Vector2 GetCurrentPointerPosition() const;
    void AddDragPoint(engine::Vector2 position);

    GestureState state = GestureState::DoingZoom;
    bool isPressed = false;
    engine::Vector2 lastPosition{};
    engine::Vector2 currentPosition{};
    std::function<void()> onTouchBegin;
    std::function<void()> onTouchEnd;
    std::deque<DragPoint> gesturePoints;
    std::function<void(float)> onFastSwipe;
    std::function<void(float, engine::Vector2)> onSlowDrag;
    std::function<void(float)> onZoom;
    float zoomMinThreshold = 0;
};
