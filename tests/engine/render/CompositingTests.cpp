// The compositing loops and the composer that keeps frames: both are checked against the plain
// reading of what they promise (the blend formula; a frame drawn from nothing).
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/PixelOps.h"

using namespace engine;
using render::DrawStep;

namespace {

uint32_t Ch(uint32_t p, int k) { return (p >> (8 * k)) & 0xff; }

// src over dst, both ARGB with straight alpha, the source modulated first: the formula of
// PixelOps.h, one pixel at a time with plain integer division.
uint32_t ReferenceOver(uint32_t s, uint32_t d, const uint8_t mod[4]) {
    uint32_t c[4];
    for (int k = 0; k < 4; ++k) c[k] = Ch(s, k) * mod[k] / 255;
    const uint32_t a = c[3];
    uint32_t out = (a + Ch(d, 3) * (255 - a) / 255) << 24;
    for (int k = 0; k < 3; ++k) out |= (c[k] * a / 255 + Ch(d, k) * (255 - a) / 255) << (8 * k);
    return out;
}

std::vector<uint32_t> RandomPixels(std::mt19937& rng, size_t n) {
    std::vector<uint32_t> v(n);
    std::uniform_int_distribution<int> kind(0, 3);
    for (auto& p : v) {
        p = static_cast<uint32_t>(rng());
        const int k = kind(rng);   // clear, opaque and in-between pixels all come up often
        if (k == 0) p &= 0x00ffffff;
        else if (k == 1) p |= 0xff000000;
    }
    return v;
}

} // namespace

TEST(PixelOps, BlendsMatchThePlainFormulaForEveryRowLength) {
    std::mt19937 rng(7);
    const pixels::Modulation mods[] = {{}, {255, 128, 0, 255}, {200, 100, 50, 77}, {255, 255, 255, 0}, {0, 0, 0, 255}};
    for (int count : {0, 1, 2, 3, 5, 8, 9, 33}) {
        for (const pixels::Modulation& mod : mods) {
            const uint8_t m[4] = {mod.b, mod.g, mod.r, mod.a};
            const auto src = RandomPixels(rng, static_cast<size_t>(count));
            const auto dst = RandomPixels(rng, static_cast<size_t>(count));
            auto over = dst, replace = dst;
            pixels::CopyOver(src.data(), over.data(), count, mod);
            pixels::CopyReplace(src.data(), replace.data(), count, mod);
            for (int i = 0; i < count; ++i) {
                const size_t at = static_cast<size_t>(i);
                ASSERT_EQ(over[at], ReferenceOver(src[at], dst[at], m)) << "over, pixel " << i << " of " << count;
                uint32_t modulated = 0;
                for (int k = 0; k < 4; ++k) modulated |= (Ch(src[at], k) * m[k] / 255) << (8 * k);
                ASSERT_EQ(replace[at], modulated) << "replace, pixel " << i << " of " << count;
            }
        }
        for (uint8_t alpha : {0, 1, 128, 179, 254, 255}) {
            const auto dst = RandomPixels(rng, static_cast<size_t>(count));
            auto filled = dst;
            pixels::FillOver(filled.data(), count, 10, 200, 30, alpha);
            std::vector<uint32_t> elsewhere(static_cast<size_t>(count));
            pixels::FillOverFrom(dst.data(), elsewhere.data(), count, 10, 200, 30, alpha);
            const uint32_t colour = (uint32_t{alpha} << 24) | (10u << 16) | (200u << 8) | 30u;
            const uint8_t none[4] = {255, 255, 255, 255};
            for (int i = 0; i < count; ++i) {
                const uint32_t want = ReferenceOver(colour, dst[static_cast<size_t>(i)], none);
                ASSERT_EQ(filled[static_cast<size_t>(i)], want) << "fill alpha " << int(alpha) << ", pixel " << i;
                ASSERT_EQ(elsewhere[static_cast<size_t>(i)], want) << "fill from, alpha " << int(alpha) << ", pixel " << i;
            }
        }
    }
}

TEST(PixelOps, StretchingIsBilinearBetweenPixelCentresAndBandsAddUpToTheWhole) {
    std::mt19937 rng(3);
    const int w = 37, h = 23;
    const auto src = RandomPixels(rng, static_cast<size_t>(w * h));
    // A plain reading of bilinear filtering, in floating point.
    auto reference = [&](int x, int y, int dw, int dh, int k) {
        auto coord = [](int i, int from, int to) { return std::clamp((i + 0.5) * from / to - 0.5, 0.0, from - 1.0); };
        const double sx = coord(x, w, dw), sy = coord(y, h, dh);
        const int x0 = static_cast<int>(sx), y0 = static_cast<int>(sy);
        const int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
        const double fx = sx - x0, fy = sy - y0;
        auto at = [&](int px, int py) { return static_cast<double>(Ch(src[static_cast<size_t>(py * w + px)], k)); };
        return (at(x0, y0) * (1 - fx) + at(x1, y0) * fx) * (1 - fy) + (at(x0, y1) * (1 - fx) + at(x1, y1) * fx) * fy;
    };
    for (auto [dw, dh] : std::vector<std::pair<int, int>>{{37, 23}, {31, 19}, {80, 50}, {5, 3}, {1, 1}}) {
        std::vector<uint32_t> whole(static_cast<size_t>(dw * dh)), banded(whole.size());
        pixels::Stretch(src.data(), w, w, h, whole.data(), dw, dw, dh, 0, dh);
        for (int y = 0; y < dh; y += 4) pixels::Stretch(src.data(), w, w, h, banded.data(), dw, dw, dh, y, y + 4);
        EXPECT_EQ(whole, banded) << dw << "x" << dh;
        int worst = 0;
        for (int y = 0; y < dh; ++y)
            for (int x = 0; x < dw; ++x)
                for (int k = 0; k < 4; ++k) {
                    const double want = reference(x, y, dw, dh, k);
                    const int got = static_cast<int>(Ch(whole[static_cast<size_t>(y * dw + x)], k));
                    worst = std::max(worst, static_cast<int>(std::lround(std::fabs(got - want))));
                }
        EXPECT_LE(worst, 2) << dw << "x" << dh << ": the weights are kept in 256ths";
        if (dw == w && dh == h) {
            EXPECT_EQ(whole, src) << "the same size is a copy";
        }
    }
}

// ---- the composer ----

namespace {

constexpr int kW = 64, kH = 48;

struct Frame {
    Frame() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    }
    ~Frame() { SDL_FreeSurface(surface); }
    std::vector<uint8_t> Bytes() const {
        const auto* p = static_cast<const uint8_t*>(surface->pixels);
        return {p, p + static_cast<size_t>(surface->pitch) * kH};
    }
    SDL_Surface* surface;
};

DrawStep FillStep(SDL_Rect area, SDL_Color c) {
    DrawStep s;
    s.kind = c.a == 255 ? DrawStep::Kind::Fill : DrawStep::Kind::Blend;
    s.area = area;
    s.colour = c;
    return s;
}

DrawStep CopyStep(SDL_Surface* pixels, uint64_t serial, SDL_Rect area, SDL_Color mod) {
    DrawStep s;
    s.kind = DrawStep::Kind::CopyOver;
    s.area = area;
    s.colour = mod;
    s.pixels = pixels;
    s.pixelsSerial = serial;
    return s;
}

// A square of the picture turned 45 degrees, filling a diamond inside the bounds.
DrawStep TurnedStep(SDL_Surface* pixels, uint64_t serial, SDL_Rect bounds, SDL_Color c) {
    DrawStep s;
    s.kind = DrawStep::Kind::Turned;
    s.area = bounds;
    s.colour = c;
    s.pixels = pixels;
    s.pixelsSerial = serial;
    s.texels = {0, 0, static_cast<float>(pixels->w), static_cast<float>(pixels->h)};
    const float cx = static_cast<float>(bounds.x) + static_cast<float>(bounds.w) / 2;
    const float cy = static_cast<float>(bounds.y) + static_cast<float>(bounds.h) / 2;
    const float k = 1.f / static_cast<float>(bounds.w);   // s and t run along the diagonals
    s.toQuad = {k, k, 0.5f - k * (cx + cy), k, -k, 0.5f - k * (cx - cy)};
    return s;
}

// The frame the steps give drawn plainly, every step in order, nothing left out.
std::vector<uint8_t> DrawnPlainly(const std::vector<DrawStep>& steps) {
    Frame scratch;
    const SDL_Rect whole{0, 0, kW, kH};
    for (DrawStep s : steps) {   // what lies outside the frame is not drawn
        SDL_Rect in;
        if (!SDL_IntersectRect(&s.area, &whole, &in)) continue;
        s.from = {s.from.x + in.x - s.area.x, s.from.y + in.y - s.area.y};
        s.area = in;
        render::FrameComposer::Draw(scratch.surface, s);
    }
    return scratch.Bytes();
}

} // namespace

TEST(FrameComposer, KeptFramesMatchFramesDrawnFromNothing) {
    std::mt19937 rng(11);
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 20, 20, 32, SDL_PIXELFORMAT_ARGB8888);
    const auto texels = RandomPixels(rng, 400);
    for (int y = 0; y < 20; ++y)
        std::memcpy(static_cast<uint8_t*>(picture->pixels) + y * picture->pitch, &texels[static_cast<size_t>(y) * 20], 80);

    // A screen (ground, a few items), and overlays that come and change above it.
    std::vector<DrawStep> screen = {FillStep({0, 0, kW, kH}, {10, 20, 30, 255})};
    for (int i = 0; i < 12; ++i) {
        screen.push_back(FillStep({i * 5, i * 3, 20, 10}, {static_cast<Uint8>(i * 20), 90, 200, 255}));
        screen.push_back(CopyStep(picture, 1, {i * 4, 40 - i * 3, 20, 8}, {255, 255, 255, 255}));
        screen.push_back(TurnedStep(picture, 1, {i * 5, 2, 12, 12}, {255, 255, 255, 200}));
    }
    auto with = [&](std::vector<DrawStep> base, std::vector<DrawStep> extra) {
        base.insert(base.end(), extra.begin(), extra.end());
        return base;
    };
    auto overlay = [&](Uint8 dim, int shift) {
        return std::vector<DrawStep>{FillStep({0, 0, kW, kH}, {0, 0, 0, dim}), FillStep({8 + shift, 6, 40, 30}, {240, 240, 230, 255}),
                                     CopyStep(picture, 1, {10 + shift, 8, 20, 20}, {255, 200, 200, static_cast<Uint8>(100 + shift)})};
    };
    auto changed = screen;
    changed[5].colour = {1, 2, 3, 255};

    struct Case {
        const char* what;
        std::vector<DrawStep> steps;
    };
    const std::vector<Case> frames = {
        {"the first frame", screen},
        {"the same again", screen},
        {"an overlay opens above it", with(screen, overlay(20, 0))},
        {"the overlay changes", with(screen, overlay(60, 2))},
        {"and again", with(screen, overlay(120, 4))},
        {"the screen under it changes", with(changed, overlay(120, 4))},
        {"the overlay closes", changed},
        {"a picture is replaced by another at the same address", [&] {
             auto s = changed;
             s[2].pixelsSerial = 2;
             return s;
         }()},
    };
    render::FrameComposer kept;
    Frame frame;
    for (const Case& c : frames) {
        kept.Present(frame.surface, c.steps);
        EXPECT_EQ(frame.Bytes(), DrawnPlainly(c.steps)) << c.what;
    }
    SDL_FreeSurface(picture);
}

TEST(FrameComposer, ARandomRunOfScreensAndOverlaysMatchesFramesDrawnFromNothing) {
    // Screens change a little or not at all from frame to frame, overlays open, move, turn
    // opaque or translucent and close: every frame kept is checked against one drawn anew.
    std::mt19937 rng(5);
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    const auto texels = RandomPixels(rng, 256);
    for (int y = 0; y < 16; ++y)
        std::memcpy(static_cast<uint8_t*>(picture->pixels) + y * picture->pitch, &texels[static_cast<size_t>(y) * 16], 64);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    std::vector<DrawStep> screen = {FillStep({0, 0, kW, kH}, {10, 20, 30, 255})};
    for (int i = 0; i < 30; ++i) {   // dear enough that copies of it are kept
        screen.push_back(FillStep({pick(40), pick(30), 24, 18}, {static_cast<Uint8>(pick(256)), 90, 200, static_cast<Uint8>(pick(2) ? 255 : 140)}));
        screen.push_back(CopyStep(picture, 1, {pick(48), pick(32), 16, 16}, {255, 255, 255, static_cast<Uint8>(pick(256))}));
    }
    screen.push_back(FillStep({0, 0, kW, kH}, {0, 0, 0, 60}));
    render::FrameComposer kept;
    Frame frame;
    bool overlay = false;
    int x = 8, y = 6;
    Uint8 alpha = 255;
    bool opaqueTop = false, dimmed = true;   // a second panel above the first, opaque: a cover after a kept copy
    for (int f = 0; f < 400; ++f) {
        switch (pick(8)) {
        case 0: overlay = !overlay; break;
        case 5: dimmed = !dimmed; break;
        case 1: x = pick(30), y = pick(20); break;
        case 2: alpha = pick(2) ? 255 : static_cast<Uint8>(pick(255)); break;
        case 3: screen[static_cast<size_t>(1 + pick(static_cast<int>(screen.size()) - 1))].colour.r ^= 0x55; break;
        case 4: opaqueTop = !opaqueTop; break;
        default: break;   // the same frame again
        }
        auto steps = screen;
        if (overlay) {
            steps.push_back(FillStep({0, 0, 5, 5}, {250, 0, 0, 100}));   // a badge that stays
            if (dimmed) steps.push_back(FillStep({0, 0, kW, kH}, {0, 0, 0, 120}));
            steps.push_back(FillStep({x, y, 30, 24}, {240, 240, 230, alpha}));
            steps.push_back(CopyStep(picture, 1, {x + 4, y + 4, 16, 16}, {255, 200, 200, alpha}));
            if (opaqueTop) steps.push_back(FillStep({y, 30 - y, 36, 16}, {20, 200, 20, 255}));
        }
        kept.Present(frame.surface, steps);
        ASSERT_EQ(frame.Bytes(), DrawnPlainly(steps)) << "frame " << f;
    }
    SDL_FreeSurface(picture);
}

TEST(FrameComposer, DrawsOnlyWhatChangedAboveWhatDidNot) {
    Frame frame;
    render::FrameComposer composer;
    std::vector<DrawStep> screen = {FillStep({0, 0, kW, kH}, {10, 20, 30, 255})};
    for (int i = 0; i < 40; ++i) screen.push_back(FillStep({0, 0, kW, kH}, {0, 0, 0, 10}));   // dear enough to keep
    composer.Present(frame.surface, screen);
    EXPECT_EQ(composer.LastDrawn(), screen.size());
    composer.Present(frame.surface, screen);
    EXPECT_EQ(composer.LastDrawn(), 0u) << "nothing changed";

    auto open = screen;
    open.push_back(FillStep({4, 4, 20, 20}, {200, 0, 0, 128}));
    composer.Present(frame.surface, open);
    EXPECT_EQ(composer.LastDrawn(), 1u) << "only the new step, over what the frame showed";
    open.back().colour.a = 180;
    composer.Present(frame.surface, open);
    EXPECT_EQ(composer.LastDrawn(), 1u) << "from the kept copy of the screen under it";

    auto covered = screen;
    covered.push_back(FillStep({0, 0, kW, kH}, {1, 1, 1, 255}));
    composer.Present(frame.surface, covered);
    EXPECT_EQ(composer.LastDrawn(), 1u) << "what an opaque step paints over whole is not drawn";
}
