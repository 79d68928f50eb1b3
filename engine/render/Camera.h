// engine/render/Camera.h
//
// World placement for objects that are not UI elements, and the orthographic camera that
// maps screen pixels to that world. World units are the camera's: it shows orthographicSize
// units from the centre of the screen to its top edge, y up, centred on its object's place.
#pragma once

#include "engine/base/Color.h"
#include "engine/core/Object.h"

namespace engine {

// Where an object stands in the world (x and y; the camera looks along depth).
class WorldTransform : public Component {
public:
    Vector2 position{};
};

// The place of an object: its WorldTransform's position, or the origin when it has none.
Vector2 WorldPositionOf(const Object& object);

class Camera : public Component {
public:
    float orthographicSize = 5.f;   // world units from the screen's centre to its top edge

    // The first active, enabled camera of the engine, or none.
    static Camera* Main();

    // The world point seen at a screen point (pixels, origin bottom left, y up). For an
    // orthographic camera every depth gives the same x and y.
    Vector2 ScreenToWorldPoint(Vector2 screen) const;
    Vector2 WorldToScreenPoint(Vector2 world) const;
    // World units per screen pixel; 0 for a screen without height or a size that is not positive.
    float UnitsPerPixel() const;
};

} // namespace engine
