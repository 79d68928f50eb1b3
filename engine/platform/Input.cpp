#include "engine/platform/Input.h"

#include "engine/core/Engine.h"

namespace engine {

namespace {
struct InputState {
    bool hooked = false;
    bool pendingBackUp = false;
    bool backUp = false;
};

InputState& State() {
    Engine& e = Engine::Current();
    auto& s = e.Service<InputState>();
    if (!s.hooked) {
        s.hooked = true;
        e.AddPhaseHook(Phase::Input, [&s] {
            s.backUp = s.pendingBackUp;
            s.pendingBackUp = false;
        });
    }
    return s;
}
} // namespace

bool Input::GetKeyUp(Key key) { return key == Key::Back && State().backUp; }
void Input::InjectKeyUp(Key key) {
    if (key == Key::Back) State().pendingBackUp = true;
}

} // namespace engine
