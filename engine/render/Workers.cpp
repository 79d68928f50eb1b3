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
        {
            std::lock_guard lock(mutex_);
            work_ = &work;
            count_ = count;
            next_ = 0;
            pending_ = threads_.size();
            ++round_;
        }
        wake_.notify_all();
        Share();
        std::unique_lock lock(mutex_);
        done_.wait(lock, [this] { return pending_ == 0; });
        work_ = nullptr;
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

    void Share() {
        for (size_t i; (i = next_++) < count_;) (*work_)(i);
    }

    void Loop() {
        uint64_t seen = 0;
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return stop_ || round_ != seen; });
                if (stop_) return;
                seen = round_;
            }
            Share();
            std::lock_guard lock(mutex_);
            if (--pending_ == 0) done_.notify_one();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::vector<std::thread> threads_;
    const std::function<void(size_t)>* work_ = nullptr;
    size_t count_ = 0;
    std::atomic<size_t> next_{0};
    size_t pending_ = 0;
    uint64_t round_ = 0;
    bool stop_ = false;
};

} // namespace

void InParallel(size_t count, const std::function<void(size_t)>& work) { Workers::Get().Run(count, work); }

size_t ParallelWidth() { return Workers::Get().Width(); }

} // namespace engine::render
