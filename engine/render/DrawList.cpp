#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/FramePlan.h"
#include "engine/render/PixelOps.h"
#include "engine/platform/Workers.h"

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
    keptSteps_.reset();
}

void FrameComposer::Present(SDL_Surface* frame, std::vector<DrawStep> steps) {
    const size_t pitch = static_cast<size_t>(frame->pitch);
    const size_t bytes = pitch * static_cast<size_t>(frame->h);
    if (keptSteps_ && keptBytes_ != bytes) keptSteps_.reset();   // a copy of another frame
    FramePlanInput in;
    in.width = frame->w;
    in.height = frame->h;
    in.packedRows = frame->pitch == frame->w * 4;
    in.shown = shown_;
    if (keptSteps_) in.kept = *keptSteps_;
    FramePlan plan = PlanFrame(in, std::move(steps));
    if (plan.keepAt) {
        if (keptBytes_ != bytes) {   // the buffer is kept from one copy to the next
            keptPixels_.reset(new uint8_t[bytes]);
            keptBytes_ = bytes;
        }
        keptSteps_.emplace(plan.steps.begin(), plan.steps.begin() + static_cast<std::ptrdiff_t>(*plan.keepAt));
    }

    // The drawing goes in bands of rows side by side: a step writes only its own area, so each
    // band can take every step clipped to its rows.
    const int bands = std::clamp(frame->h / 8, 1, static_cast<int>(std::min<size_t>(ParallelWidth(), 8)));
    const int bandRows = (frame->h + bands - 1) / bands;
    auto* pixels = static_cast<uint8_t*>(frame->pixels);
    const std::vector<DrawStep>& todo = plan.steps;
    InParallel(static_cast<size_t>(bands), [&](size_t band) {
        const int y0 = static_cast<int>(band) * bandRows, y1 = std::min(frame->h, y0 + bandRows);
        if (y0 >= y1) return;
        if (plan.dimmedOnTheWayBack) {
            const SDL_Color& c = todo[plan.start].colour;
            pixels::FillOverFrom(reinterpret_cast<const Uint32*>(keptPixels_.get() + static_cast<size_t>(y0) * pitch), Row(frame, y0),
                                 frame->w * (y1 - y0), c.r, c.g, c.b, c.a);
        }
        for (const SDL_Rect& p : plan.putBack) {
            const int top = std::max(p.y, y0), bottom = std::min(p.y + p.h, y1);
            if (top >= bottom) continue;
            if (p.x == 0 && p.w == frame->w) {   // whole rows: one copy (much faster than row by row)
                const size_t at = static_cast<size_t>(top) * pitch;
                std::memcpy(pixels + at, keptPixels_.get() + at, static_cast<size_t>(bottom - top) * pitch);
                continue;
            }
            for (int y = top; y < bottom; ++y) {
                const size_t at = static_cast<size_t>(y) * pitch + static_cast<size_t>(p.x) * 4;
                std::memcpy(pixels + at, keptPixels_.get() + at, static_cast<size_t>(p.w) * 4);
            }
        }
        for (size_t i = plan.first; i < todo.size(); ++i) {
            if (plan.keepAt == i) {
                const size_t at = static_cast<size_t>(y0) * pitch;
                std::memcpy(keptPixels_.get() + at, pixels + at, static_cast<size_t>(y1 - y0) * pitch);
            }
            const DrawStep& step = todo[i];
            const int top = std::max(step.area.y, y0), bottom = std::min(step.area.y + step.area.h, y1);
            if (top >= bottom) continue;
            DrawStep part = step;
            part.area.y = top;
            part.area.h = bottom - top;
            part.from.y += top - step.area.y;
            Draw(frame, part);
        }
    });
    lastDrawn_ = plan.steps.size() - plan.start;
    lastChanged_ = shown_.empty() || plan.fromKept || plan.start != shown_.size() || plan.steps.size() != shown_.size();
    shown_ = std::move(plan.steps);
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

namespace {
// The pixels of a turned step's source part, bilinear between texel centres, the edges held:
// what does not change from one pixel to the next is worked out once for the step.
class Sampler {
public:
    explicit Sampler(const DrawStep& step)
        : pixels_(static_cast<const Uint8*>(step.pixels->pixels)), pitch_(step.pixels->pitch), lastX_(step.pixels->w - 1),
          lastY_(step.pixels->h - 1), left_(step.texels.x), top_(step.texels.y),
          right_(std::max(left_, left_ + step.texels.w - 1)), bottom_(std::max(top_, top_ + step.texels.h - 1)) {}

    Uint32 operator()(float x, float y) const {
        x = std::clamp(x, left_, right_);
        y = std::clamp(y, top_, bottom_);
        const int x0 = std::clamp(static_cast<int>(x), 0, lastX_), y0 = std::clamp(static_cast<int>(y), 0, lastY_);
        const int x1 = std::min(x0 + 1, lastX_), y1 = std::min(y0 + 1, lastY_);
        const Uint32 fx = static_cast<Uint32>((x - static_cast<float>(x0)) * 256), fy = static_cast<Uint32>((y - static_cast<float>(y0)) * 256);
        const auto* r0 = reinterpret_cast<const Uint32*>(pixels_ + y0 * pitch_);
        const auto* r1 = reinterpret_cast<const Uint32*>(pixels_ + y1 * pitch_);
        // Per channel c: (c00 (256 - fx) + c01 fx) (256 - fy) + (c10 (256 - fx) + c11 fx) fy, plus
        // 2^15, over 2^16. The row sums u fit 16 bits; the sum across the rows (up to 24 bits)
        // is taken in two halves, of u's high bytes (H) and low bytes (L): it is 256 H + L, and
        // (256 H + L + 2^15) >> 16 is (H + 128 + (L >> 8)) >> 8, all in 16-bit lanes, four
        // channels of both rows at once.
        using Bytes = uint8_t __attribute__((vector_size(8)));
        using Lanes = uint16_t __attribute__((vector_size(16)));
        auto lanes = [](Uint32 upper, Uint32 lower) {
            const uint64_t both = upper | uint64_t{lower} << 32;
            Bytes b;
            std::memcpy(&b, &both, sizeof b);
            return __builtin_convertvector(b, Lanes);
        };
        const Lanes rows = lanes(r0[x0], r1[x0]) * static_cast<uint16_t>(256 - fx) + lanes(r0[x1], r1[x1]) * static_cast<uint16_t>(fx);
        const uint16_t gy = static_cast<uint16_t>(256 - fy), wy = static_cast<uint16_t>(fy);
        const Lanes weight = {gy, gy, gy, gy, wy, wy, wy, wy};
        const Lanes high = (rows >> 8) * weight, low = (rows & 255) * weight;
        const Lanes h = high + __builtin_shufflevector(high, high, 4, 5, 6, 7, 0, 1, 2, 3);
        const Lanes l = low + __builtin_shufflevector(low, low, 4, 5, 6, 7, 0, 1, 2, 3);
        const Bytes mixed = __builtin_convertvector((h + 128 + (l >> 8)) >> 8, Bytes);
        Uint32 out;
        std::memcpy(&out, &mixed, sizeof out);
        return out;
    }

private:
    const Uint8* pixels_;
    int pitch_, lastX_, lastY_;
    float left_, top_, right_, bottom_;
};

// Which pixels of a turned step's area have their centre inside the quad, row by row. A
// row's pixels inside form one run: s and t are each computed the same way for every pixel,
// so each rises (or falls) steadily along the row, rounding included, and the pixels where
// both lie in [0, 1) are one run. The run is found from its edges as estimated by solving
// for s and t, then settled by testing the pixels there, so a row costs a few tests however
// wide it is, and the pixels found are exactly those whose centre tests inside.
class TurnedRows {
public:
    explicit TurnedRows(const DrawStep& step) : q_(step.toQuad), a_(step.area) {}

    // Sets [x0, x1) to row y's run; false when the row has none.
    bool Run(int y, int& x0, int& x1) const {
        const float py = static_cast<float>(y) + 0.5f;
        const int left = a_.x, right = a_.x + a_.w;
        auto inside = [&](int x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float s = q_[0] * px + q_[1] * py + q_[2], t = q_[3] * px + q_[4] * py + q_[5];
            return s >= 0.f && s < 1.f && t >= 0.f && t < 1.f;
        };
        int lo = left, hi = right;
        Estimate(q_[0], q_[1] * py + q_[2], lo, hi);
        Estimate(q_[3], q_[4] * py + q_[5], lo, hi);
        // The first pixel: walk out from an inside estimate, or on to the first inside one.
        if (lo < hi && inside(lo)) {
            while (lo > left && inside(lo - 1)) --lo;
        } else {
            while (lo < hi && !inside(lo)) ++lo;
            if (lo == hi) {   // none where estimated: look along the whole row
                for (lo = left; lo < right && !inside(lo); ++lo) {}
                if (lo == right) return false;
                hi = lo + 1;
            }
        }
        // The last one, from the first (which is inside).
        hi = std::max(hi, lo + 1);
        if (inside(hi - 1)) {
            while (hi < right && inside(hi)) ++hi;
        } else {
            while (!inside(hi - 1)) --hi;
        }
        x0 = lo;
        x1 = hi;
        return true;
    }

private:
    // Narrows [lo, hi) to the pixels x whose centre gives 0 <= k (x + 0.5) + c < 1, solved in
    // doubles and widened by two pixels each way: an estimate, settled by the tests.
    static void Estimate(float k, float c, int& lo, int& hi) {
        if (k == 0.f || !std::isfinite(k) || !std::isfinite(c)) return;
        double from = (0.0 - c) / k - 0.5, to = (1.0 - c) / k - 0.5;
        if (from > to) std::swap(from, to);
        if (from - 2 > lo) lo = static_cast<int>(std::min<double>(from - 2, hi));
        if (to + 3 < hi) hi = static_cast<int>(std::max<double>(to + 3, lo));
    }

    const std::array<float, 6>& q_;
    const SDL_Rect& a_;
};

// Calls visit(pixel, u, v) for each pixel of the step's area whose centre lies inside the turned
// quad, with u, v the texel position it samples.
template <typename Visit>
void ForEachTurnedPixel(SDL_Surface* surface, const DrawStep& step, Visit&& visit) {
    const auto& q = step.toQuad;
    const SDL_Rect& a = step.area;
    const TurnedRows rows(step);
    for (int y = a.y; y < a.y + a.h; ++y) {
        int x0 = 0, x1 = 0;
        if (!rows.Run(y, x0, x1)) continue;
        Uint32* row = Row(surface, y);
        const float py = static_cast<float>(y) + 0.5f;
        for (int x = x0; x < x1; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float s = q[0] * px + q[1] * py + q[2], t = q[3] * px + q[4] * py + q[5];
            visit(row[x], step.texels.x + s * step.texels.w - 0.5f, step.texels.y + (1.f - t) * step.texels.h - 0.5f);
        }
    }
}
} // namespace

void FrameComposer::TurnInto(SDL_Surface* out, const DrawStep& step) {
    const Sampler sample(step);
    ForEachTurnedPixel(out, step, [&](Uint32& pixel, float u, float v) { pixel = sample(u, v); });
}

void FrameComposer::DrawTurned(SDL_Surface* frame, const DrawStep& step) {
    const SDL_Color& c = step.colour;
    if (!step.pixels) {   // a plain colour: each row's run is one blended fill
        const TurnedRows rows(step);
        for (int y = step.area.y; y < step.area.y + step.area.h; ++y) {
            int x0 = 0, x1 = 0;
            if (rows.Run(y, x0, x1)) pixels::FillOver(Row(frame, y) + x0, x1 - x0, c.r, c.g, c.b, c.a);
        }
        return;
    }
    const pixels::Modulation mod{c.r, c.g, c.b, c.a};
    const Sampler sample(step);
    ForEachTurnedPixel(frame, step, [&](Uint32& pixel, float u, float v) {
        const Uint32 texel = sample(u, v);
        pixels::CopyOver(&texel, &pixel, 1, mod);
    });
}

} // namespace engine::render
