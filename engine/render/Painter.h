// engine/render/Painter.h
//
// Turns canvases into the frame's drawing steps (render/DrawList). Used by the renderer only.
//
//   Painter::Undecoded  the pictures a frame is about to draw that are not decoded yet
//   Painter::Clear      a fill of the whole frame
//   Painter::Canvas     the steps of one canvas: the walk of its elements (what is active,
//                       group alphas, what masks clip), then each image and label as fills,
//                       copies, stretched copies and turned quads
//
// Drawing order: each element before its children, children in child order. Inactive
// elements, disabled graphics and what a RectMask clips away are not drawn; graphics wholly
// outside the clip (or the frame) are skipped, their children are not.
#pragma once

#include <SDL2/SDL.h>

#include <array>
#include <optional>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/RenderCache.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::render {

class Painter {
public:
    // Steps for a frame of width x height pixels, the frame numbered `frame`, added to `steps`.
    Painter(RenderCache& cache, int width, int height, long long frame, std::vector<DrawStep>& steps);

    // The textures not decoded yet of the images this frame draws (to `drawn`), and of those it
    // passes by only because they are transparent for now (fading in, most likely: to `soon`).
    void Undecoded(Object& root, std::vector<const Texture*>& drawn, std::vector<const Texture*>& soon);

    void Clear(SDL_Color c);
    void Canvas(Object& root);

private:
    Vector2 ToSdlPoint(Vector2 p) const { return {p.x, height_ - p.y}; }

    void Node(Object& o, float alpha, std::optional<Rect> clip);
    void Graphics(Object& o, RectTransform& rt, float alpha);
    void GatherHidden(Object& o);
    void SetClip(const std::optional<Rect>& clip);
    SDL_Rect Visible(const SDL_Rect& r) const;

    void Fill(const SDL_Rect& dst, SDL_Color color);
    void Copy(SDL_Surface* source, uint64_t serial, bool opaque, const SDL_Rect& from, const SDL_Rect& dst, SDL_Color color);
    void Quad(Source* source, const Rect& r, const Affine2& m, SDL_FRect uv, SDL_Color color, bool snap = false);
    void Upright(Source* source, const SDL_Rect& from, const std::array<Vector2, 4>& corners, SDL_Color color, bool snap);
    void Turned(Source* source, const Rect& r, const Affine2& m, SDL_FRect uv, const std::array<Vector2, 4>& corners, SDL_Color color);
    bool TurnedCopy(Source& source, const DrawStep& step, float x0, float y0, float x1, float y1);

    void DrawImage(Image& image, RectTransform& rt, float alpha);
    void DrawSliced(Source* source, const Sprite& sprite, const Rect& r, const Affine2& m, SDL_Color color);
    void DrawLabel(Label& label, RectTransform& rt, float alpha);

    RenderCache& cache_;
    int width_;
    float height_;
    long long frame_;
    std::vector<DrawStep>& steps_;
    std::optional<SDL_Rect> clip_;                      // the clip rectangle, frame pixels
    std::vector<const Texture*>* gather_ = nullptr;     // collecting instead of drawing
    std::vector<const Texture*>* soon_ = nullptr;
};

} // namespace engine::render
