#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Task.h"
#include "support/TestEngine.h"

using namespace engine;

namespace {
struct Host : Component {};

Task Counter(int* steps) {
    for (;;) {
        ++*steps;
        co_await NextFrame();
    }
}

Task Waits(std::vector<std::string>* ev, double seconds) {
    ev->push_back("begin");
    co_await WaitSeconds(seconds);
    ev->push_back("after wait");
}
} // namespace

using Tasks = EngineTest;

TEST_F(Tasks, FirstPartRunsInsideTheCallThenOncePerFrame) {
    auto* h = Object::Create("h")->AddComponent<Host>();
    int steps = 0;
    h->StartTask(Counter(&steps));
    EXPECT_EQ(steps, 1);
    Step(3);
    EXPECT_EQ(steps, 4);
}

TEST_F(Tasks, EndsWithItsHostDestroyedOrDeactivated) {
    auto* h = Object::Create("h")->AddComponent<Host>();
    int steps = 0;
    h->StartTask(Counter(&steps));
    Step();
    h->GetObject().SetActive(false);
    Step(2);
    EXPECT_EQ(steps, 2);
    h->GetObject().SetActive(true);
    Step();
    EXPECT_EQ(steps, 2);   // a stopped task does not come back

    auto* h2 = Object::Create("h2")->AddComponent<Host>();
    int steps2 = 0;
    h2->StartTask(Counter(&steps2));
    Object::Destroy(&h2->GetObject());
    Step(2);
    EXPECT_EQ(steps2, 1);
}

TEST_F(Tasks, WaitSecondsFollowsScaledTime) {
    auto* h = Object::Create("h")->AddComponent<Host>();
    std::vector<std::string> ev;
    h->StartTask(Waits(&ev, 0.5));
    Engine::Current().Step(0.25f);
    EXPECT_EQ(ev.size(), 1u);
    Engine::Current().Step(0.25f);
    EXPECT_EQ(ev.size(), 2u);
}
