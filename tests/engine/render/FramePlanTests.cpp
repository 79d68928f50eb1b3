// The composer's plan, frame by frame: which steps are drawn, what comes back from the kept
// copy, where the dimming goes and where a new copy is taken. Every plan is also held to what
// makes it right whatever the case: a step that is not drawn is one the frame (or the copy
// it starts from) already shows, and every pixel not put back is painted again.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/FramePlan.h"

using namespace engine;
using render::DrawStep;
using render::FramePlan;
using render::FramePlanInput;

namespace {

constexpr int kW = 100, kH = 80;
constexpr SDL_Rect kWhole{0, 0, kW, kH};

DrawStep Fill(SDL_Rect area, Uint8 r = 200) {
    DrawStep s;
    s.kind = DrawStep::Kind::Fill;
    s.area = area;
    s.colour = {r, 50, 50, 255};
    return s;
}

DrawStep Blend(SDL_Rect area, Uint8 alpha) {
    DrawStep s;
    s.kind = DrawStep::Kind::Blend;
    s.area = area;
    s.colour = {0, 0, 0, alpha};
    return s;
}

// A picture copied with blending (serial 1 unless told); the plan never reads its pixels.
DrawStep Picture(SDL_Rect area, uint64_t serial = 1, DrawStep::Kind kind = DrawStep::Kind::CopyOver) {
    DrawStep s;
    s.kind = kind;
    s.area = area;
    s.colour = {255, 255, 255, 255};
    s.pixelsSerial = serial;
    return s;
}

std::vector<DrawStep> Join(std::vector<DrawStep> a, const std::vector<DrawStep>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A ground and five pictures: dearer to draw than two frames of copying (16000 pixels).
std::vector<DrawStep> DearScreen() {
    std::vector<DrawStep> s = {Fill(kWhole, 10)};
    for (int i = 0; i < 5; ++i) s.push_back(Picture({i * 10, i * 8, 40, 30}, 1 + static_cast<uint64_t>(i)));
    return s;
}
// A ground alone: cheaper to draw again than to copy.
std::vector<DrawStep> CheapScreen() { return {Fill(kWhole, 10)}; }

// A card over the screen: a picture with blending, where it stands.
std::vector<DrawStep> Card(int x) { return {Picture({x, 10, 40, 50}, 9)}; }
std::vector<DrawStep> DimmedCard(Uint8 dim, int x) { return {Blend(kWhole, dim), Picture({x, 10, 40, 50}, 9)}; }

long long Area(const SDL_Rect& r) { return static_cast<long long>(r.w) * r.h; }

bool Same(const std::vector<DrawStep>& a, size_t from, size_t to, const std::vector<DrawStep>& b) {
    if (to > a.size() || to > b.size()) return false;
    for (size_t i = from; i < to; ++i)
        if (!a[i].SameAs(b[i])) return false;
    return true;
}

// What holds for every plan.
::testing::AssertionResult Sound(const FramePlan& plan, const std::vector<DrawStep>& shown, const std::optional<std::vector<DrawStep>>& kept) {
    auto fail = [] { return ::testing::AssertionFailure(); };
    if (plan.first != plan.start + (plan.dimmedOnTheWayBack ? 1 : 0))
        return fail() << "first " << plan.first << " with start " << plan.start << (plan.dimmedOnTheWayBack ? ", dimmed" : "");
    if (plan.start > plan.steps.size()) return fail() << "starts after the last step";
    // The steps left undrawn are exactly what the pixels it starts from show.
    if (plan.fromKept) {
        if (!kept || plan.start != kept->size() || !Same(plan.steps, 0, plan.start, *kept))
            return fail() << "starts from a kept copy that does not show steps 0.." << plan.start;
    } else {
        if (!Same(plan.steps, 0, plan.start, shown)) return fail() << "leaves steps 0.." << plan.start << " that changed undrawn";
        if (!plan.putBack.empty() || plan.dimmedOnTheWayBack) return fail() << "puts back a copy it does not start from";
    }
    if (plan.dimmedOnTheWayBack) {
        const DrawStep& dim = plan.steps[plan.start];
        if (dim.kind != DrawStep::Kind::Blend || Area(dim.area) != Area(kWhole)) return fail() << "dims with a step that is no dimming";
        if (!plan.putBack.empty()) return fail() << "puts the copy back twice";
    }
    if (plan.keepAt) {
        const size_t at = *plan.keepAt;
        if (at < plan.first || at >= plan.steps.size()) return fail() << "keeps a copy at " << at << ", outside the steps drawn";
        if (!Same(plan.steps, 0, at, shown)) return fail() << "keeps a copy of steps that have just changed";
    }
    // Every pixel comes back from the copy at most once, and one that does not is painted by an
    // opaque step drawn after the copy (none at all when a new copy is taken).
    if (plan.fromKept && !plan.dimmedOnTheWayBack) {
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                int back = 0;
                for (const SDL_Rect& r : plan.putBack) back += x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
                if (back > 1) return fail() << "pixel " << x << "," << y << " put back " << back << " times";
                if (back == 1) continue;
                bool painted = false;
                for (size_t i = plan.first; i < plan.steps.size() && !plan.keepAt; ++i) {
                    const DrawStep& s = plan.steps[i];
                    painted |= (s.kind == DrawStep::Kind::Fill || s.kind == DrawStep::Kind::Copy) && x >= s.area.x &&
                               x < s.area.x + s.area.w && y >= s.area.y && y < s.area.y + s.area.h;
                }
                if (!painted) return fail() << "pixel " << x << "," << y << " neither put back nor painted";
            }
    }
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(FramePlan, EachFrameDrawsOnlyWhatChangedAndTakesTheRestFromTheFrameOrTheKeptCopy) {
    const auto screen = DearScreen();
    auto changedLow = screen, changedHigh = screen, newPicture = screen;
    changedLow[1].colour.r = 7;                 // cheap to redraw up to it
    changedHigh[4].colour.r = 7;                // dear enough below it to be worth a copy
    newPicture[2].pixelsSerial = 42;            // another picture at the same place
    auto partDim = DimmedCard(90, 50);
    partDim[0].area.h = kH - 1;                 // one row short of the whole frame

    struct Case {
        const char* what;
        std::vector<DrawStep> shown;
        std::optional<std::vector<DrawStep>> kept;
        std::vector<DrawStep> steps;
        bool packedRows;
        // what the plan does
        size_t start;
        bool fromKept;
        long long putBack;     // pixels put back from the copy
        bool dimmed;
        std::optional<size_t> keepAt;
    };
    const size_t n = screen.size();
    const std::vector<Case> cases = {
        {"the first frame", {}, {}, screen, true, 0, false, 0, false, {}},
        {"the same frame again", screen, {}, screen, true, n, false, 0, false, {}},
        {"a card opens over a dear screen: a copy of the screen is taken under it", screen, {}, Join(screen, Card(10)), true, n, false, 0,
         false, n},
        {"a card opens over a cheap screen: no copy", CheapScreen(), {}, Join(CheapScreen(), Card(10)), true, 1, false, 0, false, {}},
        {"the card moves: the screen comes back from the copy", Join(screen, Card(10)), screen, Join(screen, Card(30)), true, n, true,
         Area(kWhole), false, {}},
        {"the card closes: the copy alone", Join(screen, Card(30)), screen, screen, true, n, true, Area(kWhole), false, {}},
        {"an opaque panel moves: what it paints over is not put back", Join(screen, {Fill({5, 5, 30, 20})}), screen,
         Join(screen, {Fill({60, 0, 30, 15})}), true, n, true, Area(kWhole) - 30 * 15, false, {}},
        {"a dimmed card moves: the dimming is applied on the way back", Join(screen, DimmedCard(60, 10)), screen,
         Join(screen, DimmedCard(90, 50)), true, n, true, 0, true, {}},
        {"a dimming one row short of the frame is drawn as a step", Join(screen, DimmedCard(60, 10)), screen, Join(screen, partDim), true,
         n, true, Area(kWhole), false, {}},
        {"rows with padding are put back plainly and the dimming drawn", Join(screen, DimmedCard(60, 10)), screen,
         Join(screen, DimmedCard(90, 50)), false, n, true, Area(kWhole), false, {}},
        {"a dimming under an opaque panel is drawn as a step", Join(screen, DimmedCard(60, 10)), screen,
         Join(Join(screen, DimmedCard(90, 50)), {Fill({60, 0, 20, 15})}), true, n, true, Area(kWhole) - 20 * 15, false, {}},
        {"a copy of the screen's first steps: put back whole, and a new copy taken higher up", Join(screen, Card(10)),
         std::vector<DrawStep>(screen.begin(), screen.begin() + 3), Join(Join(screen, Card(20)), {Fill({60, 0, 20, 15})}), true, 3,
         true, Area(kWhole), false, n},
        {"a changed step under the card is drawn, and all above it", Join(screen, Card(10)), screen, Join(changedLow, Card(10)), true, 0,
         false, 0, false, {}},
        {"a changed step high in a dear screen: all drawn, a copy taken below it", Join(screen, Card(10)), screen,
         Join(changedHigh, Card(10)), true, 0, false, 0, false, 4},
        {"a new picture at the same place is drawn", screen, {}, newPicture, true, 0, false, 0, false, {}},
        {"a copy of another screen is not used: all drawn, a copy of this one taken", Join(screen, Card(10)),
         std::vector<DrawStep>{Fill(kWhole, 99)}, Join(screen, Card(20)), true, 0, false, 0, false, n},
    };
    for (const Case& c : cases) {
        FramePlanInput in;
        in.width = kW;
        in.height = kH;
        in.packedRows = c.packedRows;
        in.shown = c.shown;
        if (c.kept) in.kept = *c.kept;
        const FramePlan plan = render::PlanFrame(in, c.steps);
        EXPECT_TRUE(Sound(plan, c.shown, c.kept)) << c.what;
        ASSERT_EQ(plan.steps.size(), c.steps.size()) << c.what << ": nothing here is cut or hidden";
        EXPECT_EQ(plan.start, c.start) << c.what;
        EXPECT_EQ(plan.fromKept, c.fromKept) << c.what;
        long long back = 0;
        for (const SDL_Rect& r : plan.putBack) back += Area(r);
        EXPECT_EQ(back, c.putBack) << c.what;
        EXPECT_EQ(plan.dimmedOnTheWayBack, c.dimmed) << c.what;
        EXPECT_EQ(plan.keepAt, c.keepAt) << c.what;
    }
}

// A run of frames fed back as the composer does (the plan's steps become what the frame shows,
// its copy what the kept copy shows): every plan is sound.
TEST(FramePlan, ARunOfChangingFramesGivesSoundPlans) {
    const auto screen = DearScreen();
    std::vector<DrawStep> shown;
    std::optional<std::vector<DrawStep>> kept;
    unsigned seed = 3;
    auto pick = [&](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int frame = 0; frame < 500; ++frame) {
        auto steps = screen;
        if (pick(6) == 0) steps[1 + pick(static_cast<unsigned>(screen.size()) - 1)].colour.g = static_cast<Uint8>(pick(3));
        if (pick(2)) steps.push_back(Blend(kWhole, static_cast<Uint8>(40 + pick(3) * 20)));
        if (pick(3)) steps.push_back(Picture({static_cast<int>(pick(70)), static_cast<int>(pick(40)), 40, 30}, 9));
        if (pick(3) == 0) steps.push_back(Fill({static_cast<int>(pick(90)) - 10, static_cast<int>(pick(70)) - 10, 30, 25}));
        FramePlanInput in;
        in.width = kW;
        in.height = kH;
        in.shown = shown;
        if (kept) in.kept = *kept;
        FramePlan plan = render::PlanFrame(in, steps);
        ASSERT_TRUE(Sound(plan, shown, kept)) << "frame " << frame;
        if (plan.keepAt) kept.emplace(plan.steps.begin(), plan.steps.begin() + static_cast<std::ptrdiff_t>(*plan.keepAt));
        shown = plan.steps;
    }
}

TEST(FramePlan, StepsAreCutToTheFrameAndWhatOpaqueStepsPaintOverIsLeftOut) {
    DrawStep outside = Picture({-10, -5, 30, 20}, 3);
    outside.from = {2, 1};
    DrawStep turned = Picture({20, 40, 30, 20}, 4, DrawStep::Kind::Turned);
    const std::vector<DrawStep> steps = {
        Fill(kWhole, 1),                        // 0: under the opaque ground of step 1: dropped
        Fill(kWhole, 2),                        // 1: the ground
        outside,                                // 2: cut to the frame, its source moved with it
        Picture({200, 10, 10, 10}),             // 3: wholly outside: dropped
        Blend({10, 10, 40, 40}, 100),           // 4: mostly under step 7: only the part around it
        turned,                                 // 5: mostly under step 7, but turned: kept whole
        Picture({55, 50, 30, 20}, 5),           // 6: a little under step 7: kept whole
        Fill({10, 20, 50, 35}, 3),              // 7: an opaque panel (not enough of the ground to cut it)
    };
    FramePlanInput in;
    in.width = kW;
    in.height = kH;
    const FramePlan plan = render::PlanFrame(in, steps);
    std::ostringstream got;
    for (const DrawStep& s : plan.steps)
        got << s.pixelsSerial << ":" << s.area.x << "," << s.area.y << "," << s.area.w << "," << s.area.h << "@" << s.from.x << ","
            << s.from.y << " ";
    EXPECT_EQ(got.str(),
              "0:0,0,100,80@0,0 "                        // the ground
              "3:0,0,20,15@12,6 "                        // the part inside, from 10 pixels right and 5 down
              "0:10,10,40,10@0,0 "                       // the blend's part above the panel
              "4:20,40,30,20@0,0 "                       // the turned quad
              "5:55,50,30,20@0,0 "                       // the picture it barely covers
              "0:10,20,50,35@0,0 ");                     // the panel
    EXPECT_EQ(plan.start, 0u);
    EXPECT_EQ(plan.steps.front().colour.r, 2) << "the first ground is the one left out";
}
