#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <mutex>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Workers.h"
#include "engine/resources/Resources.h"

using namespace engine;

namespace {

// Runs `body` on a thread of its own and fails when it has not returned within the time: a
// pool that deadlocks ends the test program with a message instead of hanging it (the stuck
// threads cannot be joined, and the pool's threads would hold up its exit).
void WithinSeconds(int seconds, const std::string& what, const std::function<void()>& body) {
    auto finished = std::async(std::launch::async, body);
    if (finished.wait_for(std::chrono::seconds(seconds)) == std::future_status::ready) {
        finished.get();
        return;
    }
    ADD_FAILURE() << what << ": not done after " << seconds << " s (deadlocked)";
    std::fflush(stdout);
    std::_Exit(1);
}

// Holds every kept thread in a posted job until Release, so that nothing else can start on them.
class Occupied {
public:
    Occupied() {
        const size_t helpers = ParallelWidth() - 1;
        for (size_t i = 0; i < helpers; ++i)
            jobs_.push_back(Post([this] {
                std::unique_lock lock(mutex_);
                ++holding_;
                changed_.notify_all();
                changed_.wait(lock, [&] { return released_; });
            }));
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return holding_ == helpers; });
    }
    ~Occupied() { Release(); }
    void Release() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        changed_.notify_all();
        for (Job& job : jobs_) job.Wait();
        jobs_.clear();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    size_t holding_ = 0;
    bool released_ = false;
    std::vector<Job> jobs_;
};

// The threads this process runs now.
int ThreadsNow() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("Threads:", 0) == 0) return std::stoi(line.substr(8));
    return -1;
}

} // namespace

// Rounds of side-by-side work back to back, each with its own short-lived work: every item runs
// once, its results are there when the call returns, and no helper waking late touches a
// round that is over (under the sanitizers, a call into a finished round's work is a
// use after free).
TEST(Workers, EveryItemRunsOnceAndItsResultIsThereOnReturn) {
    std::mt19937 random(7);
    for (int round = 0; round < 3000; ++round) {
        const size_t count = random() % 40;
        auto hits = std::make_unique<std::vector<int>>(count, 0);
        auto values = std::make_unique<std::vector<size_t>>(count, 0);
        InParallel(count, [&, h = hits.get(), v = values.get()](size_t i) {
            ++(*h)[i];          // one writer an item: a second run of it shows as 2
            (*v)[i] = i * i;
        });
        for (size_t i = 0; i < count; ++i) {
            ASSERT_EQ((*hits)[i], 1) << "round " << round << " item " << i;
            ASSERT_EQ((*values)[i], i * i);
        }
    }
}

TEST(Workers, SlowItemsAreSharedBetweenThreads) {
    if (ParallelWidth() < 2) GTEST_SKIP() << "one core: nothing runs side by side";
    std::mutex mutex;
    std::set<std::thread::id> threads;
    InParallel(64, [&](size_t) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        std::lock_guard lock(mutex);
        threads.insert(std::this_thread::get_id());
    });
    EXPECT_GE(threads.size(), 2u);
}

// A work item that shares work of its own (a band of the frame stretching a copy, a posted
// job drawing) gets it done on its own thread, in order, whichever thread it runs on.
TEST(Workers, ACallFromInsideAWorkItemRunsThereInOrder) {
    WithinSeconds(20, "nested calls", [] {
        for (int round = 0; round < 200; ++round) {
            constexpr size_t kOuter = 16, kInner = 5;
            std::vector<std::vector<size_t>> order(kOuter);
            std::vector<int> elsewhere(kOuter, 0);
            InParallel(kOuter, [&](size_t i) {
                const auto self = std::this_thread::get_id();
                InParallel(kInner, [&, i, self](size_t j) {
                    order[i].push_back(j);
                    if (std::this_thread::get_id() != self) ++elsewhere[i];
                });
            });
            for (size_t i = 0; i < kOuter; ++i) {
                ASSERT_EQ(order[i], (std::vector<size_t>{0, 1, 2, 3, 4})) << "round " << round << " item " << i;
                ASSERT_EQ(elsewhere[i], 0) << "round " << round << " item " << i << ": inner items ran on another thread";
            }
        }
        // From a posted job too.
        std::vector<size_t> seen;
        Job job = Post([&] { InParallel(3, [&](size_t j) { seen.push_back(j); }); });
        job.Wait();
        EXPECT_EQ(seen, (std::vector<size_t>{0, 1, 2}));
    });
}

// Threads other than the main one share work too (a picture decoded while a frame is drawn):
// each call's items all run, once, and belong to that call alone.
TEST(Workers, CallsFromSeveralThreadsAtOnceEachRunEveryItemOnce) {
    WithinSeconds(60, "calls from several threads", [] {
        constexpr int kThreads = 4, kRounds = 1500;
        std::vector<std::string> faults(kThreads);
        std::vector<std::thread> callers;
        for (int t = 0; t < kThreads; ++t)
            callers.emplace_back([t, &faults] {
                std::mt19937 random(static_cast<unsigned>(t) + 1);
                for (int round = 0; round < kRounds && faults[static_cast<size_t>(t)].empty(); ++round) {
                    const size_t count = 2 + random() % 30;
                    std::vector<std::atomic<int>> hits(count);
                    InParallel(count, [&](size_t i) { hits[i].fetch_add(1); });
                    for (size_t i = 0; i < count; ++i)
                        if (const int n = hits[i].load(); n != 1) {
                            faults[static_cast<size_t>(t)] = "caller " + std::to_string(t) + ", round " + std::to_string(round) +
                                                             ": item " + std::to_string(i) + " ran " + std::to_string(n) + " times";
                            break;
                        }
                }
            });
        for (std::thread& c : callers) c.join();
        for (const std::string& fault : faults) EXPECT_EQ(fault, "");
    });
}

TEST(Workers, APostedJobRunsOnAKeptThreadAndWaitSeesWhatItWrote) {
    if (ParallelWidth() < 2) GTEST_SKIP() << "one core: no kept threads";
    std::vector<int> written;
    std::thread::id ranOn;
    std::promise<void> started;
    Job job = Post([&] {
        ranOn = std::this_thread::get_id();
        written.assign(1000, 7);
        started.set_value();
    });
    ASSERT_TRUE(job.Valid());
    // Started without being waited for.
    ASSERT_EQ(started.get_future().wait_for(std::chrono::seconds(20)), std::future_status::ready);
    job.Wait();
    EXPECT_NE(ranOn, std::this_thread::get_id());
    EXPECT_EQ(written, std::vector<int>(1000, 7));
    job.Wait();   // a second wait returns at once
    EXPECT_FALSE(Job().Valid());
}

// Waiting never needs a free kept thread: a job none has started runs on the waiting thread
// (work items waiting for pictures posted earlier would otherwise hold up every thread).
TEST(Workers, WaitingForAJobNoThreadHasStartedRunsItOnTheWaitingThread) {
    WithinSeconds(20, "waiting while every kept thread is busy", [] {
        Occupied busy;
        std::thread::id ranOn;
        Job job = Post([&] { ranOn = std::this_thread::get_id(); });
        job.Wait();
        EXPECT_EQ(ranOn, std::this_thread::get_id());
        // And so from inside work items, each waiting for a job of its own.
        std::vector<Job> jobs;
        std::vector<int> done(8, 0);
        for (size_t i = 0; i < done.size(); ++i) jobs.push_back(Post([&done, i] { done[i] = 1; }));
        InParallel(jobs.size(), [&](size_t i) { jobs[i].Wait(); });
        EXPECT_EQ(done, std::vector<int>(8, 1));
    });
}

// Work let go before any thread has started it never runs (a picture freed while its decoding
// still waits in the queue is not decoded to be thrown away); work already done is not undone.
TEST(Workers, AJobCancelledBeforeAnyThreadStartsItNeverRuns) {
    WithinSeconds(20, "cancelling while every kept thread is busy", [] {
        std::atomic<int> ran{0};
        {
            Occupied busy;
            Job job = Post([&] { ++ran; });
            job.Cancel();
            job.Wait();   // nothing left to run
            EXPECT_EQ(ran.load(), 0);
        }   // the kept threads are free again and pick up the queue
        Job done = Post([&] { ++ran; });
        done.Wait();
        done.Cancel();
        EXPECT_EQ(ran.load(), 1) << "only the job not cancelled ran, and only once";
        Job().Cancel();   // a handle without work
    });
}

// Pictures decoded ahead of being shown go to the kept threads, not to a thread each: with
// every kept thread busy, asking for many starts no thread, and the pixels are decoded when
// they are asked for.
TEST(Workers, PicturesDecodedAheadStartNoThreadsOfTheirOwn) {
    WithinSeconds(60, "pictures decoded while every kept thread is busy", [] {
        const auto png = Texture::Create(1024, 1024)->EncodePng();
        ASSERT_TRUE(png);
        std::vector<std::shared_ptr<Texture>> pictures;
        for (int i = 0; i < 8; ++i) pictures.push_back(Texture::DecodeLater(*png, "picture"));
        Occupied busy;
        const int before = ThreadsNow();
        ASSERT_GT(before, 0);
        for (const auto& picture : pictures) picture->DecodeSoon();
        EXPECT_EQ(ThreadsNow(), before);
        for (const auto& picture : pictures) {
            EXPECT_TRUE(picture->Undecoded());
            ASSERT_NE(picture->Surface(), nullptr);
            EXPECT_FALSE(picture->Undecoded());
        }
    });
}
