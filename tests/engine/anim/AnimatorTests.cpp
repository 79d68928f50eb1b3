#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../ui/UiTree.h"
#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/Engine.h"
#include "engine/ui/UiBasics.h"
#include "support/TestEngine.h"

using namespace engine;

class Animators : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        tree = std::make_unique<uitest::Tree>();
        card = uitest::Element(tree->root, "Card", {960, 1600});
        front = uitest::Element(card, "Front", {960, 1600});
        animator = card->AddComponent<Animator>();
        animator->onClipEnd = [this](std::string_view state) { log.push_back("end " + std::string(state)); };
    }
    // Closed -> Story on ShowStory, back on !ShowStory; the card scales and fades in over 0.4 s.
    std::shared_ptr<AnimatorController> CardController() {
        auto in = std::make_shared<AnimationClip>();
        in->name = "CardIn";
        in->length = 0.4f;
        in->Track("", AnimatedProperty::ScaleX, {{0, 0.85f}, {0.4f, 1, Ease::OutQuad}})
            .Track("", AnimatedProperty::Alpha, {{0, 0}, {0.4f, 1}})
            .Event(0, "OnCardInStarted")
            .Event(0.2f, "OnCardHalfway")
            .Event(0.4f, "OnCardInFinished");
        auto out = std::make_shared<AnimationClip>();
        out->name = "CardOut";
        out->length = 0.2f;
        out->Track("", AnimatedProperty::Alpha, {{0, 1}, {0.2f, 0}}).Track("Front", AnimatedProperty::Active, {{0, 1}, {0.2f, 0, Ease::Step}});
        auto c = std::make_shared<AnimatorController>();
        c->Parameter("ShowStory");
        c->Layer()
            .State("Closed", nullptr)
            .State("Story", in)
            .State("Leaving", out)
            .Transition("Closed", "Story", {{"ShowStory", true}})
            .Transition("Leaving", "Story", {{"ShowStory", true}})
            .Transition("Story", "Leaving", {{"ShowStory", false}});
        return c;
    }
    void Handle(const char* name) {
        animator->SetEventHandler(name, [this, name] { log.push_back(name); });
    }
    float Alpha() { return card->GetComponent<CanvasGroup>()->alpha; }
    void Frame(float dt = 0.1f) { Engine::Current().Step(dt); }

    std::unique_ptr<uitest::Tree> tree;
    Object* card = nullptr;
    Object* front = nullptr;
    Animator* animator = nullptr;
    std::vector<std::string> log;
};

TEST_F(Animators, AFlagStartsAClipThatEasesItsValuesAndReportsItsEnd) {
    animator->controller = CardController();
    for (const char* h : {"OnCardInStarted", "OnCardHalfway", "OnCardInFinished"}) Handle(h);
    Frame();
    EXPECT_EQ(animator->CurrentState(), "Closed");
    EXPECT_FALSE(animator->GetBool("ShowStory"));
    animator->SetBool("ShowStory", true);
    Frame();
    EXPECT_EQ(animator->CurrentState(), "Story");
    EXPECT_FLOAT_EQ(uitest::RectOf(card)->scale.x, 0.85f) << "entered at time 0 in this frame";
    EXPECT_FLOAT_EQ(Alpha(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"OnCardInStarted"}));
    Frame();
    const float u = 0.25f;   // 0.1 of 0.4 s
    EXPECT_NEAR(uitest::RectOf(card)->scale.x, 0.85f + 0.15f * (1 - (1 - u) * (1 - u)), 1e-5f);
    EXPECT_NEAR(Alpha(), u, 1e-5f);
    Frame();
    EXPECT_EQ(log.back(), "OnCardHalfway");
    Frame(0.3f);   // past the end: clamped to the last key
    EXPECT_FLOAT_EQ(uitest::RectOf(card)->scale.x, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"OnCardInStarted", "OnCardHalfway", "OnCardInFinished", "end Story"}));
    EXPECT_FALSE(animator->IsPlaying());
    Frame();
    EXPECT_EQ(log.size(), 4u) << "events and the end fire once";

    animator->SetBool("ShowStory", false);
    Frame();
    Frame(0.25f);
    EXPECT_EQ(animator->CurrentState(), "Leaving");
    EXPECT_FLOAT_EQ(Alpha(), 0);
    EXPECT_FALSE(front->ActiveSelf()) << "the activation track switched the child off";
    EXPECT_EQ(log.back(), "end Leaving");
}

TEST_F(Animators, TimeIsScaledAndInactiveAnimatorsWait) {
    animator->controller = CardController();
    animator->SetBool("ShowStory", true);
    Frame();
    Time::SetTimeScale(0.5f);
    Frame(0.2f);
    EXPECT_NEAR(animator->StateTime(), 0.1f, 1e-6f);
    Time::SetTimeScale(0);
    Frame(0.2f);
    EXPECT_NEAR(animator->StateTime(), 0.1f, 1e-6f);
    Time::SetTimeScale(1);
    card->SetActive(false);
    Frame(0.2f);
    EXPECT_NEAR(animator->StateTime(), 0.1f, 1e-6f) << "inactive: not advanced";
    card->SetActive(true);
    Frame(0.2f);
    EXPECT_NEAR(animator->StateTime(), 0.3f, 1e-6f) << "goes on where it stopped";
    animator->speed = 2;
    Frame(0.05f);
    EXPECT_NEAR(animator->StateTime(), 0.4f, 1e-6f);
}

TEST_F(Animators, EventsWithoutAHandlerAreLoggedOnceAndFinishCurrentRunsTheRest) {
    animator->controller = CardController();
    Handle("OnCardInFinished");
    animator->SetBool("ShowStory", true);
    Frame();
    Frame();
    animator->FinishCurrent();
    EXPECT_EQ(log, (std::vector<std::string>{"OnCardInFinished", "end Story"}));
    EXPECT_FLOAT_EQ(Alpha(), 1);
    int warnings = 0;
    for (const LogLine& line : Log::Lines())
        if (line.level == LogLevel::Warning && line.text.find("OnCardHalfway") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
    animator->SetBool("ShowStory", false);
    Frame();
    animator->SetBool("ShowStory", true);
    Frame();
    animator->FinishCurrent();
    warnings = 0;
    for (const LogLine& line : Log::Lines())
        if (line.level == LogLevel::Warning && line.text.find("OnCardHalfway") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1) << "one line per missing handler";
}

TEST_F(Animators, LoopingClipsWrapAndLayersRunSideBySide) {
    auto pulse = std::make_shared<AnimationClip>();
    pulse->length = 0.5f;
    pulse->loop = true;
    pulse->Track("Front", AnimatedProperty::Rotation, {{0, 0}, {0.5f, 90}}).Event(0.25f, "Tick");
    auto flip = std::make_shared<AnimationClip>();
    flip->length = 0.2f;
    flip->Track("Front", AnimatedProperty::PositionX, {{0, 0}, {0.2f, 100}});
    auto c = std::make_shared<AnimatorController>();
    c->Parameter("ShowSolution");
    c->Layer("Pulse").State("Pulse", pulse);
    c->Layer("Flip").State("Riddle", nullptr).State("Solution", flip).Transition("", "Solution", {{"ShowSolution", true}});
    animator->controller = c;
    Handle("Tick");
    Frame();   // both layers enter their first state
    for (int i = 0; i < 12; ++i) Frame();   // 1.2 s: ticks at 0.25 and 0.75
    EXPECT_EQ(std::count(log.begin(), log.end(), "Tick"), 2);
    EXPECT_NEAR(uitest::RectOf(front)->rotation, 90 * 0.4f, 1e-3f) << "1.2 s is 0.2 s into the third pass";
    EXPECT_EQ(animator->CurrentState(1), "Riddle");
    animator->SetBool("ShowSolution", true);
    Frame();
    Frame();
    Frame();
    EXPECT_EQ(animator->CurrentState(1), "Solution");
    EXPECT_FLOAT_EQ(uitest::RectOf(front)->anchoredPosition.x, 100);
    EXPECT_EQ(log.back(), "end Solution");
    EXPECT_TRUE(animator->IsPlaying(0)) << "a loop never ends";
}

// While any layer's clip runs, the engine is asked for the next frame (a sleeping window loop
// would otherwise leave the element where it is), whatever the layers before it hold.
TEST_F(Animators, APlayingLayerAsksForFramesUntilItsClipEnds) {
    auto slide = std::make_shared<AnimationClip>();
    slide->length = 0.3f;
    slide->Track("Front", AnimatedProperty::PositionX, {{0, 0}, {0.3f, 100}});
    auto c = std::make_shared<AnimatorController>();
    c->Layer("Empty");
    c->Layer("Still").State("Still", nullptr);
    c->Layer("Slide").State("Slide", slide);
    animator->controller = c;
    Frame();
    EXPECT_TRUE(Engine::Current().FrameWanted()) << "the third layer's clip has begun";
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_FALSE(animator->IsPlaying(2));
    EXPECT_FALSE(Engine::Current().FrameWanted()) << "every clip is at its end";
}

TEST(AnimationCurves, EasingsRunFromZeroToOne) {
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic, Ease::InOutCubic,
                   Ease::OutBack, Ease::Step}) {
        EXPECT_NEAR(ApplyEase(e, 0), 0, 1e-6f);
        EXPECT_NEAR(ApplyEase(e, 1), 1, 1e-6f);
    }
    EXPECT_LT(ApplyEase(Ease::InQuad, 0.5f), 0.5f);
    EXPECT_GT(ApplyEase(Ease::OutQuad, 0.5f), 0.5f);
    EXPECT_GT(ApplyEase(Ease::OutBack, 0.8f), 1.f) << "overshoots";
    EXPECT_EQ(ApplyEase(Ease::Step, 0.99f), 0.f);
    AnimationTrack t{"", AnimatedProperty::PositionX, {{0.5f, 10}, {1, 20}, {2, 40, Ease::InQuad}}};
    EXPECT_FLOAT_EQ(t.Sample(0), 10) << "before the first key: its value";
    EXPECT_FLOAT_EQ(t.Sample(0.75f), 15);
    EXPECT_FLOAT_EQ(t.Sample(1.5f), 25);
    EXPECT_FLOAT_EQ(t.Sample(3), 40);
}
