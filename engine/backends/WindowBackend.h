// engine/backends/WindowBackend.h
//
// The backend of a desktop window. Create the engine with it, register the scenes and load
// the first one, then run it:
//
//   engine::WindowOptions window;                 // 540 x 960, resizable
//   window.title = config.productName;
//   auto backend = std::make_shared<engine::WindowBackend>(window);
//   config.backend = backend;
//   engine::Engine::Create(config);
//   ...
//   return backend->Run();                        // until the window closes or Application::Quit
//
// Window: an SDL window whose size is the screen size (canvases scale to fit it, so any
// size works; the default has a portrait phone's proportions). The left mouse button is
// touch 0; the vertical wheel gives wheel events at the pointer (the UI scrolls what is under
// it); Escape and the Android back key give the back key; frames are stepped by the real
// clock (at most 0.1 s a frame) and drawn by the engine's renderer. A frame is shown only when
// it differs from the last one shown, and never more often than the display refreshes (the
// loop paces itself: FramePacer). When nothing moves (no
// input, no frame the engine wants, the last frame unchanged) the loop steps nothing and sleeps
// until the next event or the time the engine asked for (Engine::FrameWanted).
// With NOCTERRA_FRAME_LOG set to a path, each frame shown adds a line there: "present", the
// seconds since the loop began, the milliseconds its step and drawing took, 1 when the loop
// slept before it (0 when the frame follows the last one directly), and the milliseconds
// showing it took. Each frame shown is
// also noted for start-up measurements (backends/StartupLog.h), numbered by the frames shown.
// Limitations: one window; no horizontal wheel, keyboard text, hover or multi-touch.
//
// An engine on this backend reaches the machine: it reads the locale, plays on the sound
// device and opens links with the desktop's handler (xdg-open), never through a shell and
// without waiting for it. A link that cannot be opened is logged with the reason: no handler
// installed, or the handler's own failure, read in a later frame.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/base/Backend.h"

namespace engine {

struct WindowOptions {
    std::string title;
    int width = 540;
    int height = 960;
    bool resizable = true;
};

class WindowBackend : public Backend {
public:
    explicit WindowBackend(WindowOptions options = {}) : options_(std::move(options)) {}

    // Returns 0 when the loop ended normally, 1 when no window could be opened (logged), as
    // when there is no display.
    int Run() override;

    // The first of LC_ALL, LC_MESSAGES and LANG that is set and not empty.
    std::optional<std::string> MachineLocale() const override;
    bool UsesSoundDevice() const override { return true; }
    void OpenLink(std::string_view url) override;
    // Puts an event in the loop's queue that steps a frame.
    void Wake() override;

private:
    WindowOptions options_;
};

// Runs the window loop on the current engine: WindowBackend(options).Run().
int RunWindow(const WindowOptions& options);

// What the last window loop did, for tests and measurements.
struct WindowLoopStats {
    long long steps = 0;       // engine frames stepped
    long long presents = 0;    // frames shown
    long long waits = 0;       // times the loop slept until an event or a wanted frame
    double refreshSeconds = 0; // the display's refresh period it paced to
};
WindowLoopStats LastWindowLoopStats();

// When the next frame may be shown: never sooner than one refresh period after the last one
// began, on a grid of periods that starts again from a present that came later. A software
// renderer's vsync does not wait and a claimed vsync may return sooner than a refresh, so the
// loop keeps this pace itself; where vsync is real the grid stays behind the display's own
// (each present begins before the refresh it waits for) and costs no frame.
class FramePacer {
public:
    explicit FramePacer(double refreshSeconds) : period_(refreshSeconds) {}
    // The earliest time (seconds on a steady clock) the next present may begin at, given now.
    double NextPresentAt(double now) const { return any_ ? std::max(now, due_ + period_) : now; }
    // A present began at `start`.
    void Presented(double start);
    double Period() const { return period_; }

private:
    double period_;
    bool any_ = false;
    double due_ = 0;   // the grid point the last present was due at
};

// Empty when SDL reaches a display (video then stays initialised for the window); else why not.
// SDL's offscreen and dummy drivers show nothing, so they count as no display unless
// SDL_VIDEODRIVER names them.
std::string NoDisplayReason();

} // namespace engine
