// engine/platform/Input.h
#pragma once

#include <vector>

#include "engine/base/Color.h"

namespace engine {

enum class Key { Back };

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int id = 0;
    Vector2 position{};          // screen pixels, origin bottom left, y up
    Vector2 deltaPosition{};     // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

enum class PointerAction { Down, Move, Up };

struct PointerEvent {
    PointerAction action = PointerAction::Down;
    int id = 0;
    Vector2 position{};
};

// A turn of a mouse wheel (or a two-finger swipe on a touchpad) while the pointer is at a point.
struct WheelEvent {
    Vector2 position{};          // screen pixels, origin bottom left, y up
    float notches = 0;           // positive away from the user (towards the top), may be fractional
};

// Keyboard-like input and touches, read per frame. Everything injected (by a backend or a
// test) takes effect at the next frame's input phase; a key release is visible for that one
// frame. The window backend's mouse is touch 0; its wheel gives wheel events, which are not
// touches.
class Input {
public:
    static bool GetKeyUp(Key key);
    static void InjectKeyUp(Key key);

    // Pointer events in screen pixels (origin bottom left, y up), kept in injection order.
    static void InjectPointerDown(int id, Vector2 position);
    static void InjectPointerMove(int id, Vector2 position);
    static void InjectPointerUp(int id, Vector2 position);
    // This frame's pointer events, in order (the UI's event system reads them).
    static const std::vector<PointerEvent>& PointerEvents();

    // A vertical wheel turn at a screen point; the UI scrolls what is under it.
    static void InjectWheel(Vector2 position, float notches);
    // This frame's wheel events, in order.
    static const std::vector<WheelEvent>& WheelEvents();

    // The touches of this frame, in the order they began. An ended touch is listed, as Ended,
    // in the frame it ends; one that begins and ends between two frames is listed as Began in
    // one frame and as Ended in the next.
    static int TouchCount();
    static Touch GetTouch(int index);   // out of range: a default touch
};

} // namespace engine
