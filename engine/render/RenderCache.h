// engine/render/RenderCache.h
//
// What the renderer keeps from one frame to the next to draw the next one cheaply: the
// pictures it copies from and what drawing them has taught. Used inside render/ only.
//
//   NextSerial   the serial numbers that steps name their pixels by
//   ToSdl        an engine colour, times an alpha, as SDL's bytes
//   StretchJob   a stretched or turned copy to fill once the frame's steps are known
//   BufferPool   pixel buffers of stretched copies, lent out and given back
//   Source       a picture to copy from: an image's texture or a run of a label's text, with
//                which of its rectangles hold one colour and its copies stretched to the sizes
//                they are drawn at
//   RenderCache  the sources of textures and of labels' text, taken anew when they change,
//                and the stretched copies of the frame being drawn
#pragma once

#include <SDL2/SDL.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/Color.h"
#include "engine/core/Object.h"
#include "engine/render/DrawList.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Label.h"

namespace engine::render {

// A number never given before in this run.
uint64_t NextSerial();

SDL_Color ToSdl(Color c, float alpha);

// A copy to stretch or turn: made after the frame's steps are known, all of a frame's side by
// side.
struct StretchJob {
    SDL_Surface* from;
    SDL_Rect part;
    SDL_Surface* to;
    int y0 = 0, y1 = 0;   // the rows of `to` this job writes
    // A turned copy: the step that turns `from` into `to` (its area all of `to`); `part` unused.
    std::optional<DrawStep> turn;
};

// Pixel buffers of stretched copies, kept for the next ones: an animation makes new copies
// every frame, and fresh memory costs more to touch the first time than the stretching.
class BufferPool {
public:
    BufferPool() = default;
    BufferPool(const BufferPool&) = delete;
    BufferPool& operator=(const BufferPool&) = delete;
    ~BufferPool();

    // A surface of w x h whose pixels are not cleared.
    SDL_Surface* Take(int w, int h);
    void Give(SDL_Surface* s);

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

// Something the painter copies from, with what drawing it has taught: which of its rectangles
// hold one colour (drawn as fills, far cheaper than copies), and copies stretched to the sizes
// they are drawn at (a software stretch is costly, and most things are drawn at one size frame
// after frame).
class Source {
public:
    Source(SDL_Surface* surface, bool ownsSurface, BufferPool& pool);
    ~Source();
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;

    SDL_Surface* Surface() const { return surface_; }
    uint64_t Serial() const { return serial_; }
    bool Opaque() const { return opaque_; }
    int Width() const { return surface_ ? surface_->w : 0; }
    int Height() const { return surface_ ? surface_->h : 0; }

    // The colour (ARGB) of every pixel of `r`, when they all have one.
    std::optional<Uint32> Uniform(const SDL_Rect& r);

    struct Copy {
        SDL_Surface* surface = nullptr;
        uint64_t serial = 0;
        long long frame = 0;
    };

    // `r` stretched (linear filtering) to w x h; none when it cannot be made. A new copy is
    // filled by the job it adds to `jobs`.
    const Copy* Stretched(const SDL_Rect& r, int w, int h, long long frame, std::vector<StretchJob>& jobs);

    // A turned or mirrored quad of the source's part `texels` (in texels), drawn once into a
    // picture of w x h that is clear outside the quad: `toQuad` maps the picture's pixel
    // centres to the quad as a step's does (render/DrawList). It is kept for every quad of the
    // same part, size and angle (the same linear part of toQuad), wherever it lies: `c` and
    // `f` are the picture's own toQuad[2] and toQuad[5], from which the caller places it. A
    // new copy is filled by the job it adds to `jobs`.
    struct TurnedCopy {
        SDL_Surface* surface = nullptr;
        uint64_t serial = 0;
        long long frame = 0;
        float c = 0, f = 0;
    };
    const TurnedCopy* Turned(const std::array<float, 6>& toQuad, const SDL_FRect& texels, int w, int h, long long frame,
                             std::vector<StretchJob>& jobs);
    // Lets go of the stretched and turned copies not drawn in `frame` (all of them for -1).
    void DropStretched(long long frame);

private:
    bool Inside(const SDL_Rect& r) const;
    const Uint32* Row(int y) const;

    SDL_Surface* surface_ = nullptr;
    bool ownsSurface_ = false;
    bool opaque_ = false;             // no pixel with alpha below 255: copied without blending
    uint64_t serial_ = 0;
    BufferPool& pool_;
    std::map<std::array<int, 4>, std::optional<Uint32>> uniform_;
    std::map<std::array<int, 6>, Copy> stretched_;
    std::map<std::array<float, 8>, TurnedCopy> turned_;
};

class RenderCache {
public:
    // A run of a label's text as drawn, placed in the text block (pixels from its left edge
    // and its top).
    struct TextPiece {
        std::unique_ptr<Source> source;   // owns the run's picture
        float x = 0;
        int y = 0;
    };

    // The source of a texture's pixels; none when it has none. A texture freed and another
    // made at its address, or pixels written since, are taken anew.
    Source* SourceOf(const std::shared_ptr<Texture>& texture);
    // A label's text, one picture a run (one picture for the whole block would cost a copy of
    // them all), made anew when its layout changed.
    const std::vector<TextPiece>& TextOf(Label& label);

    // Where the frame being drawn adds the stretched copies it makes.
    std::vector<StretchJob>& StretchJobs() { return stretchJobs_; }
    // Fills those copies, side by side, and forgets the jobs.
    void FillStretched();

    // After frame `frame` is drawn: the pictures of destroyed labels and freed textures go, and
    // the copies that frame did not draw.
    void EndFrame(long long frame);
    // Lets go of every source.
    void Clear();

private:
    struct CachedTexture {
        std::weak_ptr<Texture> texture;
        unsigned long long version = 0;   // the texture's version when it was taken
        std::unique_ptr<Source> source;
    };
    struct CachedText {
        Ref<Label> label;
        unsigned version = 0;             // the label's layout version when it was drawn
        std::vector<TextPiece> pieces;
    };

    BufferPool pool_;   // first, so that it outlives the copies lent from it
    std::map<const Texture*, CachedTexture> textures_;
    std::map<const Label*, CachedText> texts_;
    std::vector<StretchJob> stretchJobs_;   // of the frame being drawn
};

} // namespace engine::render
