// engine/ui/PointerTools.h
//
// Pointer gestures for tests and scripted tours; what they inject is routed at the next
// frame's input phase, exactly as the window backend's mouse would be.
#pragma once

#include "engine/core/Object.h"
#include "engine/platform/Input.h"

namespace engine {

// A tap (down, then up) at the centre of the element's rectangle, laid out now. False, with
// nothing injected, when the element has no rectangle or is not active.
bool InjectTap(const Object& element, int pointerId = 0);
// A press at `from`, `steps` equal moves and a release at `to`, in screen pixels.
void InjectDrag(Vector2 from, Vector2 to, int steps = 4, int pointerId = 0);

} // namespace engine
