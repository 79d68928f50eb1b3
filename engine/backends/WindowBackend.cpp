#include "engine/backends/WindowBackend.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/backends/StartupLog.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Renderer.h"

namespace engine {

void FramePacer::Presented(double start) {
    due_ = any_ ? std::max(due_ + period_, start) : start;
    any_ = true;
}

namespace {

// A link handler that has not ended yet: its process and the scheme of the address it was given.
struct RunningHandler {
    pid_t pid = 0;
    std::string scheme;
    double started = 0;   // the engine's realtime when it was started
};

// How often a running handler is looked at: often while its failure would still come (a
// handler that cannot open the link says so within moments), rarely once it has handed the
// link on and may be waiting for the program it started.
constexpr double kHandlerPollSeconds = 0.1, kHandlerQuickSeconds = 3, kHandlerSlowPollSeconds = 2;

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
    // A handler still running is looked at again later.
    const double now = Engine::Current().realtime;
    double next = 0;
    for (const RunningHandler& h : Handlers().running) {
        const double at = now + (now - h.started < kHandlerQuickSeconds ? kHandlerPollSeconds : kHandlerSlowPollSeconds);
        next = next == 0 ? at : std::min(next, at);
    }
    if (next > 0) Engine::Current().RequestFrameAt(next);
}

std::string LocaleFromEnvironment() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        if (v && *v) return v;
    }
    return "";
}

WindowLoopStats g_stats;

double Seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Sleeps until `at` (Seconds()): the last millisecond is waited out awake, as sleeping
// overshoots by more than a frame's pacing can take.
void WaitUntil(double at) {
    for (double left = at - Seconds(); left > 0; left = at - Seconds()) {
        if (left > 0.0015) std::this_thread::sleep_for(std::chrono::duration<double>(left - 0.001));
        else std::this_thread::yield();
    }
}

// The event type of WindowBackend::Wake, registered with SDL once.
Uint32 WakeEvent() {
    static const Uint32 type = SDL_RegisterEvents(1);
    return type;
}

// The refresh period of the display the window is on; 60 Hz when the display does not say.
double RefreshSeconds(SDL_Window* window) {
    SDL_DisplayMode mode{};
    int hz = 0;
    if (SDL_GetWindowDisplayMode(window, &mode) == 0) hz = mode.refresh_rate;
    if (hz <= 0 && SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window)), &mode) == 0) hz = mode.refresh_rate;
    return 1.0 / (hz > 0 ? hz : 60);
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

WindowLoopStats LastWindowLoopStats() { return g_stats; }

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
            FramePacer pacer(RefreshSeconds(parts.window));
            g_stats = {};
            g_stats.refreshSeconds = pacer.Period();
            FILE* frameLog = nullptr;
            if (const char* path = std::getenv("NOCTERRA_FRAME_LOG"); path && *path) frameLog = std::fopen(path, "w");
            Renderer::SetDrawEveryFrame(true);
            const double began = Seconds();
            double last = began;
            bool running = true, mouseDown = false;
            bool idle = false, slept = false, reshow = false;
            // Handles one event; true when it can change what the next frame shows.
            auto handle = [&](const SDL_Event& ev) {
                switch (ev.type) {
                case SDL_QUIT: running = false; return true;
                case SDL_KEYUP:
                    if (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_AC_BACK ||
                        ev.key.keysym.scancode == SDL_SCANCODE_AC_BACK) {
                        Input::InjectKeyUp(Key::Back);
                        return true;
                    }
                    return false;
                case SDL_MOUSEBUTTONDOWN:
                    if (ev.button.button != SDL_BUTTON_LEFT) return false;
                    mouseDown = true;
                    Input::InjectPointerDown(0, ToScreen(ev.button.x, ev.button.y));
                    return true;
                case SDL_MOUSEMOTION:
                    if (!mouseDown) return false;   // no hover: a free pointer changes nothing
                    Input::InjectPointerMove(0, ToScreen(ev.motion.x, ev.motion.y));
                    return true;
                case SDL_MOUSEWHEEL:
                    Input::InjectWheel(WheelPosition(ev.wheel), WheelNotches(ev.wheel));
                    return true;
                case SDL_MOUSEBUTTONUP:
                    if (ev.button.button != SDL_BUTTON_LEFT || !mouseDown) return false;
                    mouseDown = false;
                    Input::InjectPointerUp(0, ToScreen(ev.button.x, ev.button.y));
                    return true;
                case SDL_WINDOWEVENT:
                    switch (ev.window.event) {
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        // The window's pixels may be gone (uncovered, shown again): show the frame anew.
                        reshow = true;
                        return true;
                    default: return false;
                    }
                default: return ev.type == WakeEvent();   // work from another thread to show
                }
            };
            while (running) {
                bool input = false, woke = false;
                SDL_Event ev;
                if (idle) {
                    // Nothing moves: sleep until an event comes or the engine's wanted time.
                    Engine& e = Engine::Current();
                    const double wanted = e.FrameWantedAt();
                    int timeout = -1;
                    if (wanted < 1e299) {
                        const double left = wanted - (e.realtime + (Seconds() - last));
                        timeout = left <= 0 ? 0 : static_cast<int>(std::min(3.6e6, std::ceil(left * 1000.0)));
                    }
                    ++g_stats.waits;
                    slept = woke = true;
                    if (SDL_WaitEventTimeout(&ev, timeout)) input = handle(ev) || input;
                    else idle = false;   // the wanted time has come
                }
                while (SDL_PollEvent(&ev)) input = handle(ev) || input;
                if (!running || Application::QuitRequested()) break;
                if (idle && !input) continue;   // an event that changes nothing: sleep on
                int w = 0, h = 0;
                SDL_GetWindowSize(parts.window, &w, &h);
                Screen::SetSize(w, h);
                const double now = Seconds();
                // After a sleep the frame goes on as the next one of a running loop would; the
                // real clock takes the whole time.
                const double elapsed = now - last;
                const float dt = static_cast<float>(std::min(woke ? pacer.Period() : 0.1, elapsed));
                last = now;
                Engine& e = Engine::Current();
                e.Step(dt, static_cast<float>(elapsed));
                ++g_stats.steps;
                if (Application::QuitRequested()) break;
                const bool changed = Renderer::LastFrameChanged();
                const bool present = changed || reshow;
                if (present) {
                    const double work = Seconds() - now;
                    WaitUntil(pacer.NextPresentAt(Seconds()));
                    const double start = Seconds();
                    parts.Show(Renderer::LastFrame());
                    const double shown = Seconds();
                    pacer.Presented(start);
                    ++g_stats.presents;
                    NoteFrameDrawn(g_stats.presents);
                    reshow = false;
                    if (frameLog)
                        std::fprintf(frameLog, "present %.6f %.3f %d %.3f\n", start - began, work * 1000.0, slept ? 1 : 0, (shown - start) * 1000.0), std::fflush(frameLog);
                    slept = false;
                }
                idle = !input && !mouseDown && !changed && !e.FrameWanted();
                // A frame that showed nothing new still takes its refresh before the next one,
                // unless an event that can change the picture (the next move of a drag) comes
                // first: that one is stepped at once, so its frame makes the next refresh.
                if (!present && !idle) {
                    const double until = now + pacer.Period();
                    for (double left = until - Seconds(); left > 0; left = until - Seconds()) {
                        if (!SDL_WaitEventTimeout(&ev, static_cast<int>(std::ceil(left * 1000.0)))) break;
                        if (handle(ev)) break;
                    }
                }
            }
            if (frameLog) std::fclose(frameLog);
            Renderer::SetDrawEveryFrame(false);
        }
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return result;
}

int RunWindow(const WindowOptions& options) { return WindowBackend(options).Run(); }

std::optional<std::string> WindowBackend::MachineLocale() const { return LocaleFromEnvironment(); }

void WindowBackend::Wake() {
    if (WakeEvent() == static_cast<Uint32>(-1)) return;   // SDL had no event type to give
    SDL_Event ev{};
    ev.type = WakeEvent();
    SDL_PushEvent(&ev);
}

void WindowBackend::OpenLink(std::string_view url) {
    const std::string text(url);
    // The scheme alone names the link in the log: a mail link's body is the user's.
    const std::string scheme = text.substr(0, text.find(':'));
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
    const int error = posix_spawnp(&pid, kLinkHandler, &quiet, nullptr, argv, environ);   // found on PATH
    posix_spawn_file_actions_destroy(&quiet);
    if (error == ENOENT) {
        Log::Error(CannotOpen(scheme, "no desktop link handler is installed (xdg-open, from the xdg-utils package)"));
        return;
    }
    if (error != 0) {
        Log::Error(CannotOpen(scheme, std::string("cannot start ") + kLinkHandler + ": " + std::strerror(error)));
        return;
    }
    LinkHandlers& handlers = Handlers();
    handlers.running.push_back({pid, scheme, Engine::Current().realtime});
    if (!handlers.watching) {
        handlers.watching = true;
        Engine::Current().AddPhaseHook(Phase::Input, [] { WatchHandlers(); });
    }
}

} // namespace engine
