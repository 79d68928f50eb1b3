#include "engine/platform/Screen.h"

#include <algorithm>
#include <optional>

#include "engine/core/Engine.h"

namespace engine {

namespace {
struct ScreenState {
    bool init = false;
    int width = 0, height = 0;
    float dpi = 0;
    std::optional<Rect> safeArea;
};

ScreenState& State() {
    auto& s = Engine::Current().Service<ScreenState>();
    if (!s.init) {
        const auto& c = Engine::Current().Config();
        s.init = true;
        s.width = std::max(0, c.screenWidth);
        s.height = std::max(0, c.screenHeight);
        s.dpi = c.dpi;
    }
    return s;
}
} // namespace

int Screen::Width() { return State().width; }
int Screen::Height() { return State().height; }
float Screen::Dpi() { return State().dpi; }

Rect Screen::SafeArea() {
    auto& s = State();
    return s.safeArea ? *s.safeArea : Rect{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
}

void Screen::SetSize(int width, int height) {
    auto& s = State();
    s.width = std::max(0, width);
    s.height = std::max(0, height);
}

void Screen::SetDpi(float dpi) { State().dpi = dpi; }
void Screen::SetSafeArea(Rect area) { State().safeArea = area; }

} // namespace engine
