// engine/anim/Animator.h
//
// Plays the clips of an AnimatorController on its element. Each frame, in the animators
// phase (after the tasks), every active animator takes the transitions its parameters allow,
// advances its states by the frame's scaled time, fires the events whose time it passed and
// applies the sampled values. A state entered in a frame starts at time 0 in that frame.
//
//   auto clip = std::make_shared<AnimationClip>();
//   clip->name = "FadeOut";
//   clip->length = 0.25f;
//   clip->Track("", AnimatedProperty::Alpha, {{0, 0}, {0.25f, 1, Ease::OutQuad}})
//        .Event(0.25f, "OnAnimationFadeOutFinished");
//   auto controller = std::make_shared<AnimatorController>();
//   controller->Parameter("FadeOut");
//   controller->Layer().State("Idle", nullptr).State("Out", clip)
//                      .Transition("Idle", "Out", {{"FadeOut", true}});
//   animator->controller = controller;
//   animator->SetEventHandler("OnAnimationFadeOutFinished", [] { ... });
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/Object.h"

namespace engine {

class Animator : public Component {
public:
    std::shared_ptr<AnimatorController> controller;
    float speed = 1;
    // Called when a state's clip that does not loop reaches its end, with the state's name.
    std::function<void(std::string_view state)> onClipEnd;

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;   // unknown names read as false
    // The handler that an animation event of this name calls; replaces any earlier one.
    void SetEventHandler(std::string name, std::function<void()> handler);

    std::string_view CurrentState(size_t layer = 0) const;
    float StateTime(size_t layer = 0) const;     // seconds into the current state
    bool IsPlaying(size_t layer = 0) const;      // the current clip has not reached its end
    bool AnyLayerPlaying() const;
    // Runs the current states to their ends at once: their remaining events fire, their end
    // callbacks run and their last values are applied (looping clips are left as they are).
    void FinishCurrent();

    // One step of dt seconds (the animators phase calls this for each active animator).
    void Advance(float dt);

protected:
    void Awake() override;

private:
    struct LayerState {
        const AnimatorState* state = nullptr;
        float time = 0;
        bool ended = false;
        bool entered = false;   // events at time 0 are still due
    };
    bool EnsureLayers();   // true when the layers were (re)built and entered
    void Enter(LayerState& layer, const AnimatorState* state);
    void Fire(const AnimationClip& clip, float from, float to, bool includeFrom);
    void Apply(const AnimationClip& clip, float time);
    Object* Target(const std::string& path);

    std::map<std::string, bool, std::less<>> params_;
    std::map<std::string, std::function<void()>, std::less<>> handlers_;
    std::vector<LayerState> layers_;
    std::shared_ptr<AnimatorController> built_;     // the controller layers_ were made for
    std::map<std::string, Ref<Object>> targets_;
    std::vector<std::string> warned_;
};

} // namespace engine
