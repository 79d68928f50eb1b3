// engine/ui/Events.h
//
// Listener lists for UI callbacks, and the pointer events the event system delivers. A
// component receives a kind of pointer event by deriving from its handler interface; the
// event goes to the first element, from the one hit up through its parents, that handles it.
#pragma once

#include <functional>
#include <vector>

#include "engine/base/Color.h"

namespace engine {

// Handlers run in the order they were added. Invoke works on a copy of the list, so a
// handler may add or remove listeners (they take effect from the next call).
template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    void AddListener(Handler handler) { handlers_.push_back(std::move(handler)); }
    void RemoveAllListeners() { handlers_.clear(); }
    size_t ListenerCount() const { return handlers_.size(); }
    void Invoke(Args... args) const {
        const std::vector<Handler> copy = handlers_;
        for (const Handler& h : copy)
            if (h) h(args...);
    }

private:
    std::vector<Handler> handlers_;
};

struct PointerEventData {
    int pointerId = 0;
    Vector2 position{};          // screen pixels, y up
    Vector2 delta{};             // movement since the pointer's previous event
    Vector2 pressPosition{};     // where the pointer went down
    bool dragging = false;
    float scrollNotches = 0;     // a wheel turn: positive away from the user (towards the top)
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};

// Sent to the element that received the pointer's down, when it goes up (or when a drag
// takes the pointer over).
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};

// Sent while a pointer is down, when it comes over an element and when it leaves (or lifts).
class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& e) = 0;
};

class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& e) = 0;
};

// A press and release on the same element without a drag in between.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};

// A press that moves further than the event system's drag threshold becomes a drag of the
// first element (from the pressed one upwards) that handles drags; it then clicks nothing.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData& e) = 0;
    virtual void OnEndDrag(const PointerEventData&) {}
};

// A wheel turn with the pointer over the element; it goes to the first element, from the one
// hit up through its parents, that handles it (the innermost scroll view), and no further.
class ScrollHandler {
public:
    virtual ~ScrollHandler() = default;
    virtual void OnScroll(const PointerEventData& e) = 0;
};

} // namespace engine
