// engine/render/FramePlan.h
//
// How the composer brings the frame from what it shows to what a new list of steps draws:
// which steps to draw, which parts of the frame to put back from the kept copy of an earlier
// frame (and whether a dimming of the whole frame is applied on the way back), and where to
// take a new copy. A plain function of the steps: it reads no pixels and touches no state, so
// each decision can be checked on its own.
//
//   FramePlanInput  what the frame shows and what the kept copy holds
//   FramePlan       what to draw, put back and copy
//   PlanFrame       the plan for the next steps
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine::render {

struct FramePlanInput {
    int width = 0, height = 0;            // the frame
    bool packedRows = true;               // its rows follow one another without padding
    std::span<const DrawStep> shown;                // what its pixels are (the last plan's steps); empty: nothing known
    std::optional<std::span<const DrawStep>> kept;  // what the kept copy, of the frame's size, shows; none without one
};

struct FramePlan {
    // The steps as drawn: cut to the frame, without what later opaque steps paint over.
    std::vector<DrawStep> steps;
    // steps[0, start) are not drawn: they are on the frame already, or put back from the copy.
    size_t start = 0;
    bool fromKept = false;            // the frame starts from the kept copy (of steps[0, start))
    std::vector<SDL_Rect> putBack;    // the parts of the frame copied back from it
    // steps[start], a blend over the whole frame, is applied while the whole copy is put back
    // (putBack is then empty), and drawing goes on after it.
    bool dimmedOnTheWayBack = false;
    size_t first = 0;                 // the first step drawn
    // A new copy of the pixels is taken just before steps[*keepAt] is drawn: the copy of what
    // steps[0, *keepAt) draw.
    std::optional<size_t> keepAt;
};

FramePlan PlanFrame(const FramePlanInput& in, std::vector<DrawStep> steps);

} // namespace engine::render
