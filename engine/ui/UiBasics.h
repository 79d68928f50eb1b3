// engine/ui/UiBasics.h
//
// The data side of the UI elements the framework core touches: rectangles with anchors,
// canvases, images and the event system's drag threshold.
#pragma once

#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Object.h"

namespace engine {

struct Sprite;

// Placement of an element inside its parent's rectangle: anchors are fractions of the
// parent (0,0 bottom left .. 1,1 top right); sizeDelta is the size beyond the anchors' span.
class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};
    Vector2 scale{1, 1};
    float rotation = 0;   // degrees about z
};

// The root of a UI tree, laid out at a reference resolution scaled to the screen.
class Canvas : public Component {
public:
    Vector2 referenceResolution{1080, 1920};
};

class Image : public Component {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
};

// Routes pointer input to the UI. A press that moves further than dragThreshold pixels
// becomes a drag and no longer clicks.
class EventSystem : public Component {
public:
    int dragThreshold = 10;
};

} // namespace engine
