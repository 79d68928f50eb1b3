// engine/render/PixelOps.h
//
// The compositing loops of the software renderer, on rows of 32-bit ARGB pixels (ARGB8888:
// bytes B, G, R, A in memory) with straight alpha. They follow SDL's blend mode BLEND:
//   c' = c_src * a_src / 255 + c_dst * (255 - a_src) / 255,   a' = a_src + a_dst * (255 - a_src) / 255
// where a copy first modulates the source, c_src = c * mod_c / 255 and a_src = a * mod_a / 255.
// Every division by 255 is exact (rounded down), so the vectorised loops and a pixel-at-a-time
// reading of the formula give the same bytes.
#pragma once

#include <cstdint>

namespace engine::pixels {

struct Modulation {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    bool IsNone() const { return r == 255 && g == 255 && b == 255 && a == 255; }
};

// Writes one colour (ARGB) over `count` pixels.
void FillReplace(uint32_t* dst, int count, uint32_t argb);

// Blends one colour over `count` pixels.
void FillOver(uint32_t* dst, int count, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
// Writes to `dst` one colour blended over the `count` pixels of `src` (which may be `dst`).
void FillOverFrom(const uint32_t* src, uint32_t* dst, int count, uint8_t r, uint8_t g, uint8_t b, uint8_t a);

// Blends `count` source pixels, modulated, over the destination row.
void CopyOver(const uint32_t* src, uint32_t* dst, int count, Modulation mod);

// Writes `count` source pixels, modulated, over the destination row without blending.
void CopyReplace(const uint32_t* src, uint32_t* dst, int count, Modulation mod);

// Writes rows y0 .. y1 - 1 of the w x h pixels at `src` stretched to dw x dh at `dst`, with
// bilinear filtering, pixel centres mapped onto each other and the edges held. Pitches count
// pixels. Bands of one stretch can be written side by side.
void Stretch(const uint32_t* src, int srcPitch, int w, int h, uint32_t* dst, int dstPitch, int dw, int dh, int y0, int y1);

} // namespace engine::pixels
