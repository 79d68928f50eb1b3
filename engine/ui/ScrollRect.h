// engine/ui/ScrollRect.h
//
// A vertical scroll view: the content slides inside the viewport. The layout pass pins the
// content's top edge to the viewport's top and drives its anchored y by the scroll offset,
// so the content's own height (fixed, or fitted by its layout container) sets the range.
// Drags move the content with the finger; a wheel turn over the view moves it by wheelStep a
// notch. Neither moves it past its ends.
#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Events.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class ScrollRect : public Component, public DragHandler, public ScrollHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;       // not set: the scroll view's own rectangle
    bool inertia = true;
    float decelerationRate = 0.135f;   // the share of the speed left after one second
    // Canvas units a wheel notch moves the content: about three lines of 44-unit type at the
    // 1080 x 1920 reference resolution (so it scales with the canvas, as the text does).
    float wheelStep = 180;
    // Active while the content reaches below the viewport's bottom edge, inactive at the bottom
    // end and while the content fits: a hint that there is more (a fade over the last line).
    // An element over the viewport, not in the content; the layout pass before each drawing
    // shows or hides it, and places it when it shows it.
    Ref<Object> moreBelowHint;
    Event<float> onValueChanged;       // the normalised position, after drags, inertia and wheels

    // 1 is the top of the content and 0 its bottom; content no taller than the viewport reads
    // as 1. A position set before the content has been laid out (at a scene's start) is kept
    // and applied at the next layout pass.
    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float position);
    float Velocity() const { return velocity_; }
    void StopMovement() { velocity_ = 0; }
    // Content lies below the viewport's bottom edge (its height as of the last layout pass).
    bool MoreBelow() const;
    // A position was set that the next layout pass applies.
    bool PositionPending() const { return pending_ >= 0; }

    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    void OnScroll(const PointerEventData& e) override;

    // The layout pass's step: clamps the offset to the content and positions the content.
    void ApplyLayout(float contentHeight, float viewportHeight);
    RectTransform* Viewport() const;

protected:
    void Update() override;

private:
    float MaxOffset() const { return contentHeight_ > viewportHeight_ ? contentHeight_ - viewportHeight_ : 0.f; }
    void MoveBy(float units);
    void ShowHint();

    float offset_ = 0;                 // how far the content is moved up, canvas units
    float pending_ = -1;               // a normalised position waiting for the layout pass
    bool laidOut_ = false;
    float contentHeight_ = 0, viewportHeight_ = 0;
    float velocity_ = 0;               // canvas units per second, upwards
    float dragMoved_ = 0;              // moved by the drag in this frame
    bool dragging_ = false;
};

} // namespace engine
