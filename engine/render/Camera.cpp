#include "engine/render/Camera.h"

#include "engine/core/Engine.h"
#include "engine/platform/Screen.h"

namespace engine {

Vector2 WorldPositionOf(const Object& object) {
    if (const auto* t = object.GetComponent<WorldTransform>()) return t->position;
    return {};
}

Camera* Camera::Main() {
    for (Camera* c : Engine::Current().FindAll<Camera>())
        if (c->enabled) return c;
    return nullptr;
}

float Camera::UnitsPerPixel() const {
    const int h = Screen::Height();
    if (h <= 0 || !(orthographicSize > 0.f)) return 0.f;
    return 2.f * orthographicSize / static_cast<float>(h);
}

Vector2 Camera::ScreenToWorldPoint(Vector2 screen) const {
    const float k = UnitsPerPixel();
    const Vector2 centre = WorldPositionOf(GetObject());
    return {centre.x + (screen.x - Screen::Width() * 0.5f) * k, centre.y + (screen.y - Screen::Height() * 0.5f) * k};
}

Vector2 Camera::WorldToScreenPoint(Vector2 world) const {
    const float k = UnitsPerPixel();
    if (k == 0.f) return {Screen::Width() * 0.5f, Screen::Height() * 0.5f};
    const Vector2 centre = WorldPositionOf(GetObject());
    return {(world.x - centre.x) / k + Screen::Width() * 0.5f, (world.y - centre.y) / k + Screen::Height() * 0.5f};
}

} // namespace engine
