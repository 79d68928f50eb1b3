#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Screen.h"
#include "engine/render/DrawList.h"
#include "engine/render/PixelOps.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderCache.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UiBasics.h"
#include "support/TestEngine.h"
#include "../ui/UiTree.h"

using namespace engine;
using render::DrawStep;

namespace {

// A picture with a different colour in every pixel, so that any shift or resampling shows.
std::shared_ptr<Texture> Gradient(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) row[x] = 0xff000000u | (static_cast<Uint32>(x * 255 / w) << 16) | (static_cast<Uint32>(y * 255 / h) << 8) | 0x40u;
    }
    return Texture::FromSurface(s, "gradient");
}

} // namespace

// The painter draws a turned picture (a tilted preview) as a copy of the picture turned once,
// kept while its size and angle stay.
class TurnedCopies : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(300, 300);
        tree = std::make_unique<uitest::Tree>(Vector2{300, 300});
        auto* image = uitest::ImageElement(tree->root, "preview", {120, 80});
        image->sprite = Sprite::Create(Gradient(64, 48));
        rt = uitest::RectOf(image);
        rt->rotation = 12;
    }

    // The steps of one frame, the preview's last.
    std::vector<DrawStep> Paint() {
        ForceLayout();
        std::vector<DrawStep> steps;
        render::Painter painter(cache, 300, 300, frame, steps);
        painter.Canvas(*tree->root);
        cache.FillStretched();
        cache.EndFrame(frame++);
        return steps;
    }
    static const DrawStep& Preview(const std::vector<DrawStep>& steps) { return steps.back(); }

    render::RenderCache cache;
    long long frame = 0;
    std::unique_ptr<uitest::Tree> tree;
    RectTransform* rt = nullptr;
};

TEST_F(TurnedCopies, AreKeptWhileSizeAndAngleStayAndMadeAnewWhenEitherChanges) {
    const DrawStep first = Preview(Paint());
    ASSERT_EQ(first.kind, DrawStep::Kind::CopyOver) << "a copy of the turned picture, not a sampled quad";
    struct Case {
        const char* what;
        void (*change)(RectTransform&);
        bool same;
    } cases[] = {
        {"nothing changed", [](RectTransform&) {}, true},
        {"moved by whole pixels", [](RectTransform& r) { r.anchoredPosition.x += 7; }, true},
        {"moved by part of a pixel (a scroll)", [](RectTransform& r) { r.anchoredPosition.y += 3.4f; }, true},
        {"turned further", [](RectTransform& r) { r.rotation = 13; }, false},
        {"moved after the turn", [](RectTransform& r) { r.anchoredPosition.x -= 5.5f; }, true},
        {"made larger", [](RectTransform& r) { r.sizeDelta = {130, 90}; }, false},
        {"made smaller again", [](RectTransform& r) { r.sizeDelta = {120, 80}; }, false},
    };
    uint64_t serial = first.pixelsSerial;
    for (const Case& c : cases) {
        c.change(*rt);
        const DrawStep step = Preview(Paint());
        ASSERT_EQ(step.kind, DrawStep::Kind::CopyOver) << c.what;
        if (c.same) EXPECT_EQ(step.pixelsSerial, serial) << c.what << ": the kept picture is drawn";
        else EXPECT_NE(step.pixelsSerial, serial) << c.what << ": the picture is turned anew";
        serial = step.pixelsSerial;
    }
}

// The frame a list of steps draws over a plain ground.
std::vector<Uint32> Drawn(const std::vector<DrawStep>& steps) {
    SDL_Surface* f = SDL_CreateRGBSurfaceWithFormat(0, 300, 300, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(f, nullptr, 0xff102030u);
    for (const DrawStep& step : steps) render::FrameComposer::Draw(f, step);
    std::vector<Uint32> out(300 * 300);
    for (int y = 0; y < 300; ++y) std::memcpy(&out[y * 300], static_cast<Uint8*>(f->pixels) + y * f->pitch, 300 * 4);
    SDL_FreeSurface(f);
    return out;
}

TEST_F(TurnedCopies, AKeptCopyMovedByWholePixelsDrawsWhatTurningItThereDraws) {
    for (float angle : {12.f, -30.f, 90.f, 200.f}) {
        rt->rotation = angle;
        rt->anchoredPosition = {0.25f, 0};
        Paint();
        rt->anchoredPosition = {17.25f, -9};
        const std::vector<Uint32> kept = Drawn(Paint());
        cache.Clear();   // turned anew where it now lies
        const std::vector<Uint32> anew = Drawn(Paint());
        // Turned anew, the quad's map is worked out from another place: float rounding may
        // move a sample by a hair, never a pixel.
        int far = 0;
        for (size_t i = 0; i < kept.size(); ++i)
            for (int k = 0; k < 32; k += 8)
                far += std::abs(static_cast<int>((kept[i] >> k) & 0xff) - static_cast<int>((anew[i] >> k) & 0xff)) > 2;
        EXPECT_EQ(far, 0) << "angle " << angle;
    }
}

TEST(TurnInto, CopyingTheTurnedTexelsOverAFrameDrawsWhatTheTurnedStepDraws) {
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(picture->pixels) + y * picture->pitch)[x] =
                (static_cast<Uint32>(128 + x * 8) << 24) | (static_cast<Uint32>(x * 16) << 16) | (static_cast<Uint32>(y * 16) << 8) | 0x80u;
    DrawStep turned;
    turned.kind = DrawStep::Kind::Turned;
    turned.area = {40, 30, 60, 50};
    turned.colour = {200, 255, 180, 190};
    turned.pixels = picture;
    turned.pixelsSerial = 1;
    turned.texels = {2, 1, 12, 14};
    // A quad of about 40 x 30 pixels turned by 20 degrees about (70, 55).
    const float c = std::cos(0.349f), s = std::sin(0.349f);
    turned.toQuad = {c / 40, s / 40, 0.5f - (c * 70 + s * 55) / 40, s / 30, -c / 30, 0.5f - (s * 70 - c * 55) / 30};

    SDL_Surface* texels = SDL_CreateRGBSurfaceWithFormat(0, 300, 300, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(texels, nullptr, 0);
    render::FrameComposer::TurnInto(texels, turned);
    DrawStep copy;
    copy.kind = DrawStep::Kind::CopyOver;
    copy.area = turned.area;
    copy.colour = turned.colour;
    copy.pixels = texels;
    copy.pixelsSerial = 2;
    copy.from = {turned.area.x, turned.area.y};
    const std::vector<Uint32> sampled = Drawn({turned}), copied = Drawn({copy});
    int inside = 0;
    for (Uint32 p : sampled) inside += p != 0xff102030u;
    EXPECT_GT(inside, 800) << "the quad covers most of its 1200 pixels";
    EXPECT_TRUE(sampled == copied);
    SDL_FreeSurface(texels);
    SDL_FreeSurface(picture);
}

// A turned step writes exactly the pixels whose centre lies inside its quad, whatever the
// angle, mirroring, size or clipping, and nothing else: tested pixel by pixel against the
// quad's own test, for a plain colour (blended as a fill) and for a picture (each pixel the
// bilinear sample of the texels under its centre).
TEST(TurnedSteps, WriteExactlyThePixelsWhoseCentreIsInsideTheQuad) {
    constexpr int W = 96, H = 80;
    constexpr Uint32 kUnder = 0xff204060u;
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 16, 12, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(frame && picture);
    for (int y = 0; y < picture->h; ++y)
        for (int x = 0; x < picture->w; ++x)
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(picture->pixels) + y * picture->pitch)[x] = 0xff000000u | Uint32(x * 16) << 16 | Uint32(y * 20);
    auto pixel = [&](int x, int y) -> Uint32& { return reinterpret_cast<Uint32*>(static_cast<Uint8*>(frame->pixels) + y * frame->pitch)[x]; };
    // A quad of w x h pixels turned by `degrees` (mirrored when w < 0) about (cx, cy), as the
    // painter builds it: frame pixel centre -> (s, t).
    auto quad = [](float cx, float cy, float w, float h, float degrees) {
        const float r = degrees * 3.14159265f / 180.f, c = std::cos(r), s = std::sin(r);
        // Inverse of: rotate, then scale to w x h, then move to the centre.
        return std::array<float, 6>{c / w, s / w, (-c * cx - s * cy) / w + 0.5f, -s / h, c / h, (s * cx - c * cy) / h + 0.5f};
    };
    struct Case {
        std::array<float, 6> toQuad;
        SDL_Rect area;
    };
    std::vector<Case> cases = {
        {quad(48, 40, 40, 30, 12), {0, 0, W, H}},        // a tilted preview
        {quad(48, 40, 40, 30, 90), {0, 0, W, H}},        // on its side: sine and cosine not exact
        {quad(48, 40, 40, 30, 180), {0, 0, W, H}},
        {quad(48, 40, -40, 30, 0), {0, 0, W, H}},        // mirrored
        {quad(48, 40, 60, 0.7f, 33), {0, 0, W, H}},      // thinner than a pixel
        {quad(48, 40, 300, 300, 5), {0, 0, W, H}},       // the whole area inside
        {quad(10, 10, 50, 40, -20), {8, 6, 30, 20}},     // cut by its area
        {quad(200, 200, 10, 10, 45), {0, 0, W, H}},      // outside the area
        {quad(48.5f, 40.5f, 20, 20, 45), {0, 0, W, H}},  // corners on pixel centres
        {{0, 0, 0.5f, 0, 0, 0.5f}, {0, 0, W, H}},        // not turned at all: every centre
        {{NAN, 0, 0, 0, 1, 0}, {0, 0, W, H}},            // broken: none
    };
    std::srand(7);
    for (int i = 0; i < 60; ++i) {
        auto f = [](float lo, float hi) { return lo + (hi - lo) * static_cast<float>(std::rand()) / static_cast<float>(RAND_MAX); };
        cases.push_back({quad(f(-20, 116), f(-20, 100), f(-80, 80), f(1, 80), f(-180, 180)), {0, 0, W, H}});
    }
    for (size_t n = 0; n < cases.size(); ++n) {
        const auto& q = cases[n].toQuad;
        const SDL_Rect& a = cases[n].area;
        auto inside = [&](int x, int y) {
            if (x < a.x || y < a.y || x >= a.x + a.w || y >= a.y + a.h) return false;
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            const float s = q[0] * px + q[1] * py + q[2], t = q[3] * px + q[4] * py + q[5];
            return s >= 0.f && s < 1.f && t >= 0.f && t < 1.f;
        };
        for (bool textured : {false, true}) {
            DrawStep step;
            step.kind = DrawStep::Kind::Turned;
            step.area = a;
            step.colour = {200, 150, 100, 160};
            step.toQuad = q;
            if (textured) {
                step.pixels = picture;
                step.pixelsSerial = 1;
                step.texels = {0, 0, 16, 12};
            }
            SDL_FillRect(frame, nullptr, kUnder);
            render::FrameComposer::Draw(frame, step);
            // Inside, a plain colour blends over what was there; a picture blends the texel
            // it samples there, bilinear between texel centres with the edges held.
            auto expected = [&](int x, int y) {
                Uint32 out = kUnder;
                if (!textured) {
                    pixels::FillOver(&out, 1, 200, 150, 100, 160);
                    return out;
                }
                const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                const float s = q[0] * px + q[1] * py + q[2], t = q[3] * px + q[4] * py + q[5];
                const float u = std::clamp(s * 16 - 0.5f, 0.f, 15.f), v = std::clamp((1.f - t) * 12 - 0.5f, 0.f, 11.f);
                const int x0 = static_cast<int>(u), y0 = static_cast<int>(v), x1 = std::min(x0 + 1, 15), y1 = std::min(y0 + 1, 11);
                const Uint32 fx = static_cast<Uint32>((u - static_cast<float>(x0)) * 256), fy = static_cast<Uint32>((v - static_cast<float>(y0)) * 256);
                auto texel = [&](int tx, int ty, int k) {
                    return (reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(picture->pixels) + ty * picture->pitch)[tx] >> k) & 0xff;
                };
                Uint32 sampled = 0;
                for (int k = 0; k < 32; k += 8) {
                    const Uint32 upper = texel(x0, y0, k) * (256 - fx) + texel(x1, y0, k) * fx;
                    const Uint32 lower = texel(x0, y1, k) * (256 - fx) + texel(x1, y1, k) * fx;
                    sampled |= ((upper * (256 - fy) + lower * fy + (1u << 15)) >> 16) << k;
                }
                pixels::CopyOver(&sampled, &out, 1, {200, 150, 100, 160});
                return out;
            };
            int wrong = 0;
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x)
                    if (pixel(x, y) != (inside(x, y) ? expected(x, y) : kUnder)) ++wrong;
            EXPECT_EQ(wrong, 0) << "case " << n << (textured ? ", a picture" : ", a plain colour");
        }
        // Turning into a picture writes the same pixels.
        DrawStep step;
        step.kind = DrawStep::Kind::Turned;
        step.area = a;
        step.toQuad = q;
        step.pixels = picture;
        step.texels = {0, 0, 16, 12};
        SDL_FillRect(frame, nullptr, 0);
        render::FrameComposer::TurnInto(frame, step);
        int wrong = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if ((pixel(x, y) != 0) != inside(x, y)) ++wrong;
        EXPECT_EQ(wrong, 0) << "case " << n << ", turned into a picture";
    }
    SDL_FreeSurface(picture);
    SDL_FreeSurface(frame);
}
