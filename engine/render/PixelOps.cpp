#include "engine/render/PixelOps.h"

#include <algorithm>
#include <cstring>

namespace engine::pixels {

namespace {

// Two pixels, one channel in each 16-bit lane: B G R A B G R A.
using Bytes8 = uint8_t __attribute__((vector_size(8)));
using Lanes = uint16_t __attribute__((vector_size(16)));

Lanes Load(const uint32_t* p) {
    Bytes8 b;
    std::memcpy(&b, p, sizeof b);
    return __builtin_convertvector(b, Lanes);
}

void Store(uint32_t* p, Lanes v) {
    const Bytes8 b = __builtin_convertvector(v, Bytes8);
    std::memcpy(p, &b, sizeof b);
}

// x / 255 for x up to 255 * 255, exactly.
Lanes Div255(Lanes x) { return (x + 1 + (x >> 8)) >> 8; }
uint32_t Div255(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

Lanes Spread(uint8_t b, uint8_t g, uint8_t r, uint8_t a) { return Lanes{b, g, r, a, b, g, r, a}; }

uint32_t Channel(uint32_t p, int byte) { return (p >> (8 * byte)) & 0xff; }

// One pixel of CopyOver, for the odd one at the end of a row.
uint32_t OverOne(uint32_t s, uint32_t d, const uint8_t mod[4]) {
    uint32_t c[4];
    for (int k = 0; k < 4; ++k) c[k] = Div255(Channel(s, k) * mod[k]);
    const uint32_t a = c[3], keep = 255 - a;
    uint32_t out = (a + Div255(Channel(d, 3) * keep)) << 24;
    for (int k = 0; k < 3; ++k) out |= (Div255(c[k] * a) + Div255(Channel(d, k) * keep)) << (8 * k);
    return out;
}

} // namespace

void FillReplace(uint32_t* dst, int count, uint32_t argb) { std::fill_n(dst, count, argb); }

void FillOver(uint32_t* dst, int count, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    const uint8_t keep = static_cast<uint8_t>(255 - a);
    const uint8_t pr = static_cast<uint8_t>(Div255(uint32_t{r} * a)), pg = static_cast<uint8_t>(Div255(uint32_t{g} * a)),
                  pb = static_cast<uint8_t>(Div255(uint32_t{b} * a));
    const Lanes add = Spread(pb, pg, pr, a);
    int i = 0;
    for (; i + 2 <= count; i += 2) Store(dst + i, add + Div255(Load(dst + i) * keep));
    for (; i < count; ++i) {
        const uint32_t d = dst[i];
        dst[i] = ((a + Div255(Channel(d, 3) * keep)) << 24) | ((pr + Div255(Channel(d, 2) * keep)) << 16) |
                 ((pg + Div255(Channel(d, 1) * keep)) << 8) | (pb + Div255(Channel(d, 0) * keep));
    }
}

void CopyOver(const uint32_t* src, uint32_t* dst, int count, Modulation mod) {
    const uint8_t m[4] = {mod.b, mod.g, mod.r, mod.a};
    const Lanes modLanes = Spread(mod.b, mod.g, mod.r, mod.a);
    const Lanes alphaLanes = {0, 0, 0, 255, 0, 0, 0, 255};
    const bool modulate = !mod.IsNone();
    int i = 0;
    for (; i + 2 <= count; i += 2) {
        // Text and cut-out pictures are mostly clear pixels, which leave the row as it is.
        uint64_t pair;
        std::memcpy(&pair, src + i, sizeof pair);
        if ((pair & 0xff000000ff000000ull) == 0) continue;
        Lanes s = Load(src + i);
        if (modulate) s = Div255(s * modLanes);
        const Lanes a = __builtin_shufflevector(s, s, 3, 3, 3, 3, 7, 7, 7, 7);
        // Colours take a / 255 of themselves; alpha keeps itself (a | 255 is 255).
        Store(dst + i, Div255(s * (a | alphaLanes)) + Div255(Load(dst + i) * (255 - a)));
    }
    for (; i < count; ++i) dst[i] = OverOne(src[i], dst[i], m);
}

void CopyReplace(const uint32_t* src, uint32_t* dst, int count, Modulation mod) {
    if (mod.IsNone()) {
        std::memmove(dst, src, static_cast<size_t>(count) * sizeof(uint32_t));
        return;
    }
    const Lanes modLanes = Spread(mod.b, mod.g, mod.r, mod.a);
    const uint8_t m[4] = {mod.b, mod.g, mod.r, mod.a};
    int i = 0;
    for (; i + 2 <= count; i += 2) Store(dst + i, Div255(Load(src + i) * modLanes));
    for (; i < count; ++i) {
        uint32_t out = 0;
        for (int k = 0; k < 4; ++k) out |= Div255(Channel(src[i], k) * m[k]) << (8 * k);
        dst[i] = out;
    }
}

} // namespace engine::pixels
