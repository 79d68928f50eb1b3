#include "engine/platform/Window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/Renderer.h"

namespace engine {

void FramePacer::Presented(double start) {
    due_ = any_ ? std::max(due_ + period_, start) : start;
    any_ = true;
}

namespace {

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

int RunWindow(const WindowOptions& options) {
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
                default: return false;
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
                    pacer.Presented(start);
                    ++g_stats.presents;
                    reshow = false;
                    if (frameLog)
                        std::fprintf(frameLog, "present %.6f %.3f %d\n", start - began, work * 1000.0, slept ? 1 : 0), std::fflush(frameLog);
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

int RunHeadless(const HeadlessOptions& options) {
    Renderer::SetDrawEveryFrame(true);
    for (int i = 0; i < options.frames && !Application::QuitRequested(); ++i) Engine::Current().Step(options.dt);
    Renderer::SetDrawEveryFrame(false);
    if (options.screenshotPath.empty()) return 0;
    if (Renderer::FramesDrawn() == 0) Renderer::DrawFrame();
    return Renderer::SaveLastFrame(options.screenshotPath) ? 0 : 1;
}

} // namespace engine
