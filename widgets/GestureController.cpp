#include "widgets/GestureController.h"

#include <algorithm>
#include <cmath>

#include "core/KelvaneTools.h"
#include "engine/base/Time.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"

namespace {
constexpr double kKeptSeconds = 0.2;

float Length(engine::Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
engine::Vector2 Minus(engine::Vector2 a, engine::Vector2 b) { return {a.x - b.x, a.y - b.y}; }
} // namespace

void GestureController::Start() {
    Reset();
    state = GestureState::Other;
}

void GestureController::Update() {
    switch (state) {
    case GestureState::Other:
        if (CheckZoom()) state = GestureState::DoingZoom;
        else CheckDragAndSwipe();
        break;
    case GestureState::DoingZoom:
        if (!CheckZoom()) state = GestureState::CleaningZoom;
        break;
    case GestureState::CleaningZoom:
        if (engine::Input::TouchCount() == 0) {
            state = GestureState::Other;
            Reset();
        }
        break;
    }
}

void GestureController::Reset() {
    lastPosition = {};
    currentPosition = {};
    isPressed = false;
    gesturePoints.clear();
}

bool GestureController::IsCurrentPositionInDragZone() const {
    const float x = currentPosition.x, y = currentPosition.y;
    const float min = WorkingZoneMin, max = WorkingZoneMax;
    switch (ZoneType) {
    case WorkingZoneType::Round: {
        const float d = Length(currentPosition);
        return min < d && d < max;
    }
    case WorkingZoneType::Square:
        return min < std::fabs(x) && std::fabs(x) < max && min < std::fabs(y) && std::fabs(y) < max;
    }
    return false;
}

bool GestureController::CheckZoom() {
    if (!onZoom || engine::Input::TouchCount() != 2) return false;
    const engine::Touch t0 = engine::Input::GetTouch(0), t1 = engine::Input::GetTouch(1);
    const engine::Vector2 before0 = Minus(t0.position, t0.deltaPosition), before1 = Minus(t1.position, t1.deltaPosition);
    const float previous = Length(Minus(before0, before1));
    const float current = Length(Minus(t0.position, t1.position));
    if (std::fabs(previous - current) >= zoomMinThreshold) onZoom(previous - current);
    return true;
}

void GestureController::CheckDragAndSwipe() {
    if (HasFingerTouchBegan()) {
        if (onTouchBegin) onTouchBegin();
        isPressed = true;
        lastPosition = currentPosition = GetCurrentPointerPosition();
    } else if (HasFingerTouchEnded()) {
        isPressed = false;
        if (onTouchEnd) onTouchEnd();
        float strength = 0;
        if (CheckFastSwipe(strength)) {
            Reset();
            onFastSwipe(strength);
        }
    } else if (isPressed) {
        if (!IsCurrentPositionInDragZone()) {
            Reset();
            return;
        }
        lastPosition = currentPosition;
        currentPosition = GetCurrentPointerPosition();
        AddDragPoint(currentPosition);
        const float angle = KelvaneTools::SignedAngle(lastPosition, currentPosition);
        const engine::Vector2 change = Minus(currentPosition, lastPosition);
        if (onSlowDrag && Length(change) > DragMinThreshold) onSlowDrag(angle, change);
    }
}

bool GestureController::CheckFastSwipe(float& strength) {
    if (gesturePoints.size() <= 2 || !onFastSwipe) return false;
    const DragPoint oldest = gesturePoints.front();
    gesturePoints.pop_front();
    const double elapsed = engine::Time::RealtimeSinceStartup() - oldest.first;
    // No time has passed since the oldest point (a paused clock): no speed can be measured.
    if (!(elapsed > 0.0)) return false;
    const float speed = static_cast<float>(KelvaneTools::SignedAngle(oldest.second, currentPosition) / elapsed);
    if (!(std::fabs(speed) >= MinSpeedToSpin)) return false;
    strength = (std::min(std::fabs(speed), MaxSpeedToSpin) - MinSpeedToSpin) / 540.f;
    if (speed < 0) strength = -strength;
    return true;
}

bool GestureController::HasFingerTouchBegan() const {
    return engine::Input::TouchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Began;
}

bool GestureController::HasFingerTouchEnded() const {
    // Only a lifted finger ends a touch; one the system cancels does not.
    return engine::Input::TouchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Ended;
}

engine::Vector2 GestureController::GetCurrentPointerPosition() const {
    const engine::Vector2 object = engine::WorldPositionOf(GetObject());
    if (engine::Input::TouchCount() == 0) return {-object.x, -object.y};
    const engine::Vector2 screen = engine::Input::GetTouch(0).position;
    const engine::Camera* camera = engine::Camera::Main();
    const engine::Vector2 world = camera ? camera->ScreenToWorldPoint(screen) : screen;
    return Minus(world, object);
}

void GestureController::AddDragPoint(engine::Vector2 position) {
    const double now = engine::Time::RealtimeSinceStartup();
    gesturePoints.emplace_back(now, position);
    while (!gesturePoints.empty() && gesturePoints.front().first < now - kKeptSeconds) gesturePoints.pop_front();
}
