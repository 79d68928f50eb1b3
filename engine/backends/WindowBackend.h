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
// clock (at most 0.1 s a frame), drawn by the engine's renderer and shown with vsync where
// the display offers it, else paced to about 60 a second.
// Limitations: one window; no horizontal wheel, keyboard text, hover or multi-touch.
//
// An engine on this backend reaches the machine: it reads the locale, plays on the sound
// device and opens links with the desktop's handler (xdg-open), never through a shell and
// without waiting for it. A link that cannot be opened is logged with the reason: no handler
// installed, or the handler's own failure, read in a later frame.
#pragma once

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

private:
    WindowOptions options_;
};

// Runs the window loop on the current engine: WindowBackend(options).Run().
int RunWindow(const WindowOptions& options);

// Empty when SDL reaches a display (video then stays initialised for the window); else why not.
// SDL's offscreen and dummy drivers show nothing, so they count as no display unless
// SDL_VIDEODRIVER names them.
std::string NoDisplayReason();

} // namespace engine
