#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/backends/WindowBackend.h"
#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/ui/UiBasics.h"
#include "support/DummyWindowTest.h"
#include "ui/UiTree.h"

using namespace engine;

namespace {
// Runs one step a frame of the window's loop, then asks it to end.
struct Script : Component {
    std::vector<std::function<void()>> frames;
    size_t next = 0;
    void Update() override {
        if (next < frames.size()) frames[next++]();
        else Application::Quit();
    }
};

void PushWheel(int x, int y, int notches, float precise) {
    SDL_Event ev = SdlWheel(x, y, notches, precise);
    SDL_PushEvent(&ev);
}
} // namespace

class WindowWheel : public DummyWindowTest {};

// SDL's dummy driver opens a window that shows nothing but delivers the events pushed to it as
// a display's would be.
TEST_F(WindowWheel, TheWheelScrollsTheViewUnderTheMouseInWindowCoordinates) {
    uitest::Tree tree;
    // A view in the upper part of the canvas: on a 540 x 960 window its 400 pixels span window
    // rows 30 to 430, so only a mouse whose row is turned upside down lands on the right side.
    auto* view = uitest::ImageElement(tree.root, "view", {800, 800}, {0, 500});
    view->GetObject().AddComponent<RectMask>();
    auto* scroll = view->GetObject().AddComponent<ScrollRect>();
    Object* content = uitest::Element(&view->GetObject(), "content", {0, 4000});
    auto* crt = uitest::RectOf(content);
    crt->anchorMin = {0, 1}, crt->anchorMax = {1, 1}, crt->pivot = {0.5f, 1};
    scroll->content = Ref<RectTransform>(crt);
    std::vector<float> scrolled;
    auto record = [&] {
        ForceLayout();
        const Rect v = view->GetObject().GetComponent<RectTransform>()->ScreenRect(), c = crt->ScreenRect();
        scrolled.push_back((c.y + c.height) - (v.y + v.height));
    };
    auto* script = Object::Create("Script")->AddComponent<Script>();
    script->frames = {
        [] { PushWheel(270, 100, -1, -1.f); },   // over the view: one notch towards the user
        record,
        [] { PushWheel(270, 860, -1, -1.f); },   // over nothing (the view's row if not turned)
        record,
        [] { PushWheel(270, 100, 0, -0.5f); },   // a touchpad's half notch
        record,
        [] { PushWheel(270, 100, 1, 1.f); },     // away from the user
        record,
    };
    WindowOptions options;
    options.width = 540;
    options.height = 960;
    options.resizable = false;
    ASSERT_EQ(RunWindow(options), 0);
    ASSERT_EQ(scrolled.size(), 4u);
    EXPECT_NEAR(scrolled[0], 90, 0.01f) << "180 units at half size";
    EXPECT_NEAR(scrolled[1], 90, 0.01f);
    EXPECT_NEAR(scrolled[2], 135, 0.01f);
    EXPECT_NEAR(scrolled[3], 45, 0.01f);
}
