#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
struct AnimationSystem {
    bool hooked = false;
    std::vector<Ref<Animator>> animators;   // creation order
};

void Register(Animator* animator) {
    Engine& e = Engine::Current();
    auto& s = e.Service<AnimationSystem>();
    if (!s.hooked) {
        s.hooked = true;
        e.AddPhaseHook(Phase::Animators, [&s] {
            std::erase_if(s.animators, [](const Ref<Animator>& a) { return !a; });
            const float dt = Time::DeltaTime();
            bool playing = false;
            for (const Ref<Animator>& a : std::vector<Ref<Animator>>(s.animators)) {
                if (!a || !a->IsActiveAndEnabled()) continue;
                a->Advance(dt);
                // A clip still running moves its element next frame; a reached end does not.
                if (a && a->AnyLayerPlaying()) playing = true;
            }
            if (playing) Engine::Current().RequestFrame();
        });
    }
    s.animators.emplace_back(animator);
}
} // namespace

void Animator::Awake() { Register(this); }

void Animator::SetBool(std::string_view name, bool value) {
    auto it = params_.find(name);
    if (it == params_.end()) params_.emplace(std::string(name), value);
    else it->second = value;
}

bool Animator::GetBool(std::string_view name) const {
    auto it = params_.find(name);
    if (it != params_.end()) return it->second;
    if (controller)
        for (const auto& [n, v] : controller->parameters)
            if (n == name) return v;
    return false;
}

void Animator::SetEventHandler(std::string name, std::function<void()> handler) { handlers_[std::move(name)] = std::move(handler); }

std::string_view Animator::CurrentState(size_t layer) const {
    return layer < layers_.size() && layers_[layer].state ? std::string_view(layers_[layer].state->name) : std::string_view();
}

float Animator::StateTime(size_t layer) const { return layer < layers_.size() ? layers_[layer].time : 0.f; }

bool Animator::IsPlaying(size_t layer) const {
    return layer < layers_.size() && layers_[layer].state && layers_[layer].state->clip && !layers_[layer].ended;
}

bool Animator::AnyLayerPlaying() const {
    for (size_t layer = 0; layer < layers_.size(); ++layer)
        if (IsPlaying(layer)) return true;
    return false;
}

bool Animator::EnsureLayers() {
    if (built_ == controller) return false;
    built_ = controller;
    layers_.clear();
    targets_.clear();
    if (!controller) return true;
    for (const auto& [name, initial] : controller->parameters)
        if (!params_.count(name)) params_.emplace(name, initial);
    layers_.resize(controller->layers.size());
    for (size_t i = 0; i < layers_.size() && IsAlive(); ++i) {
        const auto& states = controller->layers[i].states;
        if (!states.empty()) Enter(layers_[i], &states.front());
    }
    return true;
}

void Animator::Enter(LayerState& layer, const AnimatorState* state) {
    layer.state = state;
    layer.time = 0;
    layer.ended = false;
    if (!state || !state->clip) return;
    const AnimationClip& clip = *state->clip;
    Apply(clip, 0);
    Fire(clip, 0, 0, true);
    if (!clip.loop && clip.length <= 0 && IsAlive() && layer.state == state && !layer.ended) {
        layer.ended = true;
        if (onClipEnd) onClipEnd(state->name);
    }
}

void Animator::Advance(float dt) {
    // Entry states start at time 0 in the frame they are entered; transitions may still leave them.
    const bool entered = EnsureLayers();
    if (!controller) return;
    const std::shared_ptr<AnimatorController> keep = controller;   // a handler may replace it
    for (size_t i = 0; i < layers_.size() && i < keep->layers.size(); ++i) {
        if (!IsAlive() || built_ != keep) return;
        LayerState& layer = layers_[i];
        const AnimatorLayer& def = keep->layers[i];
        const AnimatorState* next = nullptr;
        for (const AnimatorTransition& t : def.transitions) {
            const bool fromOk = t.from.empty() ? !(layer.state && layer.state->name == t.to)
                                               : (layer.state && layer.state->name == t.from);
            if (!fromOk) continue;
            if (std::all_of(t.conditions.begin(), t.conditions.end(),
                            [&](const AnimatorCondition& c) { return GetBool(c.parameter) == c.value; })) {
                next = def.Find(t.to);
                if (next) break;
            }
        }
        if (next) {
            Enter(layer, next);
            continue;
        }
        if (entered || !layer.state || !layer.state->clip) continue;
        const AnimatorState* state = layer.state;
        const AnimationClip& clip = *state->clip;
        const float step = dt * speed;
        if (step <= 0 || layer.ended) continue;
        const float from = layer.time;
        if (clip.loop && clip.length > 0) {
            float to = from + step;
            if (to >= clip.length) {
                Apply(clip, clip.length);
                Fire(clip, from, clip.length, false);
                while (to >= clip.length) to -= clip.length;
                if (!IsAlive() || layer.state != state) continue;
                layer.time = to;
                Apply(clip, to);
                Fire(clip, 0, to, true);
            } else {
                layer.time = to;
                Apply(clip, to);
                Fire(clip, from, to, false);
            }
            continue;
        }
        layer.time = std::min(from + step, clip.length);
        Apply(clip, layer.time);
        Fire(clip, from, layer.time, false);
        if (IsAlive() && layer.state == state && !layer.ended && layer.time >= clip.length) {
            layer.ended = true;
            if (onClipEnd) onClipEnd(state->name);
        }
    }
}

void Animator::FinishCurrent() {
    EnsureLayers();
    for (LayerState& layer : layers_) {
        if (!IsAlive()) return;
        if (!layer.state || !layer.state->clip || layer.ended || layer.state->clip->loop) continue;
        const AnimatorState* state = layer.state;
        const AnimationClip& clip = *state->clip;
        const float from = layer.time;
        layer.time = clip.length;
        Apply(clip, clip.length);
        Fire(clip, from, clip.length, false);
        if (IsAlive() && layer.state == state && !layer.ended) {
            layer.ended = true;
            if (onClipEnd) onClipEnd(state->name);
        }
    }
}

void Animator::Fire(const AnimationClip& clip, float from, float to, bool includeFrom) {
    for (const AnimationEvent& ev : std::vector<AnimationEvent>(clip.events)) {
        if (!IsAlive()) return;
        const bool due = (includeFrom ? ev.time >= from : ev.time > from) && ev.time <= to;
        if (!due) continue;
        auto it = handlers_.find(ev.handler);
        if (it != handlers_.end() && it->second) {
            const std::function<void()> handler = it->second;
            handler();
        } else if (std::find(warned_.begin(), warned_.end(), ev.handler) == warned_.end()) {
            warned_.push_back(ev.handler);
            Log::Warning("Animator on \"" + GetObject().Name() + "\": no handler for the event \"" + ev.handler + "\"");
        }
    }
}

Object* Animator::Target(const std::string& path) {
    if (path.empty()) return &GetObject();
    auto it = targets_.find(path);
    if (it != targets_.end() && it->second) return it->second.Get();
    Object* o = &GetObject();
    size_t start = 0;
    while (o && start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string_view name = std::string_view(path).substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        o = o->FindChild(name);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    if (!o && std::find(warned_.begin(), warned_.end(), path) == warned_.end()) {
        warned_.push_back(path);
        Log::Warning("Animator on \"" + GetObject().Name() + "\": no element at \"" + path + "\"");
    }
    targets_[path] = Ref<Object>(o);
    return o;
}

void Animator::Apply(const AnimationClip& clip, float time) {
    for (const AnimationTrack& track : clip.tracks) {
        Object* target = Target(track.path);
        if (!target) continue;
        const float v = track.Sample(time);
        if (track.property == AnimatedProperty::Active) {
            target->SetActive(v >= 0.5f);
            continue;
        }
        if (track.property == AnimatedProperty::Alpha) {
            auto* group = target->GetComponent<CanvasGroup>();
            if (!group) group = target->AddComponent<CanvasGroup>();
            group->alpha = v;
            continue;
        }
        auto* rt = target->GetComponent<RectTransform>();
        if (!rt) continue;
        switch (track.property) {
        case AnimatedProperty::PositionX: rt->anchoredPosition.x = v; break;
        case AnimatedProperty::PositionY: rt->anchoredPosition.y = v; break;
        case AnimatedProperty::ScaleX: rt->scale.x = v; break;
        case AnimatedProperty::ScaleY: rt->scale.y = v; break;
        case AnimatedProperty::Rotation: rt->rotation = v; break;
        default: break;
        }
    }
}

} // namespace engine
