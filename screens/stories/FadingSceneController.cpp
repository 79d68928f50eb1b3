#include "screens/stories/FadingSceneController.h"

#include <sstream>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "kit/SceneKit.h"

namespace {
constexpr float kFadeSeconds = 0.25f;

void LogTime(const char* label) {
    std::ostringstream s;
    s << label << engine::Time::RealtimeSinceStartup();
    engine::Log::Info(s.str());
}

std::shared_ptr<engine::AnimatorController> FadeController() {
    auto fadeIn = std::make_shared<engine::AnimationClip>();
    fadeIn->name = "FadeIn";
    fadeIn->length = kFadeSeconds;
    fadeIn->Track("", engine::AnimatedProperty::Alpha, {{0, 1}, {kFadeSeconds, 0, engine::Ease::OutQuad}});
    fadeIn->Track("", engine::AnimatedProperty::Active, {{0, 1}, {kFadeSeconds, 0, engine::Ease::Step}});
    fadeIn->Event(kFadeSeconds, "OnAnimationFadeInFinished");
    auto fadeOut = std::make_shared<engine::AnimationClip>();
    fadeOut->name = "FadeOut";
    fadeOut->length = kFadeSeconds;
    fadeOut->Track("", engine::AnimatedProperty::Alpha, {{0, 0}, {kFadeSeconds, 1, engine::Ease::InQuad}});
    fadeOut->Event(kFadeSeconds, "OnAnimationFadeOutFinished");
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->Parameter("FadeOut");
    controller->Layer().State("FadeIn", fadeIn).State("FadeOut", fadeOut).Transition("", "FadeOut", {{"FadeOut", true}});
    return controller;
}
} // namespace

FadingSceneController* FadingSceneController::Create(engine::Object* parent) {
    engine::Object* o = kit::Fill(kit::Node(parent, "Fade"));
    kit::AddImage(o, kit::kGround);   // also keeps taps off the screen while it covers it
    auto* animator = o->AddComponent<engine::Animator>();
    animator->controller = FadeController();
    auto* fade = o->AddComponent<FadingSceneController>();
    fade->animator = engine::Ref<engine::Animator>(animator);
    return fade;
}

void FadingSceneController::Awake() {
    if (debug) LogTime("FadeIn Starts:");
    if (auto* a = animator.Get()) {
        engine::Ref<FadingSceneController> self(this);
        a->SetEventHandler("OnAnimationFadeInFinished", [self] {
            if (self) self->OnAnimationFadeInFinished();
        });
        a->SetEventHandler("OnAnimationFadeOutFinished", [self] {
            if (self) self->OnAnimationFadeOutFinished();
        });
    }
}

void FadingSceneController::FadeOut(std::function<void()> callback) {
    if (debug) LogTime("FadeOut Starts:");
    afterFinishFadeOutCallback = std::move(callback);
    GetObject().SetActive(true);
    if (auto* a = animator.Get()) a->SetBool("FadeOut", true);
}

void FadingSceneController::OnAnimationFadeInFinished() {
    if (debug) LogTime("FadeIn Ends:");
}

void FadingSceneController::OnAnimationFadeOutFinished() {
    if (debug) LogTime("FadeOut Ends:");
    if (afterFinishFadeOutCallback) afterFinishFadeOutCallback();
}
