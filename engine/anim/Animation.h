// engine/anim/Animation.h
//
// Short keyframed clips and the boolean state machines that choose them. A clip animates
// properties of its animator's element and of elements below it, found by a path of child
// names ("" is the animator's own element, "Card/Front" a grandchild).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Easing of the way into a keyframe from the one before it.
enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, OutBack, Step };
float ApplyEase(Ease ease, float t);   // t in 0..1

enum class AnimatedProperty {
    PositionX, PositionY,   // RectTransform anchoredPosition
    ScaleX, ScaleY,         // RectTransform scale
    Rotation,               // RectTransform rotation, degrees
    Alpha,                  // a CanvasGroup's alpha (one is added to the element when missing)
    Active                  // the element's active flag: on at values of 0.5 and more
};

struct Keyframe {
    float time = 0;
    float value = 0;
    Ease ease = Ease::Linear;
};

struct AnimationTrack {
    std::string path;
    AnimatedProperty property = AnimatedProperty::PositionX;
    std::vector<Keyframe> keys;     // ascending time
    float Sample(float time) const;
};

// A named handler of the animator is called when the play time reaches `time` (also at the
// clip's end, for time == length).
struct AnimationEvent {
    float time = 0;
    std::string handler;
};

struct AnimationClip {
    std::string name;
    float length = 0;               // seconds
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;

    AnimationClip& Track(std::string path, AnimatedProperty property, std::vector<Keyframe> keys);
    AnimationClip& Event(float time, std::string handler);
};

// A transition leaves `from` (empty: any state but `to`) for `to` as soon as every condition
// holds: each names a boolean parameter and the value it must have.
struct AnimatorCondition {
    std::string parameter;
    bool value = true;
};

struct AnimatorTransition {
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;    // none: the state animates nothing
};

// A layer runs one state at a time; the layers of a controller run side by side.
struct AnimatorLayer {
    std::string name;
    std::vector<AnimatorState> states;       // the first is the entry state
    std::vector<AnimatorTransition> transitions;

    AnimatorLayer& State(std::string stateName, std::shared_ptr<AnimationClip> clip);
    AnimatorLayer& Transition(std::string from, std::string to, std::vector<AnimatorCondition> conditions);
    const AnimatorState* Find(std::string_view stateName) const;
};

struct AnimatorController {
    std::vector<std::pair<std::string, bool>> parameters;   // boolean parameters and defaults
    std::vector<AnimatorLayer> layers;

    AnimatorController& Parameter(std::string name, bool initial = false);
    AnimatorLayer& Layer(std::string name = "Base");
};

} // namespace engine
