// The renderer's caches (RenderCache.h):
//   NextSerial, ToSdl
//   BufferPool    buffers lent to stretched copies and kept when given back
//   Source        one-colour rectangles found once, stretched copies made and dropped
//   RenderCache   texture sources, text pictures (Rasterize), the frame's stretching, the sweep
#include "engine/render/RenderCache.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/render/DrawList.h"
#include "engine/render/PixelOps.h"
#include "engine/platform/Workers.h"
#include "engine/text/TextLayout.h"

namespace engine::render {

uint64_t NextSerial() {
    static uint64_t last = 0;
    return ++last;
}

SDL_Color ToSdl(Color c, float alpha) {
    auto ch = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a * alpha)};
}

// ---- BufferPool ----

BufferPool::~BufferPool() {
    for (auto& [s, b] : lent_) SDL_FreeSurface(s);
}

SDL_Surface* BufferPool::Take(int w, int h) {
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

void BufferPool::Give(SDL_Surface* s) {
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

// ---- Source ----

namespace {

bool IsOpaque(SDL_Surface* s) {
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] >> 24) != 0xff) return false;
    }
    return true;
}

} // namespace

Source::Source(SDL_Surface* surface, bool ownsSurface, BufferPool& pool)
    : surface_(surface), ownsSurface_(ownsSurface), opaque_(surface && IsOpaque(surface)), serial_(NextSerial()), pool_(pool) {}

Source::~Source() {
    DropStretched(-1);
    if (ownsSurface_ && surface_) SDL_FreeSurface(surface_);
}

std::optional<Uint32> Source::Uniform(const SDL_Rect& r) {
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

const Source::Copy* Source::Stretched(const SDL_Rect& r, int w, int h, long long frame, std::vector<StretchJob>& jobs) {
    const std::array<int, 6> key{r.x, r.y, r.w, r.h, w, h};
    if (auto it = stretched_.find(key); it != stretched_.end()) {
        it->second.frame = frame;
        return &it->second;
    }
    if (!Inside(r)) return nullptr;
    SDL_Surface* out = pool_.Take(w, h);
    if (!out) return nullptr;
    jobs.push_back({surface_, r, out, 0, 0, std::nullopt});
    return &(stretched_[key] = {out, NextSerial(), frame});
}

const Source::TurnedCopy* Source::Turned(const std::array<float, 6>& toQuad, const SDL_FRect& texels, int w, int h, long long frame,
                                         std::vector<StretchJob>& jobs) {
    const std::array<float, 8> key{toQuad[0], toQuad[1], toQuad[3], toQuad[4], texels.x, texels.y, texels.w, texels.h};
    if (auto it = turned_.find(key); it != turned_.end()) {
        it->second.frame = frame;
        return &it->second;
    }
    if (!Inside({0, 0, Width(), Height()}) || w <= 0 || h <= 0) return nullptr;
    SDL_Surface* out = pool_.Take(w, h);
    if (!out) return nullptr;
    DrawStep step;
    step.kind = DrawStep::Kind::Turned;
    step.area = {0, 0, w, h};
    step.pixels = surface_;
    step.toQuad = toQuad;
    step.texels = texels;
    jobs.push_back({surface_, {}, out, 0, h, step});
    return &(turned_[key] = {out, NextSerial(), frame, toQuad[2], toQuad[5]});
}

void Source::DropStretched(long long frame) {
    auto drop = [&](auto& copies) {
        std::erase_if(copies, [&](const auto& entry) {
            if (entry.second.frame == frame) return false;
            pool_.Give(entry.second.surface);
            return true;
        });
    };
    drop(turned_);
    drop(stretched_);
}

bool Source::Inside(const SDL_Rect& r) const {
    return surface_ && surface_->format->format == SDL_PIXELFORMAT_ARGB8888 && r.x >= 0 && r.y >= 0 && r.w > 0 && r.h > 0 &&
           r.x + r.w <= surface_->w && r.y + r.h <= surface_->h;
}

const Uint32* Source::Row(int y) const {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch);
}

// ---- RenderCache ----

Source* RenderCache::SourceOf(const std::shared_ptr<Texture>& tex) {
    if (!tex || !tex->Surface()) return nullptr;
    auto it = textures_.find(tex.get());
    if (it != textures_.end() && (it->second.texture.expired() || it->second.version != tex->Version())) {
        textures_.erase(it);
        it = textures_.end();
    }
    if (it == textures_.end()) {
        CachedTexture entry{tex, tex->Version(), std::make_unique<Source>(tex->Surface(), false, pool_)};
        it = textures_.emplace(tex.get(), std::move(entry)).first;
    }
    return it->second.source.get();
}

namespace {

// Each run is a picture of its own, drawn where the layout puts it (runs that touch are
// blended on the frame).
std::vector<RenderCache::TextPiece> Rasterize(const TextLayout& layout, BufferPool& pool) {
    std::vector<RenderCache::TextPiece> pieces;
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
            RenderCache::TextPiece piece;
            // Whole pixels apart from the block's leftmost line, so that runs meet exactly.
            piece.x = left + static_cast<float>(std::lround(line.x + run.x - left));
            // The picture's baseline lies the font's ascent, and any rows of stacked marks
            // the renderer added above it, below the picture's top.
            piece.y = static_cast<int>(std::lround(line.top + line.ascent)) - TTF_FontAscent(run.font) - run.inkAbove;
            piece.source = std::make_unique<Source>(surf, true, pool);
            pieces.push_back(std::move(piece));
        }
    return pieces;
}

} // namespace

const std::vector<RenderCache::TextPiece>& RenderCache::TextOf(Label& label) {
    auto it = texts_.find(&label);
    if (it != texts_.end() && (!it->second.label || it->second.version != label.LayoutVersion())) {
        texts_.erase(it);
        it = texts_.end();
    }
    if (it == texts_.end()) {
        CachedText entry;
        entry.label = Ref<Label>(&label);
        entry.version = label.LayoutVersion();
        entry.pieces = Rasterize(label.Layout(), pool_);
        it = texts_.emplace(&label, std::move(entry)).first;
    }
    return it->second.pieces;
}

void RenderCache::FillStretched() {
    // Large copies are cut into bands of rows, so that one of them does not keep the rest
    // waiting; a turned pixel costs several stretched ones, so turned bands are narrower.
    std::vector<StretchJob> jobs;
    for (const StretchJob& job : stretchJobs_) {
        const int rows = std::max(8, (job.turn ? 1 << 12 : 1 << 15) / std::max(1, job.to->w));
        for (int y = 0; y < job.to->h; y += rows) {
            StretchJob band = job;
            band.y0 = y;
            band.y1 = std::min(job.to->h, y + rows);
            jobs.push_back(band);
        }
    }
    InParallel(jobs.size(), [&](size_t i) {
        const StretchJob& job = jobs[i];
        if (job.turn) {   // clear, then the quad's texels in these rows
            for (int y = job.y0; y < job.y1; ++y) std::fill_n(reinterpret_cast<Uint32*>(static_cast<Uint8*>(job.to->pixels) + y * job.to->pitch), job.to->w, 0u);
            DrawStep band = *job.turn;
            band.area.y = job.y0;
            band.area.h = job.y1 - job.y0;
            FrameComposer::TurnInto(job.to, band);
            return;
        }
        const SDL_Rect& r = job.part;
        const auto* from = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(job.from->pixels) + r.y * job.from->pitch) + r.x;
        pixels::Stretch(from, job.from->pitch / 4, r.w, r.h, static_cast<Uint32*>(job.to->pixels), job.to->pitch / 4, job.to->w,
                        job.to->h, job.y0, job.y1);
    });
    stretchJobs_.clear();
}

void RenderCache::EndFrame(long long frame) {
    std::erase_if(texts_, [](const auto& entry) { return !entry.second.label; });
    std::erase_if(textures_, [](const auto& entry) { return entry.second.texture.expired(); });
    for (auto& [k, t] : texts_)
        for (TextPiece& piece : t.pieces) piece.source->DropStretched(frame);
    for (auto& [k, t] : textures_) t.source->DropStretched(frame);
}

void RenderCache::Clear() {
    textures_.clear();
    texts_.clear();
}

} // namespace engine::render
