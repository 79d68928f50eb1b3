#include "engine/core/Task.h"

#include <exception>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/Engine.h"

namespace engine {

void Task::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error(std::string("A task ended with an exception: ") + e.what());
    } catch (...) {
        Log::Error("A task ended with an unknown exception");
    }
}

Task& Task::operator=(Task&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

Task::~Task() {
    if (handle_) handle_.destroy();
}

namespace detail {
long long CurrentFrame() { return Time::FrameCount(); }
double ScaledTime() { return Time::Now(); }
double RealTime() { return Time::RealtimeSinceStartup(); }
} // namespace detail

} // namespace engine
