#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "core/KelvaneApp.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Layout.h"
#include "kit/SceneKit.h"
#include "screens/secondary/InterfaceLanguage.h"
#include "support/SceneTest.h"

namespace {

using Rgb = std::array<double, 3>;

Rgb ToRgb(engine::Color c) { return {c.r * 255, c.g * 255, c.b * 255}; }

Rgb PixelAt(const engine::FramePixels& frame, int x, int y) {
    const uint32_t p = *reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(frame.pixels) + y * frame.pitch + x * 4);
    return {static_cast<double>((p >> 16) & 0xff), static_cast<double>((p >> 8) & 0xff), static_cast<double>(p & 0xff)};
}

// The frame pixels an image fills: its rectangle with each edge rounded, as the renderer draws it.
struct PixelBox {
    int x0, y0, x1, y1;   // rows from the top
};

PixelBox Drawn(const engine::Object& o, int frameHeight) {
    const engine::Rect r = o.GetComponent<engine::RectTransform>()->ScreenRect();
    const auto round = [](float v) { return static_cast<int>(std::lround(v)); };
    return {round(r.x), round(static_cast<float>(frameHeight) - (r.y + r.height)), round(r.x + r.width),
            round(static_cast<float>(frameHeight) - r.y)};
}

// How much of the pixel at (x, y) the ring of the picture drawn in `box` covers, from 8 x 8
// samples: the picture's 96 units stretched over the box's width and over its height, which
// can differ by a pixel where the edges round apart.
double RingCover(int x, int y, const PixelBox& box, double inner, double outer) {
    const double ux = (box.x1 - box.x0) / 96.0, uy = (box.y1 - box.y0) / 96.0;
    int in = 0;
    for (int j = 0; j < 8; ++j)
        for (int i = 0; i < 8; ++i) {
            const double d = std::hypot((x + (i + 0.5) / 8 - box.x0) / ux - 48, (y + (j + 0.5) / 8 - box.y0) / uy - 48);
            in += d >= inner && d <= outer;
        }
    return in / 64.0;
}

// How far, at most, a pixel of the box lies from every blend of `under` and `over`: a colour
// that neither of them holds, in levels.
double FarthestFromBlend(const engine::FramePixels& frame, const PixelBox& box, const Rgb& under, const Rgb& over) {
    double farthest = 0, norm = 0;
    for (int k = 0; k < 3; ++k) norm += (over[k] - under[k]) * (over[k] - under[k]);
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) {
            const Rgb got = PixelAt(frame, x, y);
            double t = 0;
            for (int k = 0; k < 3; ++k) t += (got[k] - under[k]) * (over[k] - under[k]);
            t = std::clamp(t / norm, 0.0, 1.0);
            for (int k = 0; k < 3; ++k) farthest = std::max(farthest, std::abs(got[k] - (under[k] + (over[k] - under[k]) * t)));
        }
    return farthest;
}

} // namespace

// The circles beside the languages, drawn as a screen of each width draws them. A circle that is
// off is the ring alone (outer edge 40, inner 33 of the 96 units of its picture): each pixel must
// show as much of the ring's colour over the row as the ring covers of it, nothing of the
// picture's clear pixels and no rows lost in the shrinking. A circle that is on is the solved
// circle over the ring: its pixels are the accent over the row and nothing of the ring beneath.
class LanguageCircles : public SceneTest {
protected:
    LanguageCircles() : SceneTest({"HowTo", "About", "Apps", "Feedback"}) {}
};

TEST_F(LanguageCircles, RingsAreEvenAndTheCircleThatIsOnHidesItsRingAtEveryScreenWidth) {
    engine::Prefs::SetInt("misc/numappstarts", 1);
    engine::Engine::Current().Scenes().Load("Start");
    Step(4);
    KelvaneApp::LoadAppScene("Language");
    Step(2);
    auto* screen = engine::FindFirst<InterfaceLanguage>();
    ASSERT_NE(screen, nullptr);
    const auto& entries = screen->languageGroupController->toggleControllers;
    ASSERT_GE(entries.size(), 2u);
    const auto on = std::find_if(entries.begin(), entries.end(), [](const auto& e) { return e->toggle->IsOn(); });
    const auto off = std::find_if(entries.begin(), entries.end(), [](const auto& e) { return !e->toggle->IsOn(); });
    ASSERT_TRUE(on != entries.end() && off != entries.end());
    const Rgb row = ToRgb(kit::kPanel), ring = ToRgb(kit::kText), accent = ToRgb(kit::kAccent);

    for (const int width : {1080, 720, 540}) {
        SCOPED_TRACE("a screen " + std::to_string(width) + " wide");
        engine::Screen::SetSize(width, width * 16 / 9);
        engine::ForceLayout();
        engine::Renderer::DrawFrame();
        const engine::FramePixels frame = engine::Renderer::LastFrame();
        ASSERT_EQ(frame.width, width);

        const engine::Object* offBox = (*off)->toggle->GetObject().FindChild("Box");
        ASSERT_NE(offBox, nullptr);
        const PixelBox b = Drawn(*offBox, frame.height);
        double worst = 0;
        std::string where;
        for (int y = b.y0; y < b.y1; ++y)
            for (int x = b.x0; x < b.x1; ++x) {
                const double a = RingCover(x, y, b, 33, 40);
                const Rgb got = PixelAt(frame, x, y);
                for (int k = 0; k < 3; ++k) {
                    const double miss = std::abs(got[k] - (row[k] + (ring[k] - row[k]) * a));
                    if (miss > worst) worst = miss, where = std::to_string(x - b.x0) + "," + std::to_string(y - b.y0);
                }
            }
        EXPECT_LT(worst, 32) << "the ring's worst pixel, at " << where << " of its " << b.x1 - b.x0 << "-pixel box";

        const engine::Object* onBox = (*on)->toggle->GetObject().FindChild("Box");
        ASSERT_NE(onBox, nullptr);
        EXPECT_LT(FarthestFromBlend(frame, b, row, ring), 8) << "the ring: its most off-colour pixel";
        EXPECT_LT(FarthestFromBlend(frame, Drawn(*onBox, frame.height), row, accent), 8)
            << "the circle that is on: its most ring-coloured pixel";
    }
}
