#include "engine/platform/Input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace engine {

namespace {
struct InputState {
    bool hooked = false;
    bool pendingBackUp = false;
    bool backUp = false;
    std::vector<PointerEvent> pendingPointers;
    std::vector<PointerEvent> framePointers;
    std::vector<Touch> touches;
    std::vector<PointerEvent> deferredEnds;   // touches that began and ended between two frames
    std::vector<WheelEvent> pendingWheels;
    std::vector<WheelEvent> frameWheels;

    void Latch() {
        backUp = pendingBackUp;
        pendingBackUp = false;
        framePointers.swap(pendingPointers);
        pendingPointers.clear();
        frameWheels.swap(pendingWheels);
        pendingWheels.clear();
        UpdateTouches();
    }

    Touch* Find(int id) {
        for (Touch& t : touches)
            if (t.id == id && t.phase != TouchPhase::Ended) return &t;
        return nullptr;
    }

    void UpdateTouches() {
        touches.erase(std::remove_if(touches.begin(), touches.end(), [](const Touch& t) { return t.phase == TouchPhase::Ended; }),
                      touches.end());
        for (Touch& t : touches) {
            t.phase = TouchPhase::Stationary;
            t.deltaPosition = {};
        }
        std::vector<PointerEvent> events = std::move(deferredEnds);
        deferredEnds.clear();
        events.insert(events.end(), framePointers.begin(), framePointers.end());
        std::vector<std::pair<int, Vector2>> startPositions;
        for (const Touch& t : touches) startPositions.push_back({t.id, t.position});
        for (const PointerEvent& e : events) {
            Touch* t = Find(e.id);
            switch (e.action) {
            case PointerAction::Down:
                if (t) {
                    t->position = e.position;
                } else {
                    touches.push_back({e.id, e.position, {}, TouchPhase::Began});
                    startPositions.push_back({e.id, e.position});
                }
                break;
            case PointerAction::Move:
                if (t) {
                    t->position = e.position;
                    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
                }
                break;
            case PointerAction::Up:
                if (!t) break;
                t->position = e.position;
                if (t->phase == TouchPhase::Began) deferredEnds.push_back(e);
                else t->phase = TouchPhase::Ended;
                break;
            }
        }
        for (Touch& t : touches)
            for (const auto& [id, pos] : startPositions)
                if (id == t.id) t.deltaPosition = {t.position.x - pos.x, t.position.y - pos.y};
    }
};

InputState& State() {
    Engine& e = Engine::Current();
    auto& s = e.Service<InputState>();
    if (!s.hooked) {
        s.hooked = true;
        e.AddPhaseHook(Phase::Input, [&s] { s.Latch(); });
    }
    return s;
}
} // namespace

bool Input::GetKeyUp(Key key) { return key == Key::Back && State().backUp; }
void Input::InjectKeyUp(Key key) {
    if (key == Key::Back) State().pendingBackUp = true;
}

void Input::InjectPointerDown(int id, Vector2 position) { State().pendingPointers.push_back({PointerAction::Down, id, position}); }
void Input::InjectPointerMove(int id, Vector2 position) { State().pendingPointers.push_back({PointerAction::Move, id, position}); }
void Input::InjectPointerUp(int id, Vector2 position) { State().pendingPointers.push_back({PointerAction::Up, id, position}); }
const std::vector<PointerEvent>& Input::PointerEvents() { return State().framePointers; }

void Input::InjectWheel(Vector2 position, float notches) {
    if (std::isfinite(notches) && notches != 0.f) State().pendingWheels.push_back({position, notches});
}
const std::vector<WheelEvent>& Input::WheelEvents() { return State().frameWheels; }

int Input::TouchCount() { return static_cast<int>(State().touches.size()); }

Touch Input::GetTouch(int index) {
    const auto& t = State().touches;
    if (index < 0 || index >= static_cast<int>(t.size())) return {};
    return t[static_cast<size_t>(index)];
}

} // namespace engine
