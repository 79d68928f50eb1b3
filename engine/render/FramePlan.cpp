// The frame plan (FramePlan.h): cutting steps to the frame and leaving out what opaque steps
// hide (CutToFrame, Occlude), then PlanFrame's choices: where to start, what to put back,
// whether to dim on the way back, where to keep a copy.
#include "engine/render/FramePlan.h"

#include <algorithm>

namespace engine::render {

namespace {

long long Area(const SDL_Rect& r) { return static_cast<long long>(r.w) * r.h; }

bool Opaque(const DrawStep& s) { return s.kind == DrawStep::Kind::Fill || s.kind == DrawStep::Kind::Copy; }

// The parts of `r` outside `cover`: up to four rectangles, written to `out`.
int Subtract(const SDL_Rect& r, const SDL_Rect& cover, SDL_Rect out[4]) {
    SDL_Rect in;
    if (!SDL_IntersectRect(&r, &cover, &in)) {
        out[0] = r;
        return 1;
    }
    int n = 0;
    if (in.y > r.y) out[n++] = {r.x, r.y, r.w, in.y - r.y};                                          // above
    if (in.y + in.h < r.y + r.h) out[n++] = {r.x, in.y + in.h, r.w, r.y + r.h - (in.y + in.h)};      // below
    if (in.x > r.x) out[n++] = {r.x, in.y, in.x - r.x, in.h};                                         // left
    if (in.x + in.w < r.x + r.w) out[n++] = {in.x + in.w, in.y, r.x + r.w - (in.x + in.w), in.h};    // right
    return n;
}

// Nothing is drawn outside the frame, whatever a step says: each step keeps its part inside.
void CutToFrame(std::vector<DrawStep>& steps, const SDL_Rect& whole) {
    std::erase_if(steps, [&](DrawStep& s) {
        SDL_Rect in;
        if (!SDL_IntersectRect(&s.area, &whole, &in)) return true;
        s.from = {s.from.x + in.x - s.area.x, s.from.y + in.y - s.area.y};
        s.area = in;
        return false;
    });
}

// Leaves out what later opaque steps paint over: a step covered whole is dropped (the clear
// colour under a full-screen ground), and a rectangular step mostly under one (the list and
// its dimming under the card) keeps only the parts around it.
void Occlude(std::vector<DrawStep>& steps) {
    std::vector<SDL_Rect> covers;
    std::vector<DrawStep> kept;   // back to front
    for (size_t i = steps.size(); i-- > 0;) {
        const DrawStep& s = steps[i];
        const SDL_Rect* best = nullptr;
        long long bestArea = 0;
        for (const SDL_Rect& c : covers) {
            SDL_Rect in;
            if (!SDL_IntersectRect(&s.area, &c, &in)) continue;
            if (Area(in) > bestArea) bestArea = Area(in), best = &c;
        }
        const long long whole = Area(s.area);
        if (best && bestArea == whole) continue;
        SDL_Rect pieces[4];
        int n = 0;
        if (best && s.kind != DrawStep::Kind::Turned && bestArea * 4 > whole) n = Subtract(s.area, *best, pieces);
        else pieces[n++] = s.area;
        for (int k = n; k-- > 0;) {
            DrawStep piece = s;
            piece.area = pieces[k];
            piece.from = {s.from.x + pieces[k].x - s.area.x, s.from.y + pieces[k].y - s.area.y};
            if (Opaque(piece) && covers.size() < 64) covers.push_back(piece.area);
            kept.push_back(piece);
        }
    }
    steps.assign(kept.rbegin(), kept.rend());
}

// Whether `steps` start with every step of `prefix`.
bool StartsWith(const std::vector<DrawStep>& steps, std::span<const DrawStep> prefix) {
    if (prefix.size() > steps.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (!prefix[i].SameAs(steps[i])) return false;
    return true;
}

} // namespace

FramePlan PlanFrame(const FramePlanInput& in, std::vector<DrawStep> steps) {
    FramePlan plan;
    const SDL_Rect whole{0, 0, in.width, in.height};
    CutToFrame(steps, whole);
    Occlude(steps);
    size_t same = 0;
    while (same < in.shown.size() && same < steps.size() && in.shown[same].SameAs(steps[same])) ++same;
    const bool keptFits = in.kept && StartsWith(steps, *in.kept);

    // Where to start: after what the frame already shows, else from the kept copy, else anew.
    plan.fromKept = same != in.shown.size() && keptFits;
    if (same == in.shown.size()) plan.start = same;
    else if (plan.fromKept) plan.start = in.kept->size();

    // A copy of the pixels at the end of the part that stayed since the last frame pays back
    // when the next frames change only what comes after it; it costs about one frame's pixels
    // to make and one to put back, so it is kept only for a part dearer than that.
    if (same > 0 && same >= plan.start && same < steps.size() && !(keptFits && in.kept->size() == same)) {
        double cost = 0;
        for (size_t i = 0; i < same; ++i) cost += steps[i].Cost();
        if (cost > 2.0 * in.width * in.height) plan.keepAt = same;
    }

    if (plan.fromKept) {
        // What the largest opaque step still to come paints over need not be put back from the
        // copy, unless a new copy is to be taken before it is painted.
        SDL_Rect cover{0, 0, 0, 0};
        if (!plan.keepAt)
            for (size_t i = plan.start; i < steps.size(); ++i)
                if (Opaque(steps[i]) && Area(steps[i].area) > Area(cover)) cover = steps[i].area;
        // A blend of the whole frame coming first (a dimming) is applied on the way back.
        const DrawStep* next = plan.start < steps.size() ? &steps[plan.start] : nullptr;
        plan.dimmedOnTheWayBack = !plan.keepAt && !cover.w && next && next->kind == DrawStep::Kind::Blend && in.packedRows &&
                                  next->area.x == 0 && next->area.w == in.width && next->area.y == 0 && next->area.h == in.height;
        if (!plan.dimmedOnTheWayBack) {
            SDL_Rect parts[4];
            const int n = Subtract(whole, cover, parts);
            plan.putBack.assign(parts, parts + n);
        }
    }
    plan.first = plan.dimmedOnTheWayBack ? plan.start + 1 : plan.start;
    plan.steps = std::move(steps);
    return plan;
}

} // namespace engine::render
