// engine/ui/Canvas.h
//
// The root of a UI tree and the components that act on a whole subtree.
#pragma once

#include "engine/base/Color.h"
#include "engine/core/Object.h"

namespace engine {

// A root canvas is laid out at its reference resolution and scaled to fit the screen,
// centred, with bars on the sides that do not fill (letterboxed). A canvas below another
// canvas is an ordinary element of its parent's tree.
class Canvas : public Component {
public:
    Vector2 referenceResolution{1080, 1920};
    int sortingOrder = 0;            // higher orders draw over lower ones and are hit first

    // Screen pixels per canvas unit for the current screen size.
    float ScaleFactor() const;

protected:
    void Awake() override;
};

// Multiplies the alpha of everything drawn in its subtree; blocksRaycasts false lets
// pointer events pass through the subtree.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool blocksRaycasts = true;
};

// Clips the drawing and the pointer hits of its element's children to the element's rectangle
// (its axis-aligned bounds on the screen).
class RectMask : public Component {};

} // namespace engine
