// engine/ui/RectTransform.h
//
// Placement of a UI element inside its parent's rectangle. Units are canvas units (the
// canvas's reference resolution); y points up. The layout pass, run every frame before
// input and drawing (and on ForceLayout), turns the fields into a rectangle and a transform
// to screen pixels; the read-outs below give the result of the last pass.
#pragma once

#include <array>

#include "engine/base/Color.h"
#include "engine/core/Object.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Geometry.h"

namespace engine {

class RectTransform : public Component {
public:
    // Anchors are fractions of the parent's rectangle (0,0 bottom left .. 1,1 top right).
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    // The point the element is placed, scaled and rotated about, as a fraction of its own size.
    Vector2 pivot{0.5f, 0.5f};
    // The pivot's offset from the anchors' reference point (the anchors' span at the pivot).
    Vector2 anchoredPosition{0, 0};
    // The size beyond the anchors' span: the full size when both anchors coincide.
    Vector2 sizeDelta{100, 100};
    Vector2 scale{1, 1};
    float rotation = 0;   // degrees about z, counter-clockwise on the screen

    // Edges relative to their anchors: offsetMin is the lower-left corner's, offsetMax the
    // upper-right's. Setting one keeps the other edge in place.
    Vector2 OffsetMin() const;
    Vector2 OffsetMax() const;
    void SetOffsetMin(Vector2 offset);
    void SetOffsetMax(Vector2 offset);
    // Anchors at the parent's corners with the given insets from its edges.
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    // Results of the last layout pass. An element that was not laid out (not under an
    // active canvas) reads as a zero rectangle.
    Rect LocalRect() const { return rect_; }            // own units, origin at the pivot
    Vector2 Size() const { return {rect_.width, rect_.height}; }
    const Affine2& LocalToScreen() const { return toScreen_; }
    std::array<Vector2, 4> ScreenCorners() const { return Corners(toScreen_, rect_); }
    Rect ScreenRect() const { return Bounds(ScreenCorners()); }   // axis-aligned, screen pixels
    Vector2 ScreenCenter() const;
    bool ContainsScreenPoint(Vector2 point) const;
    // Screen pixels per canvas unit of the canvas this element was laid out in.
    float PixelScale() const { return pixelScale_; }

    // Places this element in a parent rectangle (parent's own units) with the parent's transform.
    void Place(const Rect& parentRect, const Affine2& parentToScreen, float pixelScale);
    // Places it with a rectangle and transform given outright (canvas roots).
    void PlaceAt(const Rect& rect, const Affine2& toScreen, float pixelScale);

private:
    Rect rect_{};
    Affine2 toScreen_{0, 0, 0, 0, 0, 0};
    float pixelScale_ = 1.f;
};

} // namespace engine
