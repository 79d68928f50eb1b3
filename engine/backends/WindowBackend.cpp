#include "engine/backends/WindowBackend.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
// A link handler that has not ended yet: its process and the scheme of the address it was given.
struct RunningHandler {
    pid_t pid = 0;
    std::string scheme;
};

// The link handlers started by the current engine.
struct LinkHandlers {
    std::vector<RunningHandler> running;
    bool watching = false;
    // Handlers that ended unwatched are reaped; those still running (a browser that xdg-open
    // waits for) are left to go on.
    ~LinkHandlers() {
        for (const RunningHandler& h : running) waitpid(h.pid, nullptr, WNOHANG);
    }
};
LinkHandlers& Handlers() { return Engine::Current().Service<LinkHandlers>(); }

// The desktop's link handler: it opens web addresses in the browser and mail links in the
// mail program the desktop has chosen.
constexpr const char* kLinkHandler = "xdg-open";

// The file a search of PATH finds for the program, as exec does; empty when there is none.
std::string FindOnPath(std::string_view program) {
    const char* path = std::getenv("PATH");
    std::string_view dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    for (;;) {
        const size_t colon = dirs.find(':');
        std::string dir(dirs.substr(0, colon));
        if (dir.empty()) dir = ".";
        const std::string candidate = dir + "/" + std::string(program);
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec) && access(candidate.c_str(), X_OK) == 0) return candidate;
        if (colon == std::string_view::npos) return "";
        dirs.remove_prefix(colon + 1);
    }
}

// Why the handler did not open the address, from xdg-open's exit statuses.
std::string HandlerFailure(int status) {
    switch (status) {
    case 1: return "the link handler refused the address";
    case 2: return "the link handler found no such file";
    case 3: return "no program is set up to open it (no browser or mail program was found)";
    case 4: return "the program that should open it failed";
    default: return "the link handler ended with status " + std::to_string(status);
    }
}

std::string CannotOpen(std::string_view scheme, std::string_view why) {
    return "Cannot open the " + std::string(scheme) + " link: " + std::string(why);
}

// Each frame: reports the handlers that ended without opening their address.
void WatchHandlers() {
    std::erase_if(Handlers().running, [](const RunningHandler& h) {
        int status = 0;
        const pid_t ended = waitpid(h.pid, &status, WNOHANG);
        if (ended == 0) return false;   // still running
        if (ended < 0) return true;     // not ours to wait for any more
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
        Log::Error(CannotOpen(h.scheme, WIFEXITED(status) ? HandlerFailure(WEXITSTATUS(status))
                                                            : "the link handler was stopped by a signal"));
        return true;
    });
}

std::string LocaleFromEnvironment() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        if (v && *v) return v;
    }
    return "";
}

struct WindowParts {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int textureW = 0, textureH = 0;

    ~WindowParts() {
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
    }

    void Show(const FramePixels& frame) {
        if (!frame.pixels) return;
        if (!texture || textureW != frame.width || textureH != frame.height) {
            if (texture) SDL_DestroyTexture(texture);
            texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, frame.width, frame.height);
            textureW = frame.width;
            textureH = frame.height;
            if (!texture) return;
        }
        SDL_UpdateTexture(texture, nullptr, frame.pixels, frame.pitch);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
    }
};

Vector2 ToScreen(int x, int y) { return {static_cast<float>(x), static_cast<float>(Screen::Height() - y)}; }

// A wheel turn in notches, positive for scrolling towards the top: SDL's value already follows
// the system's scrolling direction setting (natural scrolling comes flipped). Touchpads give
// fractions.
float WheelNotches(const SDL_MouseWheelEvent& wheel) {
#if SDL_VERSION_ATLEAST(2, 0, 18)
    if (wheel.preciseY != 0.f) return wheel.preciseY;
#endif
    return static_cast<float>(wheel.y);
}

// Where the pointer was when the wheel turned.
Vector2 WheelPosition(const SDL_MouseWheelEvent& wheel) {
#if SDL_VERSION_ATLEAST(2, 26, 0)
    return ToScreen(wheel.mouseX, wheel.mouseY);
#else
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    return ToScreen(x, y);
#endif
}

// With video initialised: why the driver SDL chose shows nothing, or empty. SDL falls back to
// such a driver by itself when no display answers.
std::string InvisibleDriverReason() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    if (name != "offscreen" && name != "dummy") return "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (asked && name == asked) return "";
    return "no X11 or Wayland display answers";
}

} // namespace

std::string NoDisplayReason() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return SDL_GetError();
    std::string reason = InvisibleDriverReason();
    // Reaching a display costs tens of milliseconds: when one answers, video stays initialised
    // for the window that follows (SDL counts each init), so the connection is made once.
    if (!reason.empty()) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return reason;
}

int WindowBackend::Run() {
    const WindowOptions& options = options_;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("Window: no video: ") + SDL_GetError());
        return 1;
    }
    if (const std::string why = InvisibleDriverReason(); !why.empty()) {
        Log::Error("Window: no display: " + why);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return 1;
    }
    int result = 0;
    {
        WindowParts parts;
        const Uint32 flags = SDL_WINDOW_SHOWN | (options.resizable ? SDL_WINDOW_RESIZABLE : 0);
        parts.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        std::max(1, options.width), std::max(1, options.height), flags);
        if (parts.window) {
            parts.renderer = SDL_CreateRenderer(parts.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
            if (!parts.renderer) parts.renderer = SDL_CreateRenderer(parts.window, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!parts.window || !parts.renderer) {
            Log::Error(std::string("Window: cannot open a window: ") + SDL_GetError());
            result = 1;
        } else {
            SDL_RendererInfo info{};
            SDL_GetRendererInfo(parts.renderer, &info);
            const bool vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
            Renderer::SetDrawEveryFrame(true);
            const Uint64 frequency = SDL_GetPerformanceFrequency();
            Uint64 last = SDL_GetPerformanceCounter();
            bool running = true, mouseDown = false;
            while (running) {
                int w = 0, h = 0;
                SDL_GetWindowSize(parts.window, &w, &h);
                Screen::SetSize(w, h);
                SDL_Event ev;
                while (SDL_PollEvent(&ev)) {
                    switch (ev.type) {
                    case SDL_QUIT: running = false; break;
                    case SDL_KEYUP:
                        if (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_AC_BACK ||
                            ev.key.keysym.scancode == SDL_SCANCODE_AC_BACK)
                            Input::InjectKeyUp(Key::Back);
                        break;
                    case SDL_MOUSEBUTTONDOWN:
                        if (ev.button.button == SDL_BUTTON_LEFT) {
                            mouseDown = true;
                            Input::InjectPointerDown(0, ToScreen(ev.button.x, ev.button.y));
                        }
                        break;
                    case SDL_MOUSEMOTION:
                        if (mouseDown) Input::InjectPointerMove(0, ToScreen(ev.motion.x, ev.motion.y));
                        break;
                    case SDL_MOUSEWHEEL:
                        Input::InjectWheel(WheelPosition(ev.wheel), WheelNotches(ev.wheel));
                        break;
                    case SDL_MOUSEBUTTONUP:
                        if (ev.button.button == SDL_BUTTON_LEFT && mouseDown) {
                            mouseDown = false;
                            Input::InjectPointerUp(0, ToScreen(ev.button.x, ev.button.y));
                        }
                        break;
                    default: break;
                    }
                }
                if (!running || Application::QuitRequested()) break;
                const Uint64 now = SDL_GetPerformanceCounter();
                const float dt = std::min(0.1f, static_cast<float>(static_cast<double>(now - last) / static_cast<double>(frequency)));
                last = now;
                Engine::Current().Step(dt, dt);
                if (Application::QuitRequested()) break;
                parts.Show(Renderer::LastFrame());
                if (!vsync) {
                    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(frequency);
                    if (spent < 1.0 / 60.0) SDL_Delay(static_cast<Uint32>((1.0 / 60.0 - spent) * 1000.0));
                }
            }
            Renderer::SetDrawEveryFrame(false);
        }
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return result;
}

int RunWindow(const WindowOptions& options) { return WindowBackend(options).Run(); }

std::optional<std::string> WindowBackend::MachineLocale() const { return LocaleFromEnvironment(); }

void WindowBackend::OpenLink(std::string_view url) {
    const std::string text(url);
    // The scheme alone names the link in the log: a mail link's body is the user's.
    const std::string scheme = text.substr(0, text.find(':'));
    const std::string handler = FindOnPath(kLinkHandler);
    if (handler.empty()) {
        Log::Error(CannotOpen(scheme, "no desktop link handler is installed (xdg-open, from the xdg-utils package)"));
        return;
    }
    // The address is the handler's one argument, never a shell's input. The handler may wait
    // for the program it starts, so the frame goes on and its outcome is read in later frames.
    // Its own output (on a desktop without a browser, a line for each browser it tried and one
    // with the whole address) is dropped: the log says why it failed.
    char* argv[] = {const_cast<char*>(kLinkHandler), const_cast<char*>(text.c_str()), nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, handler.c_str(), &quiet, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (error != 0) {
        Log::Error(CannotOpen(scheme, "cannot start " + handler + ": " + std::strerror(error)));
        return;
    }
    LinkHandlers& handlers = Handlers();
    handlers.running.push_back({pid, scheme});
    if (!handlers.watching) {
        handlers.watching = true;
        Engine::Current().AddPhaseHook(Phase::Input, [] { WatchHandlers(); });
    }
}

} // namespace engine
