// engine/platform/Workers.h
//
// A few threads kept for side-by-side work (drawing bands of the frame, stretching copies,
// decoding pictures): starting threads for each frame, or for each picture, would cost more
// than the work they share. The threads start on first use and end with the program.
//
// What the pool promises:
// - InParallel(count, work) runs work(0) ... work(count - 1), each exactly once, on the kept
//   threads and the calling thread, and returns when all of them have run; what they wrote is
//   then seen by the caller. The calls must not depend on one another's order.
// - Any thread may call it, and several threads at once: each call's items belong to that
//   call alone, none is lost and none runs twice. The caller itself runs only items of its
//   own call, so it never waits on another caller's work.
// - A call from inside a work item (of InParallel or of a posted job) runs its items on that
//   thread, one after another in order, before it returns: the kept threads never wait for
//   work that only they could do.
// - Post(work) hands work to a kept thread and returns at once; the job's Wait returns when
//   it has run, and what it wrote is then seen by the waiter. A job no kept thread has
//   started yet runs on the waiting thread instead, so waiting never needs a free kept
//   thread (with none at all, on one core, every job runs when it is waited for). Jobs wait
//   behind the work of InParallel calls, which someone is always waiting for.
// - Work must not throw: an exception leaving a work item or a job ends the program
//   (std::terminate).
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

namespace engine {

// Runs work(0) ... work(count - 1) on the kept threads and this one; returns when all ran.
void InParallel(size_t count, const std::function<void(size_t)>& work);

// How many calls InParallel runs at once at most (the kept threads and this one).
size_t ParallelWidth();

// A handle to posted work. Copies share the work, which runs once whatever happens to the
// handles: a job nobody waits for still runs on a kept thread, unless the program ends first.
class Job {
public:
    Job() = default;
    // Whether the handle holds work (a default one holds none).
    bool Valid() const { return state_ != nullptr; }
    // Returns once the work has run, running it here when no thread has started it yet.
    // Returns at once for a handle that holds none, and after the first wait.
    void Wait() const;
    // Drops the work when no thread has started it, so that it never runs; otherwise returns
    // once it has run, as Wait does.
    void Cancel() const;

    struct State;   // shared with the pool

private:
    friend Job Post(std::function<void()> work);
    explicit Job(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
};

// Queues work for a kept thread and returns at once.
Job Post(std::function<void()> work);

} // namespace engine
