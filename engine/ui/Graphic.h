// engine/ui/Graphic.h
//
// What a UI element draws: a Graphic has a colour and can be the target of pointer hits.
// A disabled graphic is neither drawn nor hit; its element's children still are.
#pragma once

#include <memory>

#include "engine/base/Color.h"
#include "engine/core/Object.h"

namespace engine {

struct Sprite;

// Nine placements in a rectangle, shared by text and layout containers.
enum class Alignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};
// 0 left, 0.5 centre, 1 right; and 0 upper, 0.5 middle, 1 lower.
inline float HorizontalFraction(Alignment a) { return static_cast<float>(static_cast<int>(a) % 3) / 2.f; }
inline float VerticalFraction(Alignment a) { return static_cast<float>(static_cast<int>(a) / 3) / 2.f; }

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;   // takes pointer hits (also when fully transparent)
};

// A sprite, or a plain rectangle of its colour when it has none; the sprite is tinted by the
// colour. Sliced draws the sprite's border unscaled at the corners and stretches the rest.
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced };

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    bool preserveAspect = false;   // Simple: fit the sprite's proportions inside the rectangle, centred
};

} // namespace engine
