// engine/render/Workers.h
//
// A few threads kept for a frame's side-by-side work (decoding pictures, stretching copies,
// drawing bands of the frame): starting threads for each frame would cost more than the work
// they share.
#pragma once

#include <cstddef>
#include <functional>

namespace engine::render {

// Runs work(0) ... work(count - 1) on the kept threads and this one; returns when all ran.
// The calls must not depend on one another's order.
void InParallel(size_t count, const std::function<void(size_t)>& work);

// How many calls InParallel runs at once at most (the kept threads and this one).
size_t ParallelWidth();

} // namespace engine::render
