#include "engine/ui/RectTransform.h"

namespace engine {

Vector2 RectTransform::OffsetMin() const {
    return {anchoredPosition.x - sizeDelta.x * pivot.x, anchoredPosition.y - sizeDelta.y * pivot.y};
}

Vector2 RectTransform::OffsetMax() const {
    return {anchoredPosition.x + sizeDelta.x * (1 - pivot.x), anchoredPosition.y + sizeDelta.y * (1 - pivot.y)};
}

void RectTransform::SetOffsetMin(Vector2 offset) {
    const Vector2 max = OffsetMax();
    sizeDelta = {max.x - offset.x, max.y - offset.y};
    anchoredPosition = {offset.x + sizeDelta.x * pivot.x, offset.y + sizeDelta.y * pivot.y};
}

void RectTransform::SetOffsetMax(Vector2 offset) {
    const Vector2 min = OffsetMin();
    sizeDelta = {offset.x - min.x, offset.y - min.y};
    anchoredPosition = {min.x + sizeDelta.x * pivot.x, min.y + sizeDelta.y * pivot.y};
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    SetOffsetMin({left, bottom});
    SetOffsetMax({-right, -top});
}

Vector2 RectTransform::ScreenCenter() const {
    return toScreen_.Apply({rect_.x + rect_.width / 2, rect_.y + rect_.height / 2});
}

bool RectTransform::ContainsScreenPoint(Vector2 point) const {
    if (toScreen_.Determinant() == 0.f) return false;
    return Contains(rect_, toScreen_.Inverse().Apply(point));
}

void RectTransform::Place(const Rect& parent, const Affine2& parentToScreen, float pixelScale) {
    const Vector2 aMin{parent.x + parent.width * anchorMin.x, parent.y + parent.height * anchorMin.y};
    const Vector2 aMax{parent.x + parent.width * anchorMax.x, parent.y + parent.height * anchorMax.y};
    const float w = aMax.x - aMin.x + sizeDelta.x;
    const float h = aMax.y - aMin.y + sizeDelta.y;
    const Vector2 pivotAt{aMin.x + (aMax.x - aMin.x) * pivot.x + anchoredPosition.x,
                          aMin.y + (aMax.y - aMin.y) * pivot.y + anchoredPosition.y};
    const Rect local{-pivot.x * w, -pivot.y * h, w, h};
    PlaceAt(local, parentToScreen * Affine2::Translate(pivotAt) * Affine2::Rotate(rotation) * Affine2::Scale(scale),
            pixelScale);
}

void RectTransform::PlaceAt(const Rect& rect, const Affine2& toScreen, float pixelScale) {
    rect_ = rect;
    toScreen_ = toScreen;
    pixelScale_ = pixelScale;
}

} // namespace engine
