#include "engine/render/DrawList.h"

#include <algorithm>
#include <cstring>

#include "engine/render/PixelOps.h"
#include "engine/render/Workers.h"

namespace engine::render {

namespace {

bool Same(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
bool Same(const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

Uint32* Row(SDL_Surface* s, int y) { return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch); }

// Whether `a` is whole rows of a frame without padding, so one pass can cover it: far faster
// than row by row for large areas.
bool WholeRows(const SDL_Surface* s, const SDL_Rect& a) { return a.x == 0 && a.w == s->w && s->pitch == s->w * 4; }

} // namespace

bool DrawStep::SameAs(const DrawStep& o) const {
    if (kind != o.kind || !Same(area, o.area) || !Same(colour, o.colour) || pixelsSerial != o.pixelsSerial) return false;
    switch (kind) {
    case Kind::Fill:
    case Kind::Blend: return true;
    case Kind::Copy:
    case Kind::CopyOver: return from.x == o.from.x && from.y == o.from.y;
    case Kind::Turned:
        return toQuad == o.toQuad && texels.x == o.texels.x && texels.y == o.texels.y && texels.w == o.texels.w &&
               texels.h == o.texels.h;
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

// The parts of `r` outside `cover`: up to four rectangles, written to `out`.
int Subtract(const SDL_Rect& r, const SDL_Rect& cover, SDL_Rect out[4]) {
    SDL_Rect in;
    if (!SDL_IntersectRect(&r, &cover, &in)) {
        out[0] = r;
        return 1;
    }
    int n = 0;
    if (in.y > r.y) out[n++] = {r.x, r.y, r.w, in.y - r.y};                                          // above
    if (in.y + in.h < r.y + r.h) out[n++] = {r.x, in.y + in.h, r.w, r.y + r.h - (in.y + in.h)};      // below
    if (in.x > r.x) out[n++] = {r.x, in.y, in.x - r.x, in.h};                                         // left
    if (in.x + in.w < r.x + r.w) out[n++] = {in.x + in.w, in.y, r.x + r.w - (in.x + in.w), in.h};    // right
    return n;
}

bool Opaque(const DrawStep& s) { return s.kind == DrawStep::Kind::Fill || s.kind == DrawStep::Kind::Copy; }

// Leaves out what later opaque steps paint over: a step covered whole is dropped (the clear
// colour under a full-screen ground), and a rectangular step mostly under one (the list and
// its dimming under the card) keeps only the parts around it.
void Occlude(std::vector<DrawStep>& steps) {
    std::vector<SDL_Rect> covers;
    std::vector<DrawStep> kept;   // back to front
    for (size_t i = steps.size(); i-- > 0;) {
        const DrawStep& s = steps[i];
        const SDL_Rect* best = nullptr;
        long long bestArea = 0;
        for (const SDL_Rect& c : covers) {
            SDL_Rect in;
            if (!SDL_IntersectRect(&s.area, &c, &in)) continue;
            const long long area = static_cast<long long>(in.w) * in.h;
            if (area > bestArea) bestArea = area, best = &c;
        }
        const long long whole = static_cast<long long>(s.area.w) * s.area.h;
        if (best && bestArea == whole) continue;
        SDL_Rect pieces[4];
        int n = 0;
        if (best && s.kind != DrawStep::Kind::Turned && bestArea * 4 > whole) n = Subtract(s.area, *best, pieces);
        else pieces[n++] = s.area;
        for (int k = n; k-- > 0;) {
            DrawStep piece = s;
            piece.area = pieces[k];
            piece.from = {s.from.x + pieces[k].x - s.area.x, s.from.y + pieces[k].y - s.area.y};
            if (Opaque(piece) && covers.size() < 64) covers.push_back(piece.area);
            kept.push_back(piece);
        }
    }
    steps.assign(kept.rbegin(), kept.rend());
}

void FrameComposer::Present(SDL_Surface* frame, std::vector<DrawStep> steps) {
    // Nothing is written outside the frame, whatever a step says.
    const SDL_Rect whole{0, 0, frame->w, frame->h};
    std::erase_if(steps, [&](DrawStep& s) {
        SDL_Rect in;
        if (!SDL_IntersectRect(&s.area, &whole, &in)) return true;
        s.from = {s.from.x + in.x - s.area.x, s.from.y + in.y - s.area.y};
        s.area = in;
        return false;
    });
    Occlude(steps);
    const size_t bytes = static_cast<size_t>(frame->pitch) * static_cast<size_t>(frame->h);
    size_t same = 0;
    while (same < shown_.size() && same < steps.size() && shown_[same].SameAs(steps[same])) ++same;

    // Where to start: after what the frame already shows, else from the kept copy, else anew.
    size_t start = 0;
    const bool restore = same != shown_.size() && SnapshotFits(steps) && snapshot_->pixels.size() == bytes;
    if (same == shown_.size()) start = same;
    else if (restore) start = snapshot_->steps.size();

    // A copy of the pixels at the end of the part that stayed since the last frame pays back
    // when the next frames change only what comes after it; it costs about one frame's pixels
    // to make and one to put back, so it is kept only for a part dearer than that.
    std::optional<size_t> keepAt;
    if (same > 0 && same >= start && same < steps.size() && !(snapshot_ && snapshot_->steps.size() == same && SnapshotFits(steps))) {
        double cost = 0;
        for (size_t i = 0; i < same; ++i) cost += steps[i].Cost();
        if (cost > 2.0 * frame->w * frame->h) keepAt = same;
    }

    // What the largest opaque step still to come paints over need not be put back from the
    // copy, unless a new copy is to be taken before it is painted.
    SDL_Rect cover{0, 0, 0, 0};
    if (restore && !keepAt)
        for (size_t i = start; i < steps.size(); ++i)
            if (Opaque(steps[i]) && static_cast<long long>(steps[i].area.w) * steps[i].area.h > static_cast<long long>(cover.w) * cover.h)
                cover = steps[i].area;
    SDL_Rect parts[4];
    const int n = restore ? Subtract({0, 0, frame->w, frame->h}, cover, parts) : 0;
    // A blend of the whole frame coming first (a dimming) is applied on the way back.
    const DrawStep* dim = restore && !keepAt && !cover.w && start < steps.size() && steps[start].kind == DrawStep::Kind::Blend &&
                                  WholeRows(frame, steps[start].area) && steps[start].area.y == 0 && steps[start].area.h == frame->h
                              ? &steps[start]
                              : nullptr;
    const size_t first = dim ? start + 1 : start;
    if (keepAt) {
        if (!snapshot_) snapshot_.emplace();
        snapshot_->steps.assign(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(*keepAt));
        snapshot_->pixels.resize(bytes);   // the buffer is kept from one copy to the next
    }

    // The drawing goes in bands of rows side by side: a step writes only its own area, so each
    // band can take every step clipped to its rows.
    const size_t pitch = static_cast<size_t>(frame->pitch);
    const int bands = std::clamp(frame->h / 8, 1, static_cast<int>(std::min<size_t>(ParallelWidth(), 8)));
    const int bandRows = (frame->h + bands - 1) / bands;
    auto* pixels = static_cast<uint8_t*>(frame->pixels);
    InParallel(static_cast<size_t>(bands), [&](size_t band) {
        const int y0 = static_cast<int>(band) * bandRows, y1 = std::min(frame->h, y0 + bandRows);
        if (y0 >= y1) return;
        if (dim) {
            const SDL_Color& c = dim->colour;
            pixels::FillOverFrom(reinterpret_cast<const Uint32*>(snapshot_->pixels.data() + static_cast<size_t>(y0) * pitch), Row(frame, y0),
                                 frame->w * (y1 - y0), c.r, c.g, c.b, c.a);
        } else {
            for (int k = 0; k < n; ++k) {
                const SDL_Rect& p = parts[k];
                const int top = std::max(p.y, y0), bottom = std::min(p.y + p.h, y1);
                if (top >= bottom) continue;
                if (p.x == 0 && p.w == frame->w) {   // whole rows: one copy (much faster than row by row)
                    const size_t at = static_cast<size_t>(top) * pitch;
                    std::memcpy(pixels + at, snapshot_->pixels.data() + at, static_cast<size_t>(bottom - top) * pitch);
                    continue;
                }
                for (int y = top; y < bottom; ++y) {
                    const size_t at = static_cast<size_t>(y) * pitch + static_cast<size_t>(p.x) * 4;
                    std::memcpy(pixels + at, snapshot_->pixels.data() + at, static_cast<size_t>(p.w) * 4);
                }
            }
        }
        for (size_t i = first; i < steps.size(); ++i) {
            if (keepAt == i) {
                const size_t at = static_cast<size_t>(y0) * pitch;
                std::memcpy(snapshot_->pixels.data() + at, pixels + at, static_cast<size_t>(y1 - y0) * pitch);
            }
            const DrawStep& step = steps[i];
            const int top = std::max(step.area.y, y0), bottom = std::min(step.area.y + step.area.h, y1);
            if (top >= bottom) continue;
            DrawStep part = step;
            part.area.y = top;
            part.area.h = bottom - top;
            part.from.y += top - step.area.y;
            Draw(frame, part);
        }
    });
    lastDrawn_ = steps.size() - start;
    shown_ = std::move(steps);
}

void FrameComposer::Draw(SDL_Surface* frame, const DrawStep& step) {
    const SDL_Rect& a = step.area;
    const SDL_Color& c = step.colour;
    switch (step.kind) {
    case DrawStep::Kind::Fill: {
        const Uint32 argb = (Uint32{c.a} << 24) | (Uint32{c.r} << 16) | (Uint32{c.g} << 8) | c.b;
        if (WholeRows(frame, a)) pixels::FillReplace(Row(frame, a.y), a.w * a.h, argb);
        else
            for (int y = a.y; y < a.y + a.h; ++y) pixels::FillReplace(Row(frame, y) + a.x, a.w, argb);
        return;
    }
    case DrawStep::Kind::Blend:
        if (WholeRows(frame, a)) pixels::FillOver(Row(frame, a.y), a.w * a.h, c.r, c.g, c.b, c.a);
        else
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
    case DrawStep::Kind::Turned: DrawTurned(frame, step); return;
    }
}

// One pixel of the source part, bilinear between texel centres, the edges held.
Uint32 FrameComposer::Sample(const DrawStep& step, float x, float y) {
    const SDL_Surface* src = step.pixels;
    const float left = step.texels.x, top = step.texels.y;
    const float right = left + step.texels.w - 1, bottom = top + step.texels.h - 1;
    x = std::clamp(x, left, std::max(left, right));
    y = std::clamp(y, top, std::max(top, bottom));
    const int x0 = std::clamp(static_cast<int>(x), 0, src->w - 1), y0 = std::clamp(static_cast<int>(y), 0, src->h - 1);
    const int x1 = std::min(x0 + 1, src->w - 1), y1 = std::min(y0 + 1, src->h - 1);
    const Uint32 fx = static_cast<Uint32>((x - static_cast<float>(x0)) * 256), fy = static_cast<Uint32>((y - static_cast<float>(y0)) * 256);
    const auto* r0 = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + y0 * src->pitch);
    const auto* r1 = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + y1 * src->pitch);
    Uint32 out = 0;
    for (int k = 0; k < 32; k += 8) {
        const Uint32 top = ((r0[x0] >> k) & 0xff) * (256 - fx) + ((r0[x1] >> k) & 0xff) * fx;
        const Uint32 low = ((r1[x0] >> k) & 0xff) * (256 - fx) + ((r1[x1] >> k) & 0xff) * fx;
        out |= (((top * (256 - fy) + low * fy) + (1u << 15)) >> 16) << k;
    }
    return out;
}

void FrameComposer::DrawTurned(SDL_Surface* frame, const DrawStep& step) {
    const auto& q = step.toQuad;
    const SDL_Rect& a = step.area;
    const SDL_Color& c = step.colour;
    const pixels::Modulation mod{c.r, c.g, c.b, c.a};
    const Uint32 plain = (Uint32{255} << 24) | (Uint32{255} << 16) | (Uint32{255} << 8) | 255u;
    for (int y = a.y; y < a.y + a.h; ++y) {
        Uint32* row = Row(frame, y);
        const float py = static_cast<float>(y) + 0.5f;
        for (int x = a.x; x < a.x + a.w; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float s = q[0] * px + q[1] * py + q[2], t = q[3] * px + q[4] * py + q[5];
            if (!(s >= 0.f && s < 1.f && t >= 0.f && t < 1.f)) continue;
            const Uint32 texel = step.pixels ? Sample(step, step.texels.x + s * step.texels.w - 0.5f,
                                                      step.texels.y + (1.f - t) * step.texels.h - 0.5f)
                                             : plain;
            pixels::CopyOver(&texel, row + x, 1, mod);
        }
    }
}

} // namespace engine::render
