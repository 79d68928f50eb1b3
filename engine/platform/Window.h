// engine/platform/Window.h
//
// The frame loops the program runs. Create the engine, register the scenes and load the
// first one, then hand over to one of these:
//
//   engine::WindowOptions window;                 // 540 x 960, resizable
//   return engine::RunWindow(window);             // until the window closes or Application::Quit
//
//   engine::HeadlessOptions headless;             // no display needed: the offscreen target
//   headless.frames = 120;
//   headless.screenshotPath = "shot.png";         // e.g. from --screenshot PATH
//   return engine::RunHeadless(headless);
//
// Window: an SDL window whose size is the screen size (canvases scale to fit it, so any
// size works; the default has a portrait phone's proportions). The left mouse button is
// touch 0; the vertical wheel gives wheel events at the pointer (the UI scrolls what is under
// it); Escape and the Android back key give the back key; frames are stepped by the real
// clock (at most 0.1 s a frame), drawn by the engine's renderer and shown with vsync where
// the display offers it, else paced to about 60 a second.
// Limitations: one window; no horizontal wheel, keyboard text, hover or multi-touch.
#pragma once

#include <string>

namespace engine {

struct WindowOptions {
    std::string title = "Nocterra";
    int width = 540;
    int height = 960;
    bool resizable = true;
};

// Returns 0 when the loop ended normally, 1 when no window could be opened (logged), as when
// there is no display.
int RunWindow(const WindowOptions& options);

// Empty when SDL reaches a display (video then stays initialised for RunWindow); else why not.
// SDL's offscreen and dummy drivers show nothing, so they count as no display unless
// SDL_VIDEODRIVER names them.
std::string NoDisplayReason();

struct HeadlessOptions {
    int frames = 1;
    float dt = 1.f / 60.f;
    std::string screenshotPath;   // when set, the last frame drawn is saved there as PNG
};

// Steps the engine `frames` times by dt (fewer when Application::Quit is asked for), drawing
// every frame offscreen. Returns 0, or 1 when the screenshot could not be written (logged).
int RunHeadless(const HeadlessOptions& options);

} // namespace engine
