#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Screen.h"
#include "engine/render/DrawList.h"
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
