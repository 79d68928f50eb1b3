#include "engine/render/Workers.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::render {

namespace {

// Helpers sleep until a round of work is posted, then take its items one at a time. The caller
// takes items too, and returns as soon as every item is done: a helper that wakes late finds
// nothing left and goes back to sleep, without holding the caller up.
class Workers {
public:
    static Workers& Get() {
        static Workers workers;
        return workers;
    }

    size_t Width() const { return threads_.size() + 1; }

    void Run(size_t count, const std::function<void(size_t)>& work) {
        if (count <= 1 || threads_.empty()) {
            for (size_t i = 0; i < count; ++i) work(i);
            return;
        }
        uint32_t round;
        {
            std::lock_guard lock(mutex_);
            round = ++round_;
            work_ = &work;
            count_ = count;
            done_.store(0, std::memory_order_relaxed);
            next_.store(Pack(round, 0), std::memory_order_release);
        }
        wake_.notify_all();
        Share(round, work, count);
        std::unique_lock lock(mutex_);
        finished_.wait(lock, [&] { return done_.load(std::memory_order_acquire) == count; });
    }

private:
    Workers() {
        const unsigned cores = std::thread::hardware_concurrency();
        const unsigned helpers = std::min(7u, cores > 1 ? cores - 1 : 0u);
        for (unsigned i = 0; i < helpers; ++i) threads_.emplace_back([this] { Loop(); });
    }
    ~Workers() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
    }

    static uint64_t Pack(uint32_t round, uint32_t item) { return static_cast<uint64_t>(round) << 32 | item; }

    // Takes items of `round` until none is left; an item is only taken while its round is the
    // posted one, so `work` is still alive for every item taken.
    void Share(uint32_t round, const std::function<void(size_t)>& work, size_t count) {
        uint64_t at = next_.load(std::memory_order_acquire);
        for (;;) {
            if (static_cast<uint32_t>(at >> 32) != round || static_cast<uint32_t>(at) >= count) return;
            if (!next_.compare_exchange_weak(at, at + 1, std::memory_order_acq_rel)) continue;
            work(static_cast<uint32_t>(at));
            if (done_.fetch_add(1, std::memory_order_acq_rel) + 1 == count) {
                std::lock_guard lock(mutex_);
                finished_.notify_all();
            }
            at = next_.load(std::memory_order_acquire);
        }
    }

    void Loop() {
        uint32_t seen = 0;
        for (;;) {
            const std::function<void(size_t)>* work;
            size_t count;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return stop_ || round_ != seen; });
                if (stop_) return;
                seen = round_;
                work = work_;
                count = count_;
            }
            Share(seen, *work, count);
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, finished_;
    std::vector<std::thread> threads_;
    const std::function<void(size_t)>* work_ = nullptr;   // of the posted round
    size_t count_ = 0;
    uint32_t round_ = 0;
    std::atomic<uint64_t> next_{0};   // posted round (high half) and next item to take (low half)
    std::atomic<size_t> done_{0};
    bool stop_ = false;
};

} // namespace

void InParallel(size_t count, const std::function<void(size_t)>& work) { Workers::Get().Run(count, work); }

size_t ParallelWidth() { return Workers::Get().Width(); }

} // namespace engine::render
