// core/SceneTransition.h
#pragma once

#include <functional>
#include <string>

#include "engine/core/Object.h"

// A scene change (from, to); it matches the same pair and the swapped pair.
struct SceneTransition {
    SceneTransition(std::string from, std::string to) : SceneFrom(std::move(from)), SceneTo(std::move(to)) {}
    std::string SceneFrom;
    std::string SceneTo;
    bool Matches(const SceneTransition* other) const {
        if (!other) return false;
        if (SceneFrom == other->SceneFrom && SceneTo == other->SceneTo) return true;
        return SceneTo == other->SceneFrom && SceneFrom == other->SceneTo;
    }
};

// On the root of a fade element: its animation's end event calls OnAnimationFinished.
class KelvaneAnimationController : public engine::Component {
public:
    std::function<void(engine::Object*)> onFinishCallback;
    void InitializeAnimation(std::function<void(engine::Object*)> onFinish) { onFinishCallback = std::move(onFinish); }
    void OnAnimationFinished() {
        if (onFinishCallback) onFinishCallback(&GetObject());
    }
};
