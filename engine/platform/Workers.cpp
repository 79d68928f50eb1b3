#include "engine/platform/Workers.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

namespace {

// How deep the running thread is inside work items and jobs: a call of InParallel made from
// there runs inline.
thread_local int insideWork = 0;

void RunItem(const std::function<void(size_t)>& work, size_t item) noexcept {
    ++insideWork;
    work(item);
    --insideWork;
}

} // namespace

struct Job::State {
    enum class Stage { Queued, Running, Done };

    // Takes the work for the calling thread to run; false when another thread has taken it.
    bool Claim() {
        std::lock_guard lock(mutex);
        if (stage != Stage::Queued) return false;
        stage = Stage::Running;
        return true;
    }

    // Runs the claimed work, then lets it go and wakes the waiters.
    void Run() noexcept {
        ++insideWork;
        work();
        work = nullptr;
        --insideWork;
        std::lock_guard lock(mutex);
        stage = Stage::Done;
        finished.notify_all();
    }

    // Lets claimed work go without running it.
    void Drop() noexcept {
        work = nullptr;
        std::lock_guard lock(mutex);
        stage = Stage::Done;
        finished.notify_all();
    }

    void AwaitDone() {
        std::unique_lock lock(mutex);
        finished.wait(lock, [&] { return stage == Stage::Done; });
    }

    std::function<void()> work;   // touched only by the thread that claimed it
    std::mutex mutex;
    std::condition_variable finished;
    Stage stage = Stage::Queued;
};

namespace {

// Every round of InParallel lives on its caller's stack and is listed while it has items
// nobody has taken. Items are taken one at a time under the lock; the caller takes items of its
// own round only, then waits for those the helpers took. A helper counts its item done under
// the lock and touches the round no more, so the caller, which sees the count under the same
// lock, may return the moment it is complete.
class Workers {
public:
    static Workers& Get() {
        static Workers workers;
        return workers;
    }

    size_t Width() const { return threads_.size() + 1; }

    void Run(size_t count, const std::function<void(size_t)>& work) {
        if (count == 0) return;
        if (count == 1 || threads_.empty() || insideWork > 0) {
            for (size_t i = 0; i < count; ++i) RunItem(work, i);
            return;
        }
        Round round{&work, count};
        {
            std::lock_guard lock(mutex_);
            open_.push_back(&round);
        }
        for (size_t i = 0, helpers = std::min(count - 1, threads_.size()); i < helpers; ++i) wake_.notify_one();
        std::unique_lock lock(mutex_);
        for (size_t item; Take(round, item);) {
            lock.unlock();
            RunItem(work, item);
            lock.lock();
            ++round.done;
        }
        finished_.wait(lock, [&] { return round.done == count; });
    }

    void Queue(std::shared_ptr<Job::State> job) {
        if (threads_.empty()) return;   // it runs when waited for
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
        }
        wake_.notify_one();
    }

private:
    struct Round {
        const std::function<void(size_t)>* work;
        size_t count;
        size_t next = 0;   // the first item nobody has taken
        size_t done = 0;   // items that have run
    };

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
        // Jobs still queued run when they are waited for.
    }

    // With the lock held: the next item of `round`, if any is left.
    bool Take(Round& round, size_t& item) {
        if (round.next == round.count) return false;
        item = round.next++;
        if (round.next == round.count) std::erase(open_, &round);
        return true;
    }

    void Loop() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stop_ || !open_.empty() || !jobs_.empty(); });
            if (stop_) return;
            if (!open_.empty()) {   // someone is waiting for these: before any job
                Round& round = *open_.front();
                size_t item = 0;
                Take(round, item);
                lock.unlock();
                RunItem(*round.work, item);
                lock.lock();
                if (++round.done == round.count) finished_.notify_all();
                continue;
            }
            std::shared_ptr<Job::State> job = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            if (job->Claim()) job->Run();
            job.reset();
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, finished_;
    std::vector<Round*> open_;                       // oldest first
    std::deque<std::shared_ptr<Job::State>> jobs_;   // posted, not yet picked up
    bool stop_ = false;
    std::vector<std::thread> threads_;               // last: they start once the rest is ready
};

} // namespace

void InParallel(size_t count, const std::function<void(size_t)>& work) { Workers::Get().Run(count, work); }

size_t ParallelWidth() { return Workers::Get().Width(); }

void Job::Wait() const {
    if (!state_) return;
    if (state_->Claim()) state_->Run();
    else state_->AwaitDone();
}

void Job::Cancel() const {
    if (!state_) return;
    if (state_->Claim()) state_->Drop();
    else state_->AwaitDone();
}

Job Post(std::function<void()> work) {
    auto state = std::make_shared<Job::State>();
    state->work = std::move(work);
    Workers::Get().Queue(state);
    return Job(std::move(state));
}

} // namespace engine
