// screens/stories/FadingSceneController.h
#pragma once

#include <functional>

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"

// The fade element of the two story screens: it fades in when its scene starts and, on
// FadeOut, fades out and then runs the callback (the last one asked for).
class FadingSceneController : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    bool debug = false;

    void FadeOut(std::function<void()> afterFinishFadeOutCallback);
    void OnAnimationFadeInFinished();
    void OnAnimationFadeOutFinished();

    // Builds the fade element under parent: a full-screen cover in the app colour.
    static FadingSceneController* Create(engine::Object* parent);

protected:
    void Awake() override;

private:
    std::function<void()> afterFinishFadeOutCallback;
};
