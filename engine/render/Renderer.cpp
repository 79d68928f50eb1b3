// The renderer's public face and its frame, step by step: lay out, decode what is about to
// show, paint the canvases into steps (render/Painter), fill the frame's stretched copies,
// compose the frame (render/DrawList), let go of what the frame no longer draws.
//
//   RenderState   what the renderer keeps in its engine: the frame, the caches, the composer,
//                 the screenshots asked for
//   Draw          one frame
//   State         the engine's renderer, hooked into its render phase on first use
//   Renderer::*   the public calls (Renderer.h)
#include "engine/render/Renderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Files.h"
#include "engine/base/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/DrawList.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderCache.h"
#include "engine/platform/Workers.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

struct RenderState {
    render::RenderCache cache;   // the pictures the steps copy from
    bool hooked = false;
    bool everyFrame = false;
    SDL_Surface* frame = nullptr;
    void* framePixels = nullptr;   // the frame's buffer, owned here
    Color clear = Color::Black();
    struct Capture {
        std::string path;
        std::function<void(bool)> done;
    };
    std::vector<Capture> captures;
    long long drawn = 0;
    bool changed = true;
    render::FrameComposer composer;

    ~RenderState() { Release(); }

    void Release() {
        cache.Clear();
        if (frame) SDL_FreeSurface(frame);
        frame = nullptr;
        std::free(framePixels);
        framePixels = nullptr;
    }

    bool Prepare(int w, int h) {
        if (frame && frame->w == w && frame->h == h) return true;
        Release();
        composer.Forget();
        // A fresh buffer from calloc reads as zero without being written (SDL's own surface
        // clears it first): its pages are first touched by the frame's drawing, in bands side
        // by side, rather than all on this thread before it.
        framePixels = std::calloc(static_cast<size_t>(w) * static_cast<size_t>(h), 4);
        frame = framePixels ? SDL_CreateRGBSurfaceWithFormatFrom(framePixels, w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888) : nullptr;
        if (!frame) {
            std::free(framePixels);
            framePixels = nullptr;
            Log::Error(std::string("Renderer: no frame surface: ") + SDL_GetError());
            return false;
        }
        return true;
    }
};

bool SaveSurface(SDL_Surface* frame, const std::string& path) {
    std::string error = "the frame cannot be encoded as PNG";
    const auto png = EncodePng(frame);
    if (!png || !Files::Replace(path, *png, error)) {
        Log::Error("Renderer: cannot write " + path + ": " + error);
        return false;
    }
    return true;
}

void Draw(RenderState& s, bool layout) {
    if (layout) ForceLayout();
    if (!s.Prepare(std::max(1, Screen::Width()), std::max(1, Screen::Height()))) return;
    std::vector<render::DrawStep> steps;
    render::Painter painter(s.cache, s.frame->w, s.frame->h, s.drawn, steps);
    // Pictures first drawn in this frame (a screen coming up) are decoded side by side.
    std::vector<const Texture*> undecoded, soon;
    for (Canvas* canvas : ui::RootCanvases()) painter.Undecoded(canvas->GetObject(), undecoded, soon);
    std::sort(undecoded.begin(), undecoded.end());
    undecoded.erase(std::unique(undecoded.begin(), undecoded.end()), undecoded.end());
    for (const Texture* t : soon) t->DecodeSoon();
    InParallel(undecoded.size(), [&](size_t i) { undecoded[i]->DecodeNow(); });
    painter.Clear(render::ToSdl(s.clear, 1.f));
    for (Canvas* canvas : ui::RootCanvases()) painter.Canvas(canvas->GetObject());
    // The frame's new stretched copies, side by side (a card scaling in stretches all its parts
    // every frame).
    s.cache.FillStretched();
    s.composer.Present(s.frame, std::move(steps));
    s.changed = s.composer.LastChanged();   // a new frame surface made the composer start anew
    ++s.drawn;
    s.cache.EndFrame(s.drawn - 1);
}

RenderState& State() {
    Engine& e = Engine::Current();
    auto& s = e.Service<RenderState>();
    if (!s.hooked) {
        s.hooked = true;
        ui::EnsureSystem();   // its layout hook runs before drawing
        e.AddPhaseHook(Phase::Render, [&s] {
            if (!s.everyFrame && s.captures.empty()) return;
            Draw(s, false);   // the UI's hook has laid the canvases out
            for (const RenderState::Capture& capture : std::exchange(s.captures, {})) {
                const bool saved = SaveSurface(s.frame, capture.path);
                if (capture.done) capture.done(saved);
            }
        });
    }
    return s;
}

} // namespace

void Renderer::SetDrawEveryFrame(bool on) { State().everyFrame = on; }
bool Renderer::DrawsEveryFrame() { return State().everyFrame; }
void Renderer::DrawFrame() { Draw(State(), true); }
void Renderer::CaptureScreenshot(std::string path, std::function<void(bool)> done) {
    State().captures.push_back({std::move(path), std::move(done)});
}

bool Renderer::SaveLastFrame(const std::string& path) {
    RenderState& s = State();
    if (!s.frame) {
        Log::Error("Renderer: no frame drawn yet for " + path);
        return false;
    }
    return SaveSurface(s.frame, path);
}

void Renderer::SetClearColor(Color color) { State().clear = color; }

Color32 Renderer::ReadPixel(int x, int y) {
    RenderState& s = State();
    if (!s.frame || x < 0 || y < 0 || x >= s.frame->w || y >= s.frame->h) return {};
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s.frame->pixels) + (s.frame->h - 1 - y) * s.frame->pitch);
    const Uint32 p = row[x];
    return {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 24)};
}

FramePixels Renderer::LastFrame() {
    RenderState& s = State();
    if (!s.frame) return {};
    return {static_cast<const uint32_t*>(s.frame->pixels), s.frame->w, s.frame->h, s.frame->pitch};
}

long long Renderer::FramesDrawn() { return State().drawn; }
bool Renderer::LastFrameChanged() { return State().changed; }

} // namespace engine
