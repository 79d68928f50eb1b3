#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Time.h"
#include "engine/core/Engine.h"

namespace engine {

float ScrollRect::VerticalNormalizedPosition() const {
    if (pending_ >= 0) return pending_;
    if (!laidOut_) return 1.f;
    const float max = MaxOffset();
    return max > 0 ? 1.f - offset_ / max : 1.f;
}

void ScrollRect::SetVerticalNormalizedPosition(float position) {
    if (!std::isfinite(position)) return;
    position = std::clamp(position, 0.f, 1.f);
    velocity_ = 0;
    // Applied by the next layout pass, against the content as it is then.
    pending_ = position;
}

bool ScrollRect::MoreBelow() const {
    // Half a canvas unit is less than a pixel on any phone: that close counts as the end.
    return laidOut_ && pending_ < 0 && MaxOffset() - offset_ > 0.5f;
}

void ScrollRect::ShowHint() {
    if (Object* hint = moreBelowHint.Get()) {
        const bool show = MoreBelow();
        if (hint->ActiveSelf() != show) hint->SetActive(show);
    }
}

RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

void ScrollRect::ApplyLayout(float contentHeight, float viewportHeight) {
    contentHeight_ = contentHeight;
    viewportHeight_ = viewportHeight;
    laidOut_ = true;
    if (pending_ >= 0) {
        offset_ = (1.f - pending_) * MaxOffset();
        pending_ = -1;
    }
    offset_ = std::clamp(offset_, 0.f, MaxOffset());
    if (RectTransform* c = content.Get()) {
        c->anchorMin.y = c->anchorMax.y = 1;
        c->pivot.y = 1;
        c->anchoredPosition.y = offset_;
    }
    ShowHint();
}

static float PixelsToUnits(const RectTransform* rt, float pixels) {
    const float s = rt ? rt->PixelScale() : 1.f;
    return s > 0 ? pixels / s : pixels;
}

void ScrollRect::MoveBy(float units) {
    offset_ = std::clamp(offset_ + units, 0.f, MaxOffset());
    if (RectTransform* c = content.Get()) c->anchoredPosition.y = offset_;
}

void ScrollRect::OnBeginDrag(const PointerEventData&) {
    dragging_ = true;
    velocity_ = 0;
    dragMoved_ = 0;
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    if (pending_ >= 0) return;   // nothing to scroll before the first layout
    const float before = offset_;
    MoveBy(PixelsToUnits(Viewport(), e.delta.y));
    dragMoved_ += offset_ - before;
    if (offset_ != before) onValueChanged.Invoke(VerticalNormalizedPosition());
}

void ScrollRect::OnEndDrag(const PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(const PointerEventData& e) {
    if (pending_ >= 0 || !laidOut_) return;   // nothing to scroll before the first layout
    velocity_ = 0;                          // the wheel takes over from a glide
    const float before = offset_;
    MoveBy(-e.scrollNotches * wheelStep);   // away from the user: towards the top
    if (offset_ != before) onValueChanged.Invoke(VerticalNormalizedPosition());
}

void ScrollRect::Update() {
    const float dt = Time::DeltaTime();
    if (dragging_) {
        // The release speed follows the recent movement.
        if (dt > 0) velocity_ += (dragMoved_ / dt - velocity_) * std::fmin(1.f, dt * 10.f);
        dragMoved_ = 0;
        return;
    }
    if (!inertia || velocity_ == 0 || dt <= 0) {
        if (!inertia) velocity_ = 0;
        return;
    }
    velocity_ *= std::pow(decelerationRate, dt);
    if (std::fabs(velocity_) < 1.f) {
        velocity_ = 0;
        return;
    }
    const float before = offset_;
    MoveBy(velocity_ * dt);
    if (offset_ == before) velocity_ = 0;   // at an end
    else onValueChanged.Invoke(VerticalNormalizedPosition());
    if (velocity_ != 0) Engine::Current().RequestFrame();   // still gliding
}

} // namespace engine
