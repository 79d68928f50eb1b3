#include "engine/render/Renderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

struct CachedTexture {
    std::weak_ptr<Texture> source;
    SDL_Texture* texture = nullptr;
    bool opaque = false;             // no pixel with alpha below 255: drawn without blending
};

bool IsOpaque(SDL_Surface* s) {
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] >> 24) != 0xff) return false;
    }
    return true;
}

struct CachedText {
    Ref<Label> label;
    unsigned version = 0;
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    float left = 0;                  // the image's left edge in the text block, pixels
};

struct RenderState {
    bool hooked = false;
    bool everyFrame = false;
    SDL_Surface* frame = nullptr;
    SDL_Renderer* renderer = nullptr;
    Color clear = Color::Black();
    std::map<const Texture*, CachedTexture> textures;
    std::map<const Label*, CachedText> texts;
    std::vector<std::string> captures;
    long long drawn = 0;

    ~RenderState() { Release(); }

    void DropCaches() {
        for (auto& [k, t] : textures)
            if (t.texture) SDL_DestroyTexture(t.texture);
        for (auto& [k, t] : texts)
            if (t.texture) SDL_DestroyTexture(t.texture);
        textures.clear();
        texts.clear();
    }

    void Release() {
        DropCaches();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (frame) SDL_FreeSurface(frame);
        renderer = nullptr;
        frame = nullptr;
    }

    bool Prepare(int w, int h) {
        if (frame && frame->w == w && frame->h == h) return true;
        Release();
        frame = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!frame) {
            Log::Error(std::string("Renderer: no frame surface: ") + SDL_GetError());
            return false;
        }
        renderer = SDL_CreateSoftwareRenderer(frame);
        if (!renderer) {
            Log::Error(std::string("Renderer: no software renderer: ") + SDL_GetError());
            Release();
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
    explicit Painter(RenderState& s) : s_(s), height_(static_cast<float>(s.frame->h)) {}

    void Canvas(Object& root) { Node(root, 1.f, std::nullopt); }

private:
    Vector2 ToSdlPoint(Vector2 p) const { return {p.x, height_ - p.y}; }
    static bool Overlaps(const Rect& a, const Rect& b) {
        return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
    }

    void SetClip(const std::optional<Rect>& clip) {
        if (!clip) {
            SDL_RenderSetClipRect(s_.renderer, nullptr);
            return;
        }
        const int x0 = static_cast<int>(std::floor(clip->x));
        const int x1 = static_cast<int>(std::ceil(clip->x + clip->width));
        const int y0 = static_cast<int>(std::floor(height_ - (clip->y + clip->height)));
        const int y1 = static_cast<int>(std::ceil(height_ - clip->y));
        const SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
        SDL_RenderSetClipRect(s_.renderer, &r);
    }

    void Node(Object& o, float alpha, std::optional<Rect> clip) {
        if (!o.IsAlive() || !o.ActiveSelf()) return;
        if (auto* g = o.GetComponent<CanvasGroup>(); g && g->enabled) alpha *= std::clamp(g->alpha, 0.f, 1.f);
        if (alpha <= 0.f) return;
        auto* rt = o.GetComponent<RectTransform>();
        // Graphics wholly outside the clip (or the frame) are skipped; their children are not.
        const Rect area = clip ? *clip : Rect{0, 0, static_cast<float>(s_.frame->w), height_};
        if (rt && Overlaps(rt->ScreenRect(), area)) {
            for (const auto& c : o.Components()) {
                if (!c->IsAlive() || !c->enabled) continue;
                if (auto* image = dynamic_cast<Image*>(c.get())) DrawImage(*image, *rt, alpha);
                else if (auto* label = dynamic_cast<Label*>(c.get())) DrawLabel(*label, *rt, alpha);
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

    const CachedTexture* TextureOf(const std::shared_ptr<Texture>& tex) {
        if (!tex || !tex->Surface()) return nullptr;
        auto it = s_.textures.find(tex.get());
        if (it != s_.textures.end() && !it->second.source.expired()) return &it->second;
        if (it != s_.textures.end()) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            s_.textures.erase(it);
        }
        SDL_Texture* t = SDL_CreateTextureFromSurface(s_.renderer, tex->Surface());
        if (t) {
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        }
        CachedTexture& entry = s_.textures[tex.get()] = {tex, t, IsOpaque(tex->Surface())};
        return t ? &entry : nullptr;
    }

    // Draws the local rectangle `r` under `m`, with the texture's part uv (0..1, v downwards).
    void Quad(SDL_Texture* tex, const Rect& r, const Affine2& m, SDL_FRect uv, SDL_Color color, bool snap = false,
              bool opaque = false) {
        if (r.width == 0 || r.height == 0) return;
        const auto corners = Corners(m, r);   // bottom-left, top-left, top-right, bottom-right
        if (m.IsAxisAligned() && m.a > 0 && m.d > 0) {
            const Vector2 tl = ToSdlPoint(corners[1]);
            const Vector2 br = ToSdlPoint(corners[3]);
            SDL_FRect dst;
            if (snap) {   // keep the size, land on whole pixels
                dst = {std::round(tl.x), std::round(tl.y), br.x - tl.x, br.y - tl.y};
            } else {      // round each edge, so that neighbouring quads meet without a seam
                const float x0 = std::round(tl.x), y0 = std::round(tl.y);
                dst = {x0, y0, std::round(br.x) - x0, std::round(br.y) - y0};
                if (dst.w <= 0 || dst.h <= 0) return;
            }
            if (!tex) {
                SDL_SetRenderDrawBlendMode(s_.renderer, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(s_.renderer, color.r, color.g, color.b, color.a);
                SDL_RenderFillRectF(s_.renderer, &dst);
                return;
            }
            int tw = 0, th = 0;
            SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
            const SDL_Rect src{static_cast<int>(std::lround(uv.x * tw)), static_cast<int>(std::lround(uv.y * th)),
                               static_cast<int>(std::lround(uv.w * tw)), static_cast<int>(std::lround(uv.h * th))};
            if (src.w <= 0 || src.h <= 0) return;
            SDL_SetTextureColorMod(tex, color.r, color.g, color.b);
            SDL_SetTextureAlphaMod(tex, color.a);
            SDL_SetTextureBlendMode(tex, opaque && color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_RenderCopyF(s_.renderer, tex, &src, &dst);
            return;
        }
        const SDL_FPoint tc[4] = {{uv.x, uv.y + uv.h}, {uv.x, uv.y}, {uv.x + uv.w, uv.y}, {uv.x + uv.w, uv.y + uv.h}};
        SDL_Vertex v[4];
        for (int i = 0; i < 4; ++i) {
            const Vector2 p = ToSdlPoint(corners[static_cast<size_t>(i)]);
            v[i] = {{p.x, p.y}, color, tc[i]};
        }
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        if (tex) {
            SDL_SetTextureColorMod(tex, 255, 255, 255);
            SDL_SetTextureAlphaMod(tex, 255);
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        }
        SDL_RenderGeometry(s_.renderer, tex, v, 4, indices, 6);
    }

    void DrawImage(Image& image, RectTransform& rt, float alpha) {
        const SDL_Color color = ToSdl(image.color, alpha);
        if (color.a == 0) return;
        Rect r = rt.LocalRect();
        const Affine2& m = rt.LocalToScreen();
        const Sprite* sprite = image.sprite.get();
        const CachedTexture* cached = sprite ? TextureOf(sprite->texture) : nullptr;
        SDL_Texture* tex = cached ? cached->texture : nullptr;
        const bool opaque = cached && cached->opaque;
        if (!tex) {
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
                    Quad(tex, part, m, uvOf(us[i], vs[j], us[i + 1], vs[j + 1]), color, false, opaque);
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
        Quad(tex, r, m, uvOf(sr.x, sr.y, sr.x + sr.width, sr.y + sr.height), color, false, opaque);
    }

    void DrawLabel(Label& label, RectTransform& rt, float alpha) {
        const TextLayout& layout = label.Layout();
        if (layout.lines.empty()) return;
        CachedText& cached = s_.texts[&label];
        if (!cached.label || cached.version != label.LayoutVersion() || !cached.texture) {
            if (cached.texture) SDL_DestroyTexture(cached.texture);
            cached = CachedText{};
            cached.label = Ref<Label>(&label);
            cached.version = label.LayoutVersion();
            RasterizeText(layout, cached);
        }
        if (!cached.texture) return;
        const float s = rt.PixelScale() > 0 ? rt.PixelScale() : 1.f;
        const Rect r = rt.LocalRect();
        const float blockH = layout.height / s;
        const float top = r.y + r.height - (r.height - blockH) * VerticalFraction(label.alignment);
        const Rect quad{r.x + cached.left / s, top - static_cast<float>(cached.height) / s,
                        static_cast<float>(cached.width) / s, static_cast<float>(cached.height) / s};
        const Affine2& m = rt.LocalToScreen();
        // Unscaled text maps one texture pixel to one screen pixel.
        const bool snap = m.IsAxisAligned() && std::fabs(m.a - s) < 1e-4f && std::fabs(m.d - s) < 1e-4f;
        Quad(cached.texture, quad, m, {0, 0, 1, 1}, ToSdl(Color::White(), alpha), snap);
    }

    void RasterizeText(const TextLayout& layout, CachedText& out) {
        float left = 0, right = 0;
        bool first = true;
        for (const TextLine& line : layout.lines) {
            if (line.runs.empty()) continue;
            left = first ? line.x : std::fmin(left, line.x);
            right = first ? line.x + line.width : std::fmax(right, line.x + line.width);
            first = false;
        }
        if (first) return;
        struct Piece {
            SDL_Surface* surface;
            int x, y;
        };
        std::vector<Piece> pieces;
        int w = static_cast<int>(std::ceil(right - left)), h = static_cast<int>(std::ceil(layout.height));
        for (const TextLine& line : layout.lines)
            for (const TextRun& run : line.runs) {
                if (!run.font || run.text.empty()) continue;
                TTF_SetFontScriptName(run.font, run.script.c_str());
                const SDL_Color fg = ToSdl(run.color, 1.f);
                SDL_Surface* surf = TTF_RenderUTF8_Blended(run.font, run.text.c_str(), fg);
                if (!surf) continue;
                const int x = static_cast<int>(std::lround(line.x + run.x - left));
                const int y = static_cast<int>(std::lround(line.top + line.ascent)) - TTF_FontAscent(run.font);
                pieces.push_back({surf, x, y});
                w = std::max(w, x + surf->w);
                h = std::max(h, y + surf->h);
            }
        if (pieces.empty() || w <= 0 || h <= 0) {
            for (Piece& p : pieces) SDL_FreeSurface(p.surface);
            return;
        }
        SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (image) {
            SDL_FillRect(image, nullptr, 0);
            for (const Piece& p : pieces) Over(p.surface, image, p.x, p.y);
            out.texture = SDL_CreateTextureFromSurface(s_.renderer, image);
            if (out.texture) {
                SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(out.texture, SDL_ScaleModeLinear);
            }
            out.width = w;
            out.height = h;
            out.left = left;
            SDL_FreeSurface(image);
        }
        for (Piece& p : pieces) SDL_FreeSurface(p.surface);
    }

    // Composites src over dst at (x, y), both 32-bit ARGB with straight alpha.
    static void Over(SDL_Surface* src, SDL_Surface* dst, int x, int y) {
        if (src->format->format != SDL_PIXELFORMAT_ARGB8888) return;
        SDL_LockSurface(src);
        SDL_LockSurface(dst);
        for (int row = 0; row < src->h; ++row) {
            const int dy = y + row;
            if (dy < 0 || dy >= dst->h) continue;
            const auto* sp = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + row * src->pitch);
            auto* dp = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + dy * dst->pitch);
            for (int col = 0; col < src->w; ++col) {
                const int dx = x + col;
                if (dx < 0 || dx >= dst->w) continue;
                const Uint32 s = sp[col];
                const Uint32 sa = s >> 24;
                if (sa == 0) continue;
                const Uint32 d = dp[dx];
                const Uint32 da = d >> 24;
                if (sa == 255 || da == 0) {
                    dp[dx] = s;
                    continue;
                }
                const Uint32 keep = da * (255 - sa) / 255;
                const Uint32 oa = sa + keep;
                auto mix = [&](int shift) {
                    const Uint32 sc = (s >> shift) & 0xff, dc = (d >> shift) & 0xff;
                    return ((sc * sa + dc * keep) / oa) << shift;
                };
                dp[dx] = (oa << 24) | mix(16) | mix(8) | mix(0);
            }
        }
        SDL_UnlockSurface(dst);
        SDL_UnlockSurface(src);
    }

    RenderState& s_;
    float height_;
};

bool SaveSurface(SDL_Surface* frame, const std::string& path) {
    const std::string tmp = path + ".tmp";
    if (IMG_SavePNG(frame, tmp.c_str()) != 0) {
        Log::Error("Renderer: cannot write " + path + ": " + IMG_GetError());
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        Log::Error("Renderer: cannot write " + path + ": " + ec.message());
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

void Draw(RenderState& s, bool layout) {
    if (layout) ForceLayout();
    if (!s.Prepare(std::max(1, Screen::Width()), std::max(1, Screen::Height()))) return;
    const SDL_Color c = ToSdl(s.clear, 1.f);
    SDL_RenderSetClipRect(s.renderer, nullptr);
    SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(s.renderer, c.r, c.g, c.b, 255);
    SDL_RenderClear(s.renderer);
    Painter painter(s);
    for (Canvas* canvas : ui::RootCanvases()) painter.Canvas(canvas->GetObject());
    SDL_RenderFlush(s.renderer);
    ++s.drawn;
    // Images of destroyed labels and freed textures go.
    for (auto it = s.texts.begin(); it != s.texts.end();)
        if (!it->second.label) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = s.texts.erase(it);
        } else {
            ++it;
        }
    for (auto it = s.textures.begin(); it != s.textures.end();)
        if (it->second.source.expired()) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = s.textures.erase(it);
        } else {
            ++it;
        }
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
            for (const std::string& path : std::exchange(s.captures, {}))
                if (s.frame) SaveSurface(s.frame, path);
        });
    }
    return s;
}

} // namespace

void Renderer::SetDrawEveryFrame(bool on) { State().everyFrame = on; }
bool Renderer::DrawsEveryFrame() { return State().everyFrame; }
void Renderer::DrawFrame() { Draw(State(), true); }
void Renderer::CaptureScreenshot(std::string path) { State().captures.push_back(std::move(path)); }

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
