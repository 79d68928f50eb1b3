#include "engine/anim/Animation.h"

#include <algorithm>
#include <cmath>

namespace engine {

float ApplyEase(Ease ease, float t) {
    t = std::clamp(t, 0.f, 1.f);
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.f) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - std::pow(1 - t, 3.f);
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.f) / 2;
    case Ease::OutBack: {
        const float c1 = 1.70158f, c3 = c1 + 1;
        return 1 + c3 * std::pow(t - 1, 3.f) + c1 * std::pow(t - 1, 2.f);
    }
    case Ease::Step: return t < 1 ? 0.f : 1.f;
    }
    return t;
}

float AnimationTrack::Sample(float time) const {
    if (keys.empty()) return 0;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
        const Keyframe& a = keys[i];
        const Keyframe& b = keys[i + 1];
        if (time < b.time) {
            const float span = b.time - a.time;
            const float u = span > 0 ? (time - a.time) / span : 1.f;
            return a.value + (b.value - a.value) * ApplyEase(b.ease, u);
        }
    }
    return keys.back().value;
}

AnimationClip& AnimationClip::Track(std::string path, AnimatedProperty property, std::vector<Keyframe> keyframes) {
    std::stable_sort(keyframes.begin(), keyframes.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    tracks.push_back({std::move(path), property, std::move(keyframes)});
    return *this;
}

AnimationClip& AnimationClip::Event(float time, std::string handler) {
    events.push_back({time, std::move(handler)});
    return *this;
}

AnimatorLayer& AnimatorLayer::State(std::string stateName, std::shared_ptr<AnimationClip> clip) {
    states.push_back({std::move(stateName), std::move(clip)});
    return *this;
}

AnimatorLayer& AnimatorLayer::Transition(std::string from, std::string to, std::vector<AnimatorCondition> conditions) {
    transitions.push_back({std::move(from), std::move(to), std::move(conditions)});
    return *this;
}

const AnimatorState* AnimatorLayer::Find(std::string_view stateName) const {
    for (const AnimatorState& s : states)
        if (s.name == stateName) return &s;
    return nullptr;
}

AnimatorController& AnimatorController::Parameter(std::string name, bool initial) {
    parameters.push_back({std::move(name), initial});
    return *this;
}

AnimatorLayer& AnimatorController::Layer(std::string name) {
    for (AnimatorLayer& l : layers)
        if (l.name == name) return l;
    layers.push_back({});
    layers.back().name = std::move(name);
    return layers.back();
}

} // namespace engine
