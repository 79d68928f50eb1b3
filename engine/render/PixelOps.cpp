#include "engine/render/PixelOps.h"

#include <algorithm>
#include <cstring>

namespace engine::pixels {

namespace {

// Four pixels at a time: 16 bytes B G R A B G R A ..., widened to one 16-bit lane a channel.
// The vectors stay inside the loops (never passed to a function), so their width does not
// depend on the instruction set the compiler may assume.
using Bytes = uint8_t __attribute__((vector_size(16)));
using Lanes = uint16_t __attribute__((vector_size(32)));
constexpr int kStep = 4;

uint32_t Div255(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }   // x / 255 for x up to 255 * 255, exactly
uint32_t Channel(uint32_t p, int byte) { return (p >> (8 * byte)) & 0xff; }

// One pixel of CopyOver, for the ones at the end of a row.
uint32_t OverOne(uint32_t s, uint32_t d, const uint8_t mod[4]) {
    uint32_t c[4];
    for (int k = 0; k < 4; ++k) c[k] = Div255(Channel(s, k) * mod[k]);
    const uint32_t a = c[3], keep = 255 - a;
    uint32_t out = (a + Div255(Channel(d, 3) * keep)) << 24;
    for (int k = 0; k < 3; ++k) out |= (Div255(c[k] * a) + Div255(Channel(d, k) * keep)) << (8 * k);
    return out;
}

uint32_t ModulateOne(uint32_t s, const uint8_t mod[4]) {
    uint32_t out = 0;
    for (int k = 0; k < 4; ++k) out |= Div255(Channel(s, k) * mod[k]) << (8 * k);
    return out;
}

} // namespace

void FillReplace(uint32_t* dst, int count, uint32_t argb) {
    if (count > 0) std::fill_n(dst, count, argb);
}

void FillOver(uint32_t* dst, int count, uint8_t r, uint8_t g, uint8_t b, uint8_t a) { FillOverFrom(dst, dst, count, r, g, b, a); }

void FillOverFrom(const uint32_t* src, uint32_t* dst, int count, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    const uint8_t keep = static_cast<uint8_t>(255 - a);
    const uint16_t pr = static_cast<uint16_t>(Div255(uint32_t{r} * a)), pg = static_cast<uint16_t>(Div255(uint32_t{g} * a)),
                   pb = static_cast<uint16_t>(Div255(uint32_t{b} * a));
    const Lanes add = {pb, pg, pr, a, pb, pg, pr, a, pb, pg, pr, a, pb, pg, pr, a};
    int i = 0;
    for (; i + kStep <= count; i += kStep) {
        Bytes in;
        std::memcpy(&in, src + i, sizeof in);
        Lanes v = __builtin_convertvector(in, Lanes) * keep;
        v = add + ((v + 1 + (v >> 8)) >> 8);
        const Bytes out = __builtin_convertvector(v, Bytes);
        std::memcpy(dst + i, &out, sizeof out);
    }
    for (; i < count; ++i) {
        const uint32_t d = src[i];
        dst[i] = ((a + Div255(Channel(d, 3) * keep)) << 24) | ((pr + Div255(Channel(d, 2) * keep)) << 16) |
                 ((pg + Div255(Channel(d, 1) * keep)) << 8) | (pb + Div255(Channel(d, 0) * keep));
    }
}

void CopyOver(const uint32_t* src, uint32_t* dst, int count, Modulation mod) {
    // Two pixels at a time: the per-pixel alpha is spread by a shuffle, which the narrower
    // vectors do well everywhere.
    using Bytes2 = uint8_t __attribute__((vector_size(8)));
    using Lanes2 = uint16_t __attribute__((vector_size(16)));
    const uint8_t m[4] = {mod.b, mod.g, mod.r, mod.a};
    const Lanes2 modLanes = {mod.b, mod.g, mod.r, mod.a, mod.b, mod.g, mod.r, mod.a};
    const Lanes2 alphaLanes = {0, 0, 0, 255, 0, 0, 0, 255};
    const bool modulate = !mod.IsNone();
    int i = 0;
    for (; i + 2 <= count; i += 2) {
        // Text and cut-out pictures are mostly clear pixels, which leave the row as it is.
        uint64_t pair;
        std::memcpy(&pair, src + i, sizeof pair);
        if ((pair & 0xff000000ff000000ull) == 0) continue;
        Bytes2 in, under;
        std::memcpy(&in, src + i, sizeof in);
        std::memcpy(&under, dst + i, sizeof under);
        Lanes2 s = __builtin_convertvector(in, Lanes2);
        if (modulate) {
            s = s * modLanes;
            s = (s + 1 + (s >> 8)) >> 8;
        }
        const Lanes2 alpha = __builtin_shufflevector(s, s, 3, 3, 3, 3, 7, 7, 7, 7);
        // Colours take a / 255 of themselves; alpha keeps itself (a | 255 is 255).
        Lanes2 over = s * (alpha | alphaLanes);
        over = (over + 1 + (over >> 8)) >> 8;
        Lanes2 kept = __builtin_convertvector(under, Lanes2) * (255 - alpha);
        kept = (kept + 1 + (kept >> 8)) >> 8;
        const Bytes2 out = __builtin_convertvector(over + kept, Bytes2);
        std::memcpy(dst + i, &out, sizeof out);
    }
    for (; i < count; ++i) dst[i] = OverOne(src[i], dst[i], m);
}

void CopyReplace(const uint32_t* src, uint32_t* dst, int count, Modulation mod) {
    if (count <= 0) return;
    if (mod.IsNone()) {
        std::memmove(dst, src, static_cast<size_t>(count) * sizeof(uint32_t));
        return;
    }
    const uint8_t m[4] = {mod.b, mod.g, mod.r, mod.a};
    const Lanes modLanes = {mod.b, mod.g, mod.r, mod.a, mod.b, mod.g, mod.r, mod.a,
                            mod.b, mod.g, mod.r, mod.a, mod.b, mod.g, mod.r, mod.a};
    int i = 0;
    for (; i + kStep <= count; i += kStep) {
        Bytes in;
        std::memcpy(&in, src + i, sizeof in);
        Lanes v = __builtin_convertvector(in, Lanes) * modLanes;
        v = (v + 1 + (v >> 8)) >> 8;
        const Bytes out = __builtin_convertvector(v, Bytes);
        std::memcpy(dst + i, &out, sizeof out);
    }
    for (; i < count; ++i) dst[i] = ModulateOne(src[i], m);
}

} // namespace engine::pixels
