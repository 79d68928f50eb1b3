// engine/render/DrawList.h
//
// A frame as a list of drawing steps, and the composer that keeps the frame's pixels from one
// frame to the next. Each frame the painter turns the canvases into steps; the composer
// compares them with the last frame's and draws only from the first step that differs: an
// unchanged screen costs nothing, and something opening over an unchanged screen costs only
// itself. While the screen changes above a part that does not (a card animating over the
// story list), it keeps a copy of the pixels the unchanged part drew and starts from there.
// What later opaque steps paint over is left out (and not put back from the copy). What to
// draw and what to put back is decided by render/FramePlan; the composer carries it out.
//
// Steps name their pixels by serial number, never by address, so a step of a freed picture
// never equals a step of a new one made at the same address.
#pragma once

#include <SDL2/SDL.h>

#include <array>
#include <cstdint>
#include <optional>
#include <memory>
#include <vector>

namespace engine::render {

struct DrawStep {
    enum class Kind : uint8_t {
        Fill,       // `colour` over `area`, replacing what is there
        Blend,      // `colour` blended over `area`
        Copy,       // pixels copied one to one, modulated by `colour`, replacing
        CopyOver,   // pixels copied one to one, modulated by `colour`, blended
        Turned,     // a turned or mirrored quad of `pixels` (or of `colour` alone), blended
    };
    Kind kind = Kind::Fill;
    SDL_Rect area{};                // frame pixels written (a turned quad's bounds inside its clip)
    SDL_Color colour{};
    uint64_t pixelsSerial = 0;      // what the copy or quad reads; 0 for none
    SDL_Surface* pixels = nullptr;  // Copy, CopyOver, Turned: the source, valid while the frame is drawn
    SDL_Point from{};               //   and its pixel at the area's top left
    // Turned: frame pixel centre (x, y) -> place in the quad, s = a x + b y + c, t = d x + e y + f
    // (the quad is 0 <= s, t < 1, t upwards), and the source part it shows, in texels.
    std::array<float, 6> toQuad{};
    SDL_FRect texels{};

    // Same pixels written: the pointers are not compared, their serials are.
    bool SameAs(const DrawStep& other) const;
    // A rough cost in pixel operations, to weigh redrawing against copying a frame.
    double Cost() const;
};

class FrameComposer {
public:
    // The frame's pixels are no longer what the last steps drew (a new frame surface).
    void Forget();

    // Brings the frame to what `steps` draw, drawing as few of them as it can.
    void Present(SDL_Surface* frame, std::vector<DrawStep> steps);

    // How many steps the last Present drew (for tests and measurements).
    size_t LastDrawn() const { return lastDrawn_; }
    // Whether the last Present changed the frame's pixels: false when its steps were the ones
    // the frame already showed.
    bool LastChanged() const { return lastChanged_; }

    // Draws one step as it stands.
    static void Draw(SDL_Surface* frame, const DrawStep& step);
    // Writes the texels a Turned step samples into `out`, as they are (neither modulated nor
    // blended), leaving the pixels outside its quad as they were: copying the result over a
    // frame with the step's colour gives what drawing the step there gives.
    static void TurnInto(SDL_Surface* out, const DrawStep& step);

private:
    static void DrawTurned(SDL_Surface* frame, const DrawStep& step);

    std::vector<DrawStep> shown_;   // what the frame's pixels are
    std::optional<std::vector<DrawStep>> keptSteps_;   // the kept copy is the frame after these steps
    std::unique_ptr<uint8_t[]> keptPixels_;   // its pixels: written before they are read, so never cleared
    size_t keptBytes_ = 0;
    size_t lastDrawn_ = 0;
    bool lastChanged_ = true;
};

} // namespace engine::render
