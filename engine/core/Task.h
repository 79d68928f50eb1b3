// engine/core/Task.h
//
// Resumable tasks: C++20 coroutines that the engine advances once per frame, on the main
// thread, after the per-frame steps. A task belongs to the component that started it and
// ends with it (destroyed, or its object deactivated).
//
//   engine::Task Blink(Image* image) {
//       co_await engine::WaitSeconds(0.5f);
//       image->enabled = false;
//   }
//   component->StartTask(Blink(image));
#pragma once

#include <coroutine>
#include <functional>
#include <utility>

namespace engine {

class Task {
public:
    struct promise_type {
        std::function<bool()> ready;        // what the task waits for; empty: the next frame
        long long suspendedAtFrame = -1;     // never resumed in the frame it suspended in
        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Task& operator=(Task&& other) noexcept;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task();

    bool Done() const { return !handle_ || handle_.done(); }
    Handle Release() { return std::exchange(handle_, nullptr); }

private:
    explicit Task(Handle h) : handle_(h) {}
    Handle handle_ = nullptr;
};

namespace detail {
long long CurrentFrame();
double ScaledTime();
double RealTime();

struct WaitAwaiter {
    std::function<bool()> ready;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) {
        h.promise().ready = std::move(ready);
        h.promise().suspendedAtFrame = CurrentFrame();
    }
    void await_resume() const noexcept {}
};
} // namespace detail

// Resumes at the next frame.
inline detail::WaitAwaiter NextFrame() { return {nullptr}; }
// Resumes at the first frame when this many seconds of scaled time have passed.
inline detail::WaitAwaiter WaitSeconds(double seconds) {
    const double end = detail::ScaledTime() + seconds;
    return {[end] { return detail::ScaledTime() >= end; }};
}
// The same in real time (unaffected by the time scale).
inline detail::WaitAwaiter WaitRealtime(double seconds) {
    const double end = detail::RealTime() + seconds;
    return {[end] { return detail::RealTime() >= end; }};
}
// Resumes at the first later frame at which the condition holds.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition) { return {std::move(condition)}; }

} // namespace engine
