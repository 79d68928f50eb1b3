// engine/platform/Input.h
#pragma once

namespace engine {

enum class Key { Back };

// Keyboard-like input, read per frame. Key releases injected (by a backend or a test) take
// effect at the next frame's input phase and are visible for that one frame.
class Input {
public:
    static bool GetKeyUp(Key key);
    static void InjectKeyUp(Key key);
};

} // namespace engine
