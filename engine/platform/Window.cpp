#include "engine/platform/Window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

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

int RunHeadless(const HeadlessOptions& options) {
    Renderer::SetDrawEveryFrame(true);
    for (int i = 0; i < options.frames && !Application::QuitRequested(); ++i) Engine::Current().Step(options.dt);
    Renderer::SetDrawEveryFrame(false);
    if (options.screenshotPath.empty()) return 0;
    if (Renderer::FramesDrawn() == 0) Renderer::DrawFrame();
    return Renderer::SaveLastFrame(options.screenshotPath) ? 0 : 1;
}

} // namespace engine
