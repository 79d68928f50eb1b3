#include "engine/render/DrawList.h"

#include <cstring>

#include "engine/render/PixelOps.h"

namespace engine::render {

namespace {

bool Same(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
bool Same(const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
bool Same(const SDL_FPoint& a, const SDL_FPoint& b) { return a.x == b.x && a.y == b.y; }
bool Same(const SDL_Vertex& a, const SDL_Vertex& b) {
    return Same(a.position, b.position) && Same(a.color, b.color) && Same(a.tex_coord, b.tex_coord);
}

Uint32* Row(SDL_Surface* s, int y) { return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch); }

} // namespace

bool DrawStep::SameAs(const DrawStep& o) const {
    if (kind != o.kind || !Same(area, o.area) || !Same(colour, o.colour) || pixelsSerial != o.pixelsSerial) return false;
    switch (kind) {
    case Kind::Fill:
    case Kind::Blend: return true;
    case Kind::Copy:
    case Kind::CopyOver: return from.x == o.from.x && from.y == o.from.y;
    case Kind::Turned:
        if (clip.has_value() != o.clip.has_value() || (clip && !Same(*clip, *o.clip))) return false;
        for (size_t i = 0; i < vertices.size(); ++i)
            if (!Same(vertices[i], o.vertices[i])) return false;
        return true;
    }
    return false;
}

double DrawStep::Cost() const {
    const double pixels = static_cast<double>(area.w) * area.h;
    switch (kind) {
    case Kind::Fill:
    case Kind::Copy: return pixels;
    case Kind::Blend: return 2 * pixels;
    case Kind::CopyOver: return 3 * pixels;
    case Kind::Turned: return 6 * pixels;
    }
    return pixels;
}

void FrameComposer::Forget() {
    shown_.clear();
    snapshot_.reset();
}

bool FrameComposer::SnapshotFits(const std::vector<DrawStep>& steps) const {
    if (!snapshot_ || snapshot_->steps.size() > steps.size()) return false;
    for (size_t i = 0; i < snapshot_->steps.size(); ++i)
        if (!snapshot_->steps[i].SameAs(steps[i])) return false;
    return true;
}

// Drops the steps that a later opaque step paints over whole (the clear colour under a
// full-screen ground, a list under a card).
void DropCovered(std::vector<DrawStep>& steps) {
    std::vector<SDL_Rect> covers;
    std::vector<bool> covered(steps.size(), false);
    for (size_t i = steps.size(); i-- > 0;) {
        const DrawStep& s = steps[i];
        for (const SDL_Rect& c : covers)
            if (s.area.x >= c.x && s.area.y >= c.y && s.area.x + s.area.w <= c.x + c.w && s.area.y + s.area.h <= c.y + c.h) {
                covered[i] = true;
                break;
            }
        if (!covered[i] && (s.kind == DrawStep::Kind::Fill || s.kind == DrawStep::Kind::Copy) && covers.size() < 64)
            covers.push_back(s.area);
    }
    size_t kept = 0;
    for (size_t i = 0; i < steps.size(); ++i)
        if (!covered[i]) steps[kept++] = steps[i];
    steps.resize(kept);
}

void FrameComposer::Present(SDL_Surface* frame, SDL_Renderer* renderer, std::vector<DrawStep> steps) {
    DropCovered(steps);
    const size_t bytes = static_cast<size_t>(frame->pitch) * static_cast<size_t>(frame->h);
    size_t same = 0;
    while (same < shown_.size() && same < steps.size() && shown_[same].SameAs(steps[same])) ++same;

    // Where to start: after what the frame already shows, else from the kept copy, else anew.
    size_t start = 0;
    if (same == shown_.size()) {
        start = same;
    } else if (SnapshotFits(steps) && snapshot_->pixels.size() == bytes) {
        std::memcpy(frame->pixels, snapshot_->pixels.data(), bytes);
        start = snapshot_->steps.size();
    }

    // A copy of the pixels at the end of the part that stayed since the last frame pays back
    // when the next frames change only what comes after it; it costs about one frame's pixels
    // to make and one to put back, so it is kept only for a part dearer than that.
    std::optional<size_t> keepAt;
    if (same > 0 && same >= start && same < steps.size() && !(snapshot_ && snapshot_->steps.size() == same && SnapshotFits(steps))) {
        double cost = 0;
        for (size_t i = 0; i < same; ++i) cost += steps[i].Cost();
        if (cost > 2.0 * frame->w * frame->h) keepAt = same;
    }

    for (size_t i = start; i < steps.size(); ++i) {
        if (keepAt == i) {
            if (!snapshot_) snapshot_.emplace();
            snapshot_->steps.assign(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(i));
            snapshot_->pixels.resize(bytes);   // the buffer is kept from one copy to the next
            std::memcpy(snapshot_->pixels.data(), frame->pixels, bytes);
        }
        Draw(frame, renderer, steps[i]);
    }
    lastDrawn_ = steps.size() - start;
    shown_ = std::move(steps);
}

void FrameComposer::Draw(SDL_Surface* frame, SDL_Renderer* renderer, const DrawStep& step) const {
    const SDL_Rect& a = step.area;
    const SDL_Color& c = step.colour;
    switch (step.kind) {
    case DrawStep::Kind::Fill: {
        const Uint32 argb = (Uint32{c.a} << 24) | (Uint32{c.r} << 16) | (Uint32{c.g} << 8) | c.b;
        for (int y = a.y; y < a.y + a.h; ++y) pixels::FillReplace(Row(frame, y) + a.x, a.w, argb);
        return;
    }
    case DrawStep::Kind::Blend:
        for (int y = a.y; y < a.y + a.h; ++y) pixels::FillOver(Row(frame, y) + a.x, a.w, c.r, c.g, c.b, c.a);
        return;
    case DrawStep::Kind::Copy:
    case DrawStep::Kind::CopyOver: {
        const pixels::Modulation mod{c.r, c.g, c.b, c.a};
        for (int y = 0; y < a.h; ++y) {
            const Uint32* src = Row(step.pixels, step.from.y + y) + step.from.x;
            Uint32* dst = Row(frame, a.y + y) + a.x;
            if (step.kind == DrawStep::Kind::Copy) pixels::CopyReplace(src, dst, a.w, mod);
            else pixels::CopyOver(src, dst, a.w, mod);
        }
        return;
    }
    case DrawStep::Kind::Turned: {
        SDL_RenderSetClipRect(renderer, step.clip ? &*step.clip : nullptr);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        if (step.texture) {
            SDL_SetTextureColorMod(step.texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(step.texture, 255);
            SDL_SetTextureBlendMode(step.texture, SDL_BLENDMODE_BLEND);
        }
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(renderer, step.texture, step.vertices.data(), 4, indices, 6);
        SDL_RenderFlush(renderer);
        return;
    }
    }
}

} // namespace engine::render
