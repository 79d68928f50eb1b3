// The painter (Painter.h), from the tree down to the steps:
//   the walk      Node, Graphics, GatherHidden, SetClip, Visible
//   steps         Fill, Copy, Quad (Upright: fills and copies; Turned: sampled quads)
//   graphics      DrawImage (plain, kept in proportion), DrawSliced, DrawLabel
#include "engine/render/Painter.h"

#include <algorithm>
#include <cmath>

#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"

namespace engine::render {

namespace {

bool Overlaps(const Rect& a, const Rect& b) {
    return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
}

bool NeedsDecoding(const Image& image) {
    return image.sprite && image.sprite->texture && image.sprite->texture->Undecoded();
}

// The part uv (0..1, v downwards) of the source in its pixels; a source of one colour there
// becomes a plain colour, `color` modulated by it (the source is then none). False when nothing
// is to be drawn.
bool Texels(Source*& source, SDL_FRect uv, SDL_Rect& from, SDL_Color& color) {
    const float tw = static_cast<float>(source->Width()), th = static_cast<float>(source->Height());
    from = {static_cast<int>(std::lround(uv.x * tw)), static_cast<int>(std::lround(uv.y * th)), static_cast<int>(std::lround(uv.w * tw)),
            static_cast<int>(std::lround(uv.h * th))};
    if (from.w <= 0 || from.h <= 0) return false;
    if (const auto one = source->Uniform(from)) {   // a fill of the colour the copy would give
        auto mod = [](Uint32 c, Uint8 m) { return static_cast<Uint8>(c * m / 255); };
        color = {mod((*one >> 16) & 0xff, color.r), mod((*one >> 8) & 0xff, color.g), mod(*one & 0xff, color.b), mod(*one >> 24, color.a)};
        if (color.a == 0) return false;
        source = nullptr;
    }
    return true;
}

// A sprite's part (texture pixels, rows counted from the bottom) as uv of its texture, whose
// rows run from the top.
SDL_FRect UvOf(float tw, float th, float x0, float y0, float x1, float y1) { return SDL_FRect{x0 / tw, (th - y1) / th, (x1 - x0) / tw, (y1 - y0) / th}; }

// `r` shrunk about its centre to the aspect of the sprite rectangle `sr`.
Rect FitAspect(Rect r, const Rect& sr) {
    const float aspect = sr.width / sr.height;
    if (r.width / r.height > aspect) {
        const float w = r.height * aspect;
        return {r.x + (r.width - w) / 2, r.y, w, r.height};
    }
    const float h = r.width / aspect;
    return {r.x, r.y + (r.height - h) / 2, r.width, h};
}

} // namespace

Painter::Painter(RenderCache& cache, int width, int height, long long frame, std::vector<DrawStep>& steps)
    : cache_(cache), width_(width), height_(static_cast<float>(height)), frame_(frame), steps_(steps) {}

void Painter::Undecoded(Object& root, std::vector<const Texture*>& drawn, std::vector<const Texture*>& soon) {
    gather_ = &drawn;
    soon_ = &soon;
    Node(root, 1.f, std::nullopt);
    gather_ = nullptr;
    soon_ = nullptr;
}

void Painter::Clear(SDL_Color c) { Fill({0, 0, width_, static_cast<int>(height_)}, {c.r, c.g, c.b, 255}); }

void Painter::Canvas(Object& root) { Node(root, 1.f, std::nullopt); }

// ---- the walk ----

void Painter::Node(Object& o, float alpha, std::optional<Rect> clip) {
    if (!o.IsAlive() || !o.ActiveSelf()) return;
    if (auto* g = o.GetComponent<CanvasGroup>(); g && g->enabled) alpha *= std::clamp(g->alpha, 0.f, 1.f);
    if (alpha <= 0.f) {
        if (soon_) GatherHidden(o);
        return;
    }
    auto* rt = o.GetComponent<RectTransform>();
    const Rect area = clip ? *clip : Rect{0, 0, static_cast<float>(width_), height_};
    if (rt && Overlaps(rt->ScreenRect(), area)) Graphics(o, *rt, alpha);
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

// The element's images and labels, in component order (or the undecoded textures of its images).
void Painter::Graphics(Object& o, RectTransform& rt, float alpha) {
    for (const auto& c : o.Components()) {
        if (!c->IsAlive() || !c->enabled) continue;
        auto* image = dynamic_cast<Image*>(c.get());
        if (gather_) {
            if (image && NeedsDecoding(*image)) gather_->push_back(image->sprite->texture.get());
        } else if (image) {
            DrawImage(*image, rt, alpha);
        } else if (auto* label = dynamic_cast<Label*>(c.get())) {
            DrawLabel(*label, rt, alpha);
        }
    }
}

void Painter::GatherHidden(Object& o) {
    if (!o.IsAlive() || !o.ActiveSelf()) return;
    if (auto* image = o.GetComponent<Image>(); image && image->enabled && NeedsDecoding(*image))
        soon_->push_back(image->sprite->texture.get());
    for (Object* child : o.Children()) GatherHidden(*child);
}

void Painter::SetClip(const std::optional<Rect>& clip) {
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

// The part of `r` inside the frame and the clip rectangle.
SDL_Rect Painter::Visible(const SDL_Rect& r) const {
    SDL_Rect area{0, 0, width_, static_cast<int>(height_)};
    if (clip_ && !SDL_IntersectRect(&area, &*clip_, &area)) return {};
    if (!SDL_IntersectRect(&area, &r, &area)) return {};
    return area;
}

// ---- steps ----

// A colour fill of `dst`, blended unless opaque.
void Painter::Fill(const SDL_Rect& dst, SDL_Color color) {
    const SDL_Rect area = Visible(dst);
    if (area.w <= 0 || area.h <= 0) return;
    DrawStep step;
    step.kind = color.a == 255 ? DrawStep::Kind::Fill : DrawStep::Kind::Blend;
    step.area = area;
    step.colour = color;
    steps_.push_back(step);
}

// A copy of the same size as the source rectangle.
void Painter::Copy(SDL_Surface* source, uint64_t serial, bool opaque, const SDL_Rect& from, const SDL_Rect& dst, SDL_Color color) {
    const SDL_Rect area = Visible(dst);
    if (area.w <= 0 || area.h <= 0) return;
    DrawStep step;
    step.kind = opaque && color.a == 255 ? DrawStep::Kind::Copy : DrawStep::Kind::CopyOver;
    step.area = area;
    step.colour = color;
    step.pixels = source;
    step.pixelsSerial = serial;
    step.from = {from.x + area.x - dst.x, from.y + area.y - dst.y};
    steps_.push_back(step);
}

// Draws the local rectangle `r` under `m`, with the part uv (0..1, v downwards) of the source;
// a plain colour without one. Upright quads are fills and copies (stretched ones first
// stretched to their size); turned or mirrored ones sample the source pixel by pixel.
void Painter::Quad(Source* source, const Rect& r, const Affine2& m, SDL_FRect uv, SDL_Color color, bool snap) {
    if (r.width == 0 || r.height == 0 || color.a == 0) return;
    SDL_Rect from{0, 0, 0, 0};
    if (source && !Texels(source, uv, from, color)) return;
    const auto corners = Corners(m, r);   // bottom-left, top-left, top-right, bottom-right
    if (m.IsAxisAligned() && m.a > 0 && m.d > 0) Upright(source, from, corners, color, snap);
    else Turned(source, r, m, uv, corners, color);
}

void Painter::Upright(Source* source, const SDL_Rect& from, const std::array<Vector2, 4>& corners, SDL_Color color, bool snap) {
    const Vector2 tl = ToSdlPoint(corners[1]);
    const Vector2 br = ToSdlPoint(corners[3]);
    SDL_Rect dst;
    if (snap) {   // keep the size, land on whole pixels
        dst = {static_cast<int>(std::lround(tl.x)), static_cast<int>(std::lround(tl.y)), static_cast<int>(std::lround(br.x - tl.x)),
               static_cast<int>(std::lround(br.y - tl.y))};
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
    } else if (const Source::Copy* stretched = source->Stretched(from, dst.w, dst.h, frame_, cache_.StretchJobs())) {
        Copy(stretched->surface, stretched->serial, source->Opaque(), {0, 0, dst.w, dst.h}, dst, color);
    }
}

// Each frame pixel inside the quad samples the source, found by taking its centre back through
// the transform into the rectangle (s, t in 0..1).
void Painter::Turned(Source* source, const Rect& r, const Affine2& m, SDL_FRect uv, const std::array<Vector2, 4>& corners, SDL_Color color) {
    DrawStep step;
    step.kind = DrawStep::Kind::Turned;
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
    step.toQuad = {inv.a * sx, -inv.c * sx, (inv.c * height_ + inv.tx - r.x) * sx, inv.b * sy, -inv.d * sy, (inv.d * height_ + inv.ty - r.y) * sy};
    step.colour = color;
    if (source) {
        const float tw = static_cast<float>(source->Width()), th = static_cast<float>(source->Height());
        step.pixels = source->Surface();
        step.pixelsSerial = source->Serial();
        step.texels = {uv.x * tw, uv.y * th, uv.w * tw, uv.h * th};
        if (TurnedCopy(*source, step, x0, y0, x1, y1)) return;
    }
    steps_.push_back(step);
}

// A textured turned quad as a copy of the quad turned once at this size and angle (sampling
// every pixel every frame costs far more): the picture has a pixel of margin around the quad,
// and is placed on whole pixels where the quad lies.
bool Painter::TurnedCopy(Source& source, const DrawStep& step, float x0, float y0, float x1, float y1) {
    const auto& q = step.toQuad;
    const float det = q[0] * q[4] - q[1] * q[3];
    if (!(std::fabs(det) > 0.f)) return false;
    const int ox = static_cast<int>(std::floor(x0)) - 1, oy = static_cast<int>(std::floor(y0)) - 1;
    const int w = static_cast<int>(std::ceil(x1)) - ox + 1, h = static_cast<int>(std::ceil(y1)) - oy + 1;
    // The map from the picture's pixels: frame pixel (ox + u, oy + v) is its pixel (u, v).
    std::array<float, 6> local = q;
    local[2] = q[0] * static_cast<float>(ox) + q[1] * static_cast<float>(oy) + q[2];
    local[5] = q[3] * static_cast<float>(ox) + q[4] * static_cast<float>(oy) + q[5];
    const Source::TurnedCopy* turned = source.Turned(local, step.texels, w, h, frame_, cache_.StretchJobs());
    if (!turned) return false;
    // The kept picture lies where its map meets this quad's: (dx, dy) from (ox, oy), rounded.
    const float dc = turned->c - local[2], df = turned->f - local[5];
    const int px = ox + static_cast<int>(std::lround((q[4] * dc - q[1] * df) / det));
    const int py = oy + static_cast<int>(std::lround((q[0] * df - q[3] * dc) / det));
    const SDL_Rect at{px, py, turned->surface->w, turned->surface->h};
    const SDL_Rect area = Visible(at);
    if (area.w <= 0 || area.h <= 0) return true;
    DrawStep copy;
    copy.kind = DrawStep::Kind::CopyOver;
    copy.area = area;
    copy.colour = step.colour;
    copy.pixels = turned->surface;
    copy.pixelsSerial = turned->serial;
    copy.from = {area.x - at.x, area.y - at.y};
    steps_.push_back(copy);
    return true;
}

// ---- graphics ----

void Painter::DrawImage(Image& image, RectTransform& rt, float alpha) {
    const SDL_Color color = ToSdl(image.color, alpha);
    if (color.a == 0) return;
    Rect r = rt.LocalRect();
    const Affine2& m = rt.LocalToScreen();
    const Sprite* sprite = image.sprite.get();
    Source* source = sprite ? cache_.SourceOf(sprite->texture) : nullptr;
    if (!source) {
        Quad(nullptr, r, m, {0, 0, 1, 1}, color);
        return;
    }
    const SpriteBorder& b = sprite->border;
    if (image.type == Image::Type::Sliced && (b.left > 0 || b.right > 0 || b.top > 0 || b.bottom > 0)) {
        DrawSliced(source, *sprite, r, m, color);
        return;
    }
    const Rect sr = sprite->rect;
    if (image.preserveAspect && sr.width > 0 && sr.height > 0 && r.width > 0 && r.height > 0) r = FitAspect(r, sr);
    const float tw = static_cast<float>(sprite->texture->Width()), th = static_cast<float>(sprite->texture->Height());
    Quad(source, r, m, UvOf(tw, th, sr.x, sr.y, sr.x + sr.width, sr.y + sr.height), color);
}

// Nine parts: the corners keep their size unless the rectangle is smaller than the borders,
// the edges stretch along, the middle both ways.
void Painter::DrawSliced(Source* source, const Sprite& sprite, const Rect& r, const Affine2& m, SDL_Color color) {
    const float tw = static_cast<float>(sprite.texture->Width()), th = static_cast<float>(sprite.texture->Height());
    const Rect sr = sprite.rect;
    const SpriteBorder& b = sprite.border;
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
            Quad(source, part, m, UvOf(tw, th, us[i], vs[j], us[i + 1], vs[j + 1]), color);
        }
}

void Painter::DrawLabel(Label& label, RectTransform& rt, float alpha) {
    const TextLayout& layout = label.Layout();
    if (layout.lines.empty()) return;
    const std::vector<RenderCache::TextPiece>& pieces = cache_.TextOf(label);
    const float s = rt.PixelScale() > 0 ? rt.PixelScale() : 1.f;
    const Rect r = rt.LocalRect();
    const float blockH = layout.height / s;
    const float top = r.y + r.height - (r.height - blockH) * VerticalFraction(label.alignment);
    const Affine2& m = rt.LocalToScreen();
    // Unscaled text maps one picture pixel to one screen pixel.
    const bool snap = m.IsAxisAligned() && std::fabs(m.a - s) < 1e-4f && std::fabs(m.d - s) < 1e-4f;
    for (const RenderCache::TextPiece& piece : pieces) {
        const float w = static_cast<float>(piece.source->Width()), h = static_cast<float>(piece.source->Height());
        const Rect quad{r.x + piece.x / s, top - (piece.y + h) / s, w / s, h / s};
        Quad(piece.source.get(), quad, m, {0, 0, 1, 1}, ToSdl(Color::White(), alpha), snap);
    }
}

} // namespace engine::render
