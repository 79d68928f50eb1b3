#include "engine/render/Renderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Files.h"
#include "engine/base/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/DrawList.h"
#include "engine/render/PixelOps.h"
#include "engine/render/Workers.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// Something the painter copies from: an image's texture or a label's text picture, with what
// drawing it has taught: which of its rectangles hold one colour (drawn as fills, far cheaper
// than copies), and copies stretched to the sizes they are drawn at (a software stretch is
// costly, and most things are drawn at one size frame after frame).
// A copy to stretch: made after the frame's steps are known, all of a frame's side by side.
struct StretchJob {
    SDL_Surface* from;
    SDL_Rect part;
    SDL_Surface* to;
    int y0 = 0, y1 = 0;   // the rows of `to` this job writes
};


uint64_t NextSerial() {
    static uint64_t last = 0;
    return ++last;
}

// Pixel buffers of stretched copies, kept for the next ones: an animation makes new copies
// every frame, and fresh memory costs more to touch the first time than the stretching.
class BufferPool {
public:
    ~BufferPool() {
        for (auto& [s, b] : lent_) SDL_FreeSurface(s);
    }

    // A surface of w x h whose pixels are not cleared.
    SDL_Surface* Take(int w, int h) {
        const size_t need = static_cast<size_t>(w) * static_cast<size_t>(h);
        Buffer buffer;
        if (auto it = kept_.lower_bound(need); it != kept_.end() && it->first <= 2 * need) {
            buffer = std::move(it->second);
            keptPixels_ -= it->first;
            kept_.erase(it);
        } else {
            buffer = {std::make_unique_for_overwrite<Uint32[]>(need), need};
        }
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(buffer.pixels.get(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
        if (s) lent_.emplace(s, std::move(buffer));
        return s;
    }

    void Give(SDL_Surface* s) {
        auto it = lent_.find(s);
        SDL_FreeSurface(s);
        if (it == lent_.end()) return;
        keptPixels_ += it->second.capacity;
        kept_.emplace(it->second.capacity, std::move(it->second));
        lent_.erase(it);
        while (keptPixels_ > kMaxKeptPixels && !kept_.empty()) {   // the largest go first
            auto last = std::prev(kept_.end());
            keptPixels_ -= last->first;
            kept_.erase(last);
        }
    }

private:
    struct Buffer {
        std::unique_ptr<Uint32[]> pixels;
        size_t capacity = 0;
    };
    static constexpr size_t kMaxKeptPixels = 8u << 20;   // 32 MB
    std::map<SDL_Surface*, Buffer> lent_;
    std::multimap<size_t, Buffer> kept_;
    size_t keptPixels_ = 0;
};

class Source {
public:
    Source(SDL_Surface* surface, bool ownsSurface, BufferPool& pool)
        : surface_(surface), ownsSurface_(ownsSurface), opaque_(surface && IsOpaque(surface)), serial_(NextSerial()), pool_(pool) {}
    ~Source() {
        DropStretched(-1);
        if (ownsSurface_ && surface_) SDL_FreeSurface(surface_);
    }
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;

    SDL_Surface* Surface() const { return surface_; }
    uint64_t Serial() const { return serial_; }
    bool Opaque() const { return opaque_; }
    int Width() const { return surface_ ? surface_->w : 0; }
    int Height() const { return surface_ ? surface_->h : 0; }

    // The colour (ARGB) of every pixel of `r`, when they all have one.
    std::optional<Uint32> Uniform(const SDL_Rect& r) {
        const std::array<int, 4> key{r.x, r.y, r.w, r.h};
        if (auto it = uniform_.find(key); it != uniform_.end()) return it->second;
        std::optional<Uint32> found;
        if (Inside(r)) {
            const Uint32 first = Row(r.y)[r.x];
            found = first;
            for (int y = r.y; y < r.y + r.h && found; ++y) {
                const Uint32* row = Row(y);
                for (int x = r.x; x < r.x + r.w; ++x)
                    if (row[x] != first) {
                        found.reset();
                        break;
                    }
            }
        }
        return uniform_[key] = found;
    }

    struct Copy {
        SDL_Surface* surface = nullptr;
        uint64_t serial = 0;
        long long frame = 0;
    };

    // `r` stretched (linear filtering) to w x h; none when it cannot be made. A new copy is
    // filled by the job it adds to `jobs`.
    const Copy* Stretched(const SDL_Rect& r, int w, int h, long long frame, std::vector<StretchJob>& jobs) {
        const std::array<int, 6> key{r.x, r.y, r.w, r.h, w, h};
        if (auto it = stretched_.find(key); it != stretched_.end()) {
            it->second.frame = frame;
            return &it->second;
        }
        if (!Inside(r)) return nullptr;
        SDL_Surface* out = pool_.Take(w, h);
        if (!out) return nullptr;
        jobs.push_back({surface_, r, out});
        return &(stretched_[key] = {out, NextSerial(), frame});
    }

    // Lets go of the stretched copies not drawn in `frame` (all of them for -1).
    void DropStretched(long long frame) {
        for (auto it = stretched_.begin(); it != stretched_.end();)
            if (it->second.frame != frame) {
                pool_.Give(it->second.surface);
                it = stretched_.erase(it);
            } else {
                ++it;
            }
    }

private:
    static bool IsOpaque(SDL_Surface* s) {
        if (s->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
        for (int y = 0; y < s->h; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < s->w; ++x)
                if ((row[x] >> 24) != 0xff) return false;
        }
        return true;
    }
    bool Inside(const SDL_Rect& r) const {
        return surface_ && surface_->format->format == SDL_PIXELFORMAT_ARGB8888 && r.x >= 0 && r.y >= 0 && r.w > 0 &&
               r.h > 0 && r.x + r.w <= surface_->w && r.y + r.h <= surface_->h;
    }
    const Uint32* Row(int y) const {
        return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch);
    }

    SDL_Surface* surface_ = nullptr;
    bool ownsSurface_ = false;
    bool opaque_ = false;             // no pixel with alpha below 255: copied without blending
    uint64_t serial_ = 0;
    BufferPool& pool_;
    std::map<std::array<int, 4>, std::optional<Uint32>> uniform_;
    std::map<std::array<int, 6>, Copy> stretched_;
};

struct CachedTexture {
    std::weak_ptr<Texture> texture;
    unsigned long long version = 0;  // the texture's version when it was taken
    std::unique_ptr<Source> source;
};

// A label's text as drawn: one picture a run, placed in the text block (pixels from its
// left edge and its top).
struct CachedText {
    struct Piece {
        std::unique_ptr<Source> source;   // owns the run's picture
        float x = 0;
        int y = 0;
    };
    Ref<Label> label;
    unsigned version = 0;
    std::vector<Piece> pieces;
};

struct RenderState {
    BufferPool pool;   // first, so that it outlives the copies lent from it
    bool hooked = false;
    bool everyFrame = false;
    SDL_Surface* frame = nullptr;
    Color clear = Color::Black();
    std::map<const Texture*, CachedTexture> textures;
    std::map<const Label*, CachedText> texts;
    struct Capture {
        std::string path;
        std::function<void(bool)> done;
    };
    std::vector<Capture> captures;
    long long drawn = 0;
    render::FrameComposer composer;
    std::vector<StretchJob> stretchJobs;   // of the frame being drawn

    ~RenderState() { Release(); }

    void DropCaches() {
        textures.clear();
        texts.clear();
    }

    void Release() {
        DropCaches();
        if (frame) SDL_FreeSurface(frame);
        frame = nullptr;
    }

    bool Prepare(int w, int h) {
        if (frame && frame->w == w && frame->h == h) return true;
        Release();
        composer.Forget();
        frame = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!frame) {
            Log::Error(std::string("Renderer: no frame surface: ") + SDL_GetError());
            return false;
        }
        return true;
    }
};

RenderState& State();

SDL_Color ToSdl(Color c, float alpha) {
    auto ch = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a * alpha)};
}

class Painter {
public:
    Painter(RenderState& s, std::vector<render::DrawStep>& steps)
        : s_(s), steps_(steps), height_(static_cast<float>(s.frame->h)) {}

    // The textures not decoded yet of the images this frame draws, and of those it passes by
    // only because they are transparent for now (fading in, most likely).
    void Undecoded(Object& root, std::vector<const Texture*>& drawn, std::vector<const Texture*>& soon) {
        gather_ = &drawn;
        soon_ = &soon;
        Node(root, 1.f, std::nullopt);
        gather_ = nullptr;
        soon_ = nullptr;
    }

    void GatherHidden(Object& o) {
        if (!o.IsAlive() || !o.ActiveSelf()) return;
        if (auto* image = o.GetComponent<Image>(); image && image->enabled && image->sprite && image->sprite->texture &&
                                                   image->sprite->texture->Undecoded())
            soon_->push_back(image->sprite->texture.get());
        for (Object* child : o.Children()) GatherHidden(*child);
    }

    void Clear(SDL_Color c) { Fill({0, 0, s_.frame->w, s_.frame->h}, {c.r, c.g, c.b, 255}); }
    void Canvas(Object& root) { Node(root, 1.f, std::nullopt); }

private:
    Vector2 ToSdlPoint(Vector2 p) const { return {p.x, height_ - p.y}; }
    static bool Overlaps(const Rect& a, const Rect& b) {
        return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
    }

    void SetClip(const std::optional<Rect>& clip) {
        if (!clip) {
            clip_.reset();
            return;
        }
        const int x0 = static_cast<int>(std::floor(clip->x));
        const int x1 = static_cast<int>(std::ceil(clip->x + clip->width));
        const int y0 = static_cast<int>(std::floor(height_ - (clip->y + clip->height)));
        const int y1 = static_cast<int>(std::ceil(height_ - clip->y));
        clip_ = SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }

    void Node(Object& o, float alpha, std::optional<Rect> clip) {
        if (!o.IsAlive() || !o.ActiveSelf()) return;
        if (auto* g = o.GetComponent<CanvasGroup>(); g && g->enabled) alpha *= std::clamp(g->alpha, 0.f, 1.f);
        if (alpha <= 0.f) {
            if (soon_) GatherHidden(o);
            return;
        }
        auto* rt = o.GetComponent<RectTransform>();
        // Graphics wholly outside the clip (or the frame) are skipped; their children are not.
        const Rect area = clip ? *clip : Rect{0, 0, static_cast<float>(s_.frame->w), height_};
        if (rt && Overlaps(rt->ScreenRect(), area)) {
            for (const auto& c : o.Components()) {
                if (!c->IsAlive() || !c->enabled) continue;
                auto* image = dynamic_cast<Image*>(c.get());
                if (gather_) {
                    if (image && image->sprite && image->sprite->texture && image->sprite->texture->Undecoded())
                        gather_->push_back(image->sprite->texture.get());
                } else if (image) {
                    DrawImage(*image, *rt, alpha);
                } else if (auto* label = dynamic_cast<Label*>(c.get())) {
                    DrawLabel(*label, *rt, alpha);
                }
            }
        }
        std::optional<Rect> childClip = clip;
        if (rt) {
            if (auto* mask = o.GetComponent<RectMask>(); mask && mask->enabled) {
                childClip = clip ? Intersect(*clip, rt->ScreenRect()) : rt->ScreenRect();
                if (childClip->width <= 0 || childClip->height <= 0) return;
                SetClip(childClip);
            }
        }
        for (Object* child : o.Children()) Node(*child, alpha, childClip);
        if (childClip != clip) SetClip(clip);
    }

    Source* SourceOf(const std::shared_ptr<Texture>& tex) {
        if (!tex || !tex->Surface()) return nullptr;
        auto it = s_.textures.find(tex.get());
        // A texture freed and another made at its address, or pixels written since: take it anew.
        if (it != s_.textures.end() && (it->second.texture.expired() || it->second.version != tex->Version())) {
            s_.textures.erase(it);
            it = s_.textures.end();
        }
        if (it == s_.textures.end()) {
            CachedTexture entry{tex, tex->Version(), std::make_unique<Source>(tex->Surface(), false, s_.pool)};
            it = s_.textures.emplace(tex.get(), std::move(entry)).first;
        }
        return it->second.source.get();
    }

    // A colour fill of `dst`, blended unless opaque.
    void Fill(const SDL_Rect& dst, SDL_Color color) {
        const SDL_Rect area = Visible(dst);
        if (area.w <= 0 || area.h <= 0) return;
        render::DrawStep step;
        step.kind = color.a == 255 ? render::DrawStep::Kind::Fill : render::DrawStep::Kind::Blend;
        step.area = area;
        step.colour = color;
        steps_.push_back(step);
    }

    // A copy of the same size as the source rectangle.
    void Copy(SDL_Surface* source, uint64_t serial, bool opaque, const SDL_Rect& from, const SDL_Rect& dst, SDL_Color color) {
        const SDL_Rect area = Visible(dst);
        if (area.w <= 0 || area.h <= 0) return;
        render::DrawStep step;
        step.kind = opaque && color.a == 255 ? render::DrawStep::Kind::Copy : render::DrawStep::Kind::CopyOver;
        step.area = area;
        step.colour = color;
        step.pixels = source;
        step.pixelsSerial = serial;
        step.from = {from.x + area.x - dst.x, from.y + area.y - dst.y};
        steps_.push_back(step);
    }

    // The part of `r` inside the frame and the clip rectangle.
    SDL_Rect Visible(const SDL_Rect& r) const {
        SDL_Rect area{0, 0, s_.frame->w, s_.frame->h};
        if (clip_ && !SDL_IntersectRect(&area, &*clip_, &area)) return {};
        if (!SDL_IntersectRect(&area, &r, &area)) return {};
        return area;
    }

    // Draws the local rectangle `r` under `m`, with the part uv (0..1, v downwards) of the
    // source; a plain colour without one.
    void Quad(Source* source, const Rect& r, const Affine2& m, SDL_FRect uv, SDL_Color color, bool snap = false) {
        if (r.width == 0 || r.height == 0 || color.a == 0) return;
        SDL_Rect from{0, 0, 0, 0};
        if (source) {
            const float tw = static_cast<float>(source->Width()), th = static_cast<float>(source->Height());
            from = {static_cast<int>(std::lround(uv.x * tw)), static_cast<int>(std::lround(uv.y * th)),
                    static_cast<int>(std::lround(uv.w * tw)), static_cast<int>(std::lround(uv.h * th))};
            if (from.w <= 0 || from.h <= 0) return;
            // One colour throughout: a fill of the colour the copy would give.
            if (const auto one = source->Uniform(from)) {
                auto mod = [](Uint32 c, Uint8 m) { return static_cast<Uint8>(c * m / 255); };
                color = {mod((*one >> 16) & 0xff, color.r), mod((*one >> 8) & 0xff, color.g), mod(*one & 0xff, color.b),
                         mod(*one >> 24, color.a)};
                if (color.a == 0) return;
                source = nullptr;
            }
        }
        const auto corners = Corners(m, r);   // bottom-left, top-left, top-right, bottom-right
        if (m.IsAxisAligned() && m.a > 0 && m.d > 0) {
            const Vector2 tl = ToSdlPoint(corners[1]);
            const Vector2 br = ToSdlPoint(corners[3]);
            SDL_Rect dst;
            if (snap) {   // keep the size, land on whole pixels
                dst = {static_cast<int>(std::lround(tl.x)), static_cast<int>(std::lround(tl.y)),
                       static_cast<int>(std::lround(br.x - tl.x)), static_cast<int>(std::lround(br.y - tl.y))};
            } else {      // round each edge, so that neighbouring quads meet without a seam
                const int x0 = static_cast<int>(std::lround(tl.x)), y0 = static_cast<int>(std::lround(tl.y));
                dst = {x0, y0, static_cast<int>(std::lround(br.x)) - x0, static_cast<int>(std::lround(br.y)) - y0};
            }
            if (dst.w <= 0 || dst.h <= 0) return;
            if (!source) {
                Fill(dst, color);
                return;
            }
            if (from.w == dst.w && from.h == dst.h) {
                Copy(source->Surface(), source->Serial(), source->Opaque(), from, dst, color);
            } else if (const Source::Copy* stretched = source->Stretched(from, dst.w, dst.h, s_.drawn, s_.stretchJobs)) {
                Copy(stretched->surface, stretched->serial, source->Opaque(), {0, 0, dst.w, dst.h}, dst, color);
            }
            return;
        }
        // Turned or mirrored: each frame pixel inside the quad samples the source, found by
        // taking its centre back through the transform into the rectangle (s, t in 0..1).
        render::DrawStep step;
        step.kind = render::DrawStep::Kind::Turned;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        for (int i = 0; i < 4; ++i) {
            const Vector2 p = ToSdlPoint(corners[static_cast<size_t>(i)]);
            x0 = i ? std::fmin(x0, p.x) : p.x, x1 = i ? std::fmax(x1, p.x) : p.x;
            y0 = i ? std::fmin(y0, p.y) : p.y, y1 = i ? std::fmax(y1, p.y) : p.y;
        }
        const int bx = static_cast<int>(std::floor(x0)), by = static_cast<int>(std::floor(y0));
        step.area = Visible({bx, by, static_cast<int>(std::ceil(x1)) - bx, static_cast<int>(std::ceil(y1)) - by});
        if (step.area.w <= 0 || step.area.h <= 0 || m.Determinant() == 0.f) return;
        // frame pixel (x, y) -> screen (x, H - y) -> local, through the inverse -> (s, t).
        const Affine2 inv = m.Inverse();
        const float sx = 1.f / r.width, sy = 1.f / r.height;
        step.toQuad = {inv.a * sx, -inv.c * sx, (inv.c * height_ + inv.tx - r.x) * sx,
                       inv.b * sy, -inv.d * sy, (inv.d * height_ + inv.ty - r.y) * sy};
        step.colour = color;
        if (source) {
            const float tw = static_cast<float>(source->Width()), th = static_cast<float>(source->Height());
            step.pixels = source->Surface();
            step.pixelsSerial = source->Serial();
            step.texels = {uv.x * tw, uv.y * th, uv.w * tw, uv.h * th};
        }
        steps_.push_back(step);
    }

    void DrawImage(Image& image, RectTransform& rt, float alpha) {
        const SDL_Color color = ToSdl(image.color, alpha);
        if (color.a == 0) return;
        Rect r = rt.LocalRect();
        const Affine2& m = rt.LocalToScreen();
        const Sprite* sprite = image.sprite.get();
        Source* source = sprite ? SourceOf(sprite->texture) : nullptr;
        if (!source) {
            Quad(nullptr, r, m, {0, 0, 1, 1}, color);
            return;
        }
        const float tw = static_cast<float>(sprite->texture->Width()), th = static_cast<float>(sprite->texture->Height());
        const Rect sr = sprite->rect;
        // Sprite rectangles count rows from the bottom; texture rows run from the top.
        auto uvOf = [&](float x0, float y0, float x1, float y1) {
            return SDL_FRect{x0 / tw, (th - y1) / th, (x1 - x0) / tw, (y1 - y0) / th};
        };
        const SpriteBorder& b = sprite->border;
        if (image.type == Image::Type::Sliced && (b.left > 0 || b.right > 0 || b.top > 0 || b.bottom > 0)) {
            // Corners keep their size unless the rectangle is smaller than the borders.
            const float sx = std::fmin(1.f, r.width / std::fmax(1e-6f, b.left + b.right));
            const float sy = std::fmin(1.f, r.height / std::fmax(1e-6f, b.bottom + b.top));
            const float xs[4] = {r.x, r.x + b.left * sx, r.x + r.width - b.right * sx, r.x + r.width};
            const float ys[4] = {r.y, r.y + b.bottom * sy, r.y + r.height - b.top * sy, r.y + r.height};
            const float us[4] = {sr.x, sr.x + b.left, sr.x + sr.width - b.right, sr.x + sr.width};
            const float vs[4] = {sr.y, sr.y + b.bottom, sr.y + sr.height - b.top, sr.y + sr.height};
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i) {
                    const Rect part{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
                    if (part.width <= 0 || part.height <= 0 || us[i + 1] <= us[i] || vs[j + 1] <= vs[j]) continue;
                    Quad(source, part, m, uvOf(us[i], vs[j], us[i + 1], vs[j + 1]), color);
                }
            return;
        }
        if (image.preserveAspect && sr.width > 0 && sr.height > 0 && r.width > 0 && r.height > 0) {
            const float aspect = sr.width / sr.height;
            if (r.width / r.height > aspect) {
                const float w = r.height * aspect;
                r = {r.x + (r.width - w) / 2, r.y, w, r.height};
            } else {
                const float h = r.width / aspect;
                r = {r.x, r.y + (r.height - h) / 2, r.width, h};
            }
        }
        Quad(source, r, m, uvOf(sr.x, sr.y, sr.x + sr.width, sr.y + sr.height), color);
    }

    void DrawLabel(Label& label, RectTransform& rt, float alpha) {
        const TextLayout& layout = label.Layout();
        if (layout.lines.empty()) return;
        auto it = s_.texts.find(&label);
        if (it != s_.texts.end() && (!it->second.label || it->second.version != label.LayoutVersion())) {
            s_.texts.erase(it);
            it = s_.texts.end();
        }
        if (it == s_.texts.end()) {
            CachedText entry;
            entry.label = Ref<Label>(&label);
            entry.version = label.LayoutVersion();
            RasterizeText(layout, entry);
            it = s_.texts.emplace(&label, std::move(entry)).first;
        }
        const float s = rt.PixelScale() > 0 ? rt.PixelScale() : 1.f;
        const Rect r = rt.LocalRect();
        const float blockH = layout.height / s;
        const float top = r.y + r.height - (r.height - blockH) * VerticalFraction(label.alignment);
        const Affine2& m = rt.LocalToScreen();
        // Unscaled text maps one picture pixel to one screen pixel.
        const bool snap = m.IsAxisAligned() && std::fabs(m.a - s) < 1e-4f && std::fabs(m.d - s) < 1e-4f;
        for (const CachedText::Piece& piece : it->second.pieces) {
            const float w = static_cast<float>(piece.source->Width()), h = static_cast<float>(piece.source->Height());
            const Rect quad{r.x + piece.x / s, top - (piece.y + h) / s, w / s, h / s};
            Quad(piece.source.get(), quad, m, {0, 0, 1, 1}, ToSdl(Color::White(), alpha), snap);
        }
    }

    // Each run is a picture of its own, drawn where the layout puts it (runs that touch are
    // blended on the frame): one picture for the whole block would cost a copy of them all.
    void RasterizeText(const TextLayout& layout, CachedText& out) {
        float left = 0;
        bool first = true;
        for (const TextLine& line : layout.lines) {
            if (line.runs.empty()) continue;
            left = first ? line.x : std::fmin(left, line.x);
            first = false;
        }
        for (const TextLine& line : layout.lines)
            for (const TextRun& run : line.runs) {
                if (!run.font || run.text.empty()) continue;
                TTF_SetFontScriptName(run.font, run.script.c_str());
                SDL_Surface* surf = TTF_RenderUTF8_Blended(run.font, run.text.c_str(), ToSdl(run.color, 1.f));
                if (!surf) continue;
                CachedText::Piece piece;
                // Whole pixels apart from the block's leftmost line, so that runs meet exactly.
                piece.x = left + static_cast<float>(std::lround(line.x + run.x - left));
                // The picture's baseline lies the font's ascent, and any rows of stacked marks
                // the renderer added above it, below the picture's top.
                piece.y = static_cast<int>(std::lround(line.top + line.ascent)) - TTF_FontAscent(run.font) - run.inkAbove;
                piece.source = std::make_unique<Source>(surf, true, s_.pool);
                out.pieces.push_back(std::move(piece));
            }
    }

    RenderState& s_;
    std::vector<render::DrawStep>& steps_;
    float height_;
    std::optional<SDL_Rect> clip_;   // the renderer's clip rectangle, frame pixels
    std::vector<const Texture*>* gather_ = nullptr;   // collecting instead of drawing
    std::vector<const Texture*>* soon_ = nullptr;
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
    Painter painter(s, steps);
    // Pictures first drawn in this frame (a screen coming up) are decoded side by side.
    std::vector<const Texture*> undecoded, soon;
    for (Canvas* canvas : ui::RootCanvases()) painter.Undecoded(canvas->GetObject(), undecoded, soon);
    std::sort(undecoded.begin(), undecoded.end());
    undecoded.erase(std::unique(undecoded.begin(), undecoded.end()), undecoded.end());
    for (const Texture* t : soon) t->DecodeSoon();
    render::InParallel(undecoded.size(), [&](size_t i) { undecoded[i]->DecodeNow(); });
    painter.Clear(ToSdl(s.clear, 1.f));
    for (Canvas* canvas : ui::RootCanvases()) painter.Canvas(canvas->GetObject());
    // The frame's new stretched copies, side by side (a card scaling in stretches all its parts
    // every frame).
    // Large copies are cut into bands of rows, so that one of them does not keep the rest waiting.
    std::vector<StretchJob> jobs;
    for (const StretchJob& job : s.stretchJobs) {
        const int rows = std::max(8, (1 << 15) / std::max(1, job.to->w));
        for (int y = 0; y < job.to->h; y += rows) {
            StretchJob band = job;
            band.y0 = y;
            band.y1 = std::min(job.to->h, y + rows);
            jobs.push_back(band);
        }
    }
    render::InParallel(jobs.size(), [&](size_t i) {
        const StretchJob& job = jobs[i];
        const SDL_Rect& r = job.part;
        const auto* from = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(job.from->pixels) + r.y * job.from->pitch) + r.x;
        pixels::Stretch(from, job.from->pitch / 4, r.w, r.h, static_cast<Uint32*>(job.to->pixels), job.to->pitch / 4, job.to->w,
                        job.to->h, job.y0, job.y1);
    });
    s.stretchJobs.clear();
    s.composer.Present(s.frame, std::move(steps));
    ++s.drawn;
    // Pictures of destroyed labels and freed textures go, and copies not drawn this frame.
    std::erase_if(s.texts, [](const auto& entry) { return !entry.second.label; });
    std::erase_if(s.textures, [](const auto& entry) { return entry.second.texture.expired(); });
    for (auto& [k, t] : s.texts)
        for (CachedText::Piece& piece : t.pieces) piece.source->DropStretched(s.drawn - 1);
    for (auto& [k, t] : s.textures) t.source->DropStretched(s.drawn - 1);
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

} // namespace engine
