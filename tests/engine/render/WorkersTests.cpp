#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <memory>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "engine/render/Workers.h"

using namespace engine;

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
        render::InParallel(count, [&, h = hits.get(), v = values.get()](size_t i) {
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
    if (render::ParallelWidth() < 2) GTEST_SKIP() << "one core: nothing runs side by side";
    std::mutex mutex;
    std::set<std::thread::id> threads;
    render::InParallel(64, [&](size_t) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        std::lock_guard lock(mutex);
        threads.insert(std::this_thread::get_id());
    });
    EXPECT_GE(threads.size(), 2u);
}
