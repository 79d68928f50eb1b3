// engine/ui/EventSystem.h
#pragma once

#include <map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/platform/Input.h"
#include "engine/ui/Events.h"

namespace engine {

// Routes the frame's pointer events to the UI, in the input phase, after a layout pass: down,
// up, enter, exit, clicks and drags go to the elements under the pointer (the topmost active,
// enabled graphic that takes hits, then up through its parents). A press that moves further
// than dragThreshold pixels becomes a drag, when something handles drags, and no longer
// clicks. A wheel turn goes to the first element, from the one under the pointer up through
// its parents, that handles scrolling (the innermost scroll view there); over anything else it
// does nothing. The first active event system does the routing.
class EventSystem : public Component {
public:
    int dragThreshold = 10;

    // The element that a pointer at this screen point would hit, or none.
    static Object* Raycast(Vector2 screenPoint);
    // Handles one pointer event at once (the frame's input phase calls this for each event).
    void Process(const PointerEvent& event);
    // Handles one wheel turn at once (after the frame's pointer events).
    void Process(const WheelEvent& event);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Pointer {
        Vector2 position{}, pressPosition{};
        Ref<Object> press, click, drag;        // the handlers found at the press
        bool eligibleForClick = false;
        bool dragging = false;
        std::vector<Ref<Object>> hovered;      // the hit element and its parents
    };
    void UpdateHover(Pointer& p, Object* hit, const PointerEventData& data);
    void Release(int id, Pointer& p, Vector2 position);
    PointerEventData Data(int id, const Pointer& p, Vector2 delta) const;
    std::map<int, Pointer> pointers_;
};

} // namespace engine
