#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/backends/WindowBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Task.h"
#include "engine/platform/Application.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiBasics.h"
#include "support/DummyWindowTest.h"
#include "ui/UiTree.h"

using namespace engine;

namespace {

void PushAfter(std::chrono::milliseconds delay, SDL_Event ev) {
    std::this_thread::sleep_for(delay);
    SDL_PushEvent(&ev);
}

SDL_Event Quit() {
    SDL_Event ev{};
    ev.type = SDL_QUIT;
    return ev;
}

SDL_Event Wheel(int x, int y, int notches) { return SdlWheel(x, y, notches, static_cast<float>(notches)); }

// Changes its image's colour in every frame, and ends the loop after `frames` of them.
struct Blinker : Component {
    Image* image = nullptr;
    int frames = 0;
    int seen = 0;
    void Update() override {
        if (++seen > frames) {
            Application::Quit();
            return;
        }
        image->color = (seen % 2) ? Color::White() : Color::Black();
        Engine::Current().RequestFrame();
    }
};

std::vector<double> PresentTimes(const std::string& path) {
    std::vector<double> times;
    std::ifstream in(path);
    // "present SECONDS WORK-MS SLEPT SHOW-MS", one line a frame shown.
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string kind;
        double at = 0, work = 0, show = 0;
        int slept = 0;
        if (fields >> kind >> at >> work >> slept >> show && kind == "present") times.push_back(at);
    }
    return times;
}

} // namespace

// The window loop as it runs on a display.
class WindowLoop : public DummyWindowTest {
protected:
    void TearDown() override {
        unsetenv("NOCTERRA_FRAME_LOG");
        unsetenv("SDL_RENDER_DRIVER");
        DummyWindowTest::TearDown();
    }

    static WindowLoopStats Run() {
        WindowOptions options;
        options.resizable = false;
        EXPECT_EQ(RunWindow(options), 0);
        return LastWindowLoopStats();
    }

    // A scroll view over the upper part of the window, and what it has scrolled.
    ScrollRect* ScrollView(uitest::Tree& tree) {
        auto* view = uitest::ImageElement(tree.root, "view", {800, 800}, {0, 500});
        view->GetObject().AddComponent<RectMask>();
        auto* scroll = view->GetObject().AddComponent<ScrollRect>();
        scroll->inertia = false;
        Object* content = uitest::Element(&view->GetObject(), "content", {0, 4000});
        uitest::ImageElement(content, "stripe", {800, 100}, {0, 1700}, Color::Black());   // 300 below its top
        auto* crt = uitest::RectOf(content);
        crt->anchorMin = {0, 1}, crt->anchorMax = {1, 1}, crt->pivot = {0.5f, 1};
        scroll->content = Ref<RectTransform>(crt);
        return scroll;
    }
};

TEST_F(WindowLoop, AnIdleWindowShowsItsFrameOnceAndSleeps) {
    uitest::Tree tree;
    ScrollView(tree);
    std::thread quit(PushAfter, std::chrono::milliseconds(1000), Quit());
    const WindowLoopStats stats = Run();
    quit.join();
    // A second of a running loop would be about 60 frames stepped and shown.
    EXPECT_LE(stats.presents, 2) << "the first frame, and at most once more when the window is first exposed";
    EXPECT_GE(stats.presents, 1);
    EXPECT_LE(stats.steps, 4);
    EXPECT_GE(stats.waits, 1);
}

// Work done on another thread (a toast shown from Android's UI thread) wakes a sleeping loop
// for a frame: each wake steps one, and the loop sleeps again after it.
TEST_F(WindowLoop, AWakeFromAnotherThreadStepsAFrameOfASleepingLoop) {
    uitest::Tree tree;
    ScrollView(tree);
    WindowOptions options;
    options.resizable = false;
    WindowBackend backend(options);
    std::thread other([&backend] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));   // asleep by then
        for (int i = 0; i < 5; ++i) {
            backend.Wake();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        PushAfter(std::chrono::milliseconds(200), Quit());
    });
    EXPECT_EQ(backend.Run(), 0);
    other.join();
    const WindowLoopStats stats = LastWindowLoopStats();
    EXPECT_GE(stats.steps, 6) << "the first frame and one for each of the 5 wakes";
    EXPECT_LE(stats.steps, 12) << "the loop sleeps again after each";
    EXPECT_GE(stats.waits, 6);
}

TEST_F(WindowLoop, AChangeIsShownOnceAndTheLoopSleepsAgain) {
    long long idle = 0;
    {
        uitest::Tree tree;
        ScrollView(tree);
        std::thread quit(PushAfter, std::chrono::milliseconds(1000), Quit());
        idle = Run().presents;
        quit.join();
    }
    uitest::Tree tree;
    ScrollRect* scroll = ScrollView(tree);
    std::thread input([] {
        PushAfter(std::chrono::milliseconds(700), Wheel(270, 100, -1));
        PushAfter(std::chrono::milliseconds(500), Quit());
    });
    const WindowLoopStats stats = Run();
    input.join();
    EXPECT_GT(scroll->VerticalNormalizedPosition(), -1.f);
    EXPECT_LT(scroll->VerticalNormalizedPosition(), 1.f - 1e-4f) << "the wheel turn scrolled the view";
    EXPECT_EQ(stats.presents, idle + 1) << "the scrolled frame is shown exactly once; steps " << stats.steps << " waits " << stats.waits;
    EXPECT_LE(stats.steps, 8) << "after the change the loop sleeps again";
    EXPECT_GE(stats.waits, 2);
}

TEST_F(WindowLoop, FramesThatChangeEveryTimeAreShownNoFasterThanTheDisplayRefreshes) {
    const std::string log = (std::filesystem::temp_directory_path() / ("window-loop-" + std::to_string(getpid()) + ".txt")).string();
    setenv("NOCTERRA_FRAME_LOG", log.c_str(), 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);   // it claims vsync but does not wait
    uitest::Tree tree;
    auto* blinker = Object::Create("Blinker")->AddComponent<Blinker>();
    blinker->image = uitest::ImageElement(tree.root, "blink", {400, 400});
    blinker->frames = 20;
    const WindowLoopStats stats = Run();
    const std::vector<double> times = PresentTimes(log);
    std::filesystem::remove(log);
    ASSERT_GT(stats.refreshSeconds, 0);
    ASSERT_GE(times.size(), 19u);
    EXPECT_EQ(stats.presents, static_cast<long long>(times.size()));
    for (size_t i = 1; i < times.size(); ++i)
        EXPECT_GE(times[i] - times[i - 1], stats.refreshSeconds - 2e-6) << "between presents " << i - 1 << " and " << i;
    // Paced, not slowed: the frames go at about the display's rate.
    EXPECT_LT(times.back() - times.front(), (times.size() - 1) * stats.refreshSeconds * 1.5 + 0.05);
}

TEST(FramePacer, KeepsOneRefreshBetweenPresentsOnAGridThatRestartsWhenLate) {
    FramePacer pacer(0.010);
    EXPECT_DOUBLE_EQ(pacer.NextPresentAt(5.0), 5.0) << "the first present goes at once";
    pacer.Presented(0.0);
    struct Case {
        double now, expected, presentAt;
        const char* what;
    } cases[] = {
        {0.003, 0.010, 0.010, "a frame ready early waits for the next grid point"},
        {0.0101, 0.020, 0.020, "on the grid, not one period after a late wake"},
        {0.035, 0.035, 0.035, "a late frame goes at once ..."},
        {0.036, 0.045, 0.045, "... and the grid starts again from it, so the next waits a whole period"},
        {1.000, 1.000, 1.000, "after a sleep the frame goes at once"},
        {1.000, 1.010, 1.010, "and the next one a period later"},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(pacer.NextPresentAt(c.now), c.expected, 1e-12) << c.what;
        pacer.Presented(c.presentAt);
    }
}

// What the window loop learns from a step: whether the engine wants the next one.
class FrameWanted : public EngineTest {};

TEST_F(FrameWanted, OnlyWhatChangesByItselfWantsTheNextFrame) {
    Engine& e = Engine::Current();
    e.Step(1.f / 60);
    EXPECT_FALSE(e.FrameWanted()) << "an empty world";

    auto* o = Object::Create("thing");
    o->AddComponent<RectTransform>();
    EXPECT_TRUE(e.FrameWanted()) << "a component made between steps starts in the next one";
    e.Step(1.f / 60);
    EXPECT_FALSE(e.FrameWanted());

    e.RequestFrame();
    EXPECT_TRUE(e.FrameWanted());
    e.Step(1.f / 60);
    EXPECT_TRUE(e.FrameWanted()) << "an ask made between steps wants the step after the next as well";
    e.Step(1.f / 60);
    EXPECT_FALSE(e.FrameWanted()) << "an ask not made again lapses";

    e.RequestFrameAt(e.realtime + 0.05);
    e.Step(1.f / 60);
    EXPECT_FALSE(e.FrameWanted()) << "the asked-for time has not come";
    EXPECT_NEAR(e.FrameWantedAt() - e.realtime, 0.05 - 1.0 / 60, 1e-6);
    e.Step(1.f / 60);
    EXPECT_FALSE(e.FrameWanted()) << "a timed ask too lasts one step";
    EXPECT_GT(e.FrameWantedAt(), 1e299);

    struct Waiter : Component {
        Task Wait() { co_await WaitSeconds(0.1); }
        void Start() override { StartTask(Wait()); }
    };
    o->AddComponent<Waiter>();
    e.Step(1.f / 60);
    EXPECT_TRUE(e.FrameWanted()) << "a running task";
    for (int i = 0; i < 10; ++i) e.Step(1.f / 60);
    EXPECT_FALSE(e.FrameWanted()) << "the task has ended";
}

TEST_F(FrameWanted, APlayingAnimationWantsFramesUntilItsClipEnds) {
    Engine& e = Engine::Current();
    uitest::Tree tree;
    auto* image = uitest::ImageElement(tree.root, "fading", {100, 100});
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Fade";
    clip->length = 0.1f;
    clip->Track("", AnimatedProperty::Alpha, {{0, 0}, {0.1f, 1}});
    auto controller = std::make_shared<AnimatorController>();
    controller->Layer().State("Fade", clip);
    image->GetObject().AddComponent<Animator>()->controller = controller;
    e.Step(1.f / 60);
    EXPECT_TRUE(e.FrameWanted());
    for (int i = 0; i < 12; ++i) e.Step(1.f / 60);
    EXPECT_FALSE(e.FrameWanted()) << "the clip has reached its end";
}

TEST_F(FrameWanted, TheRendererTellsWhetherAFrameDiffersFromTheLast) {
    uitest::Tree tree;
    auto* image = uitest::ImageElement(tree.root, "square", {400, 400});
    Renderer::DrawFrame();
    EXPECT_TRUE(Renderer::LastFrameChanged()) << "the first frame";
    Renderer::DrawFrame();
    EXPECT_FALSE(Renderer::LastFrameChanged());
    image->color = Color::Black();
    Renderer::DrawFrame();
    EXPECT_TRUE(Renderer::LastFrameChanged());
    Renderer::DrawFrame();
    EXPECT_FALSE(Renderer::LastFrameChanged());
    image->GetObject().SetActive(false);
    Renderer::DrawFrame();
    EXPECT_TRUE(Renderer::LastFrameChanged()) << "a step less";
}
