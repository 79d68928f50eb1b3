// engine/core/Engine.h
//
// The engine instance: the object world, the scene manager, the clock and the frame loop.
// One engine exists at a time; tests create a fresh one per case, so no state leaks.
//
// Engine::Step(dt) runs one frame in a fixed order:
//   input, pending starts, per-frame steps, tasks, animators, audio,
//   end-of-frame destroys, pending scene load, render.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/base/Config.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Task.h"

namespace engine {

// Phases that engine modules (animation, audio, rendering, input backends) hook into.
enum class Phase { Input, Animators, Audio, Render };

// The engine is the clock of its frames: deltaTime, time, realtime, frameCount and timeScale
// (FrameClock) are read through engine::Time while it is the current engine.
class Engine : public FrameClock {
public:
    static Engine& Create(EngineConfig config = {});
    static Engine& Current();
    static bool Exists();
    static void Shutdown();               // destroys every object, then the engine
    ~Engine();

    const EngineConfig& Config() const { return config_; }
    SceneManager& Scenes() { return scenes_; }

    // One frame of dt seconds (scaled by the time scale); real time advances by realDt
    // (defaults to dt unscaled).
    void Step(float dt, float realDt = -1.f);
    void RunFrames(int frames, float dt = 1.f / 60.f);

    // Module hooks run in the phase's place of the frame, in the order they were added.
    void AddPhaseHook(Phase phase, std::function<void()> hook);

    // Whether the next frame is wanted. A window loop steps the engine only while frames are
    // wanted, and otherwise sleeps until the next input or the earliest time asked for. Frames
    // are wanted while tasks run, a scene load or a component's start is pending, or when
    // something asked in the last step: whatever changes by itself (a fade, an inertia, a
    // playing animation) asks in every frame it runs. An ask made in a step (or between steps)
    // wants the step after it.
    void RequestFrame() { frameRequested_ = true; }
    void RequestFrameAt(double realtimeSeconds);   // on the realtime clock
    bool FrameWanted() const;
    // The realtime at which a frame was asked for (infinite when none was).
    double FrameWantedAt() const { return wantedAt_ < nextWantedAt_ ? wantedAt_ : nextWantedAt_; }

    // Every live component of type T, in creation order.
    template <typename T> std::vector<T*> FindAll(bool includeInactive = false) const;
    template <typename T> T* FindFirst(bool includeInactive = false) const;
    const std::vector<Object*>& Roots() const { return roots_; }

    // Construction scope: creation steps of components added inside it run when the
    // outermost scope closes, in the order the components were added.
    void BeginConstruction();
    void EndConstruction();

    // Per-engine state of a module (screen, input, log capture, preferences, ...), made on
    // first use and destroyed with the engine.
    template <typename T> T& Service();

    bool quitRequested = false;

private:
    friend class Object;
    friend class Component;
    explicit Engine(EngineConfig config);
    Object* NewObject(std::string name, Object* parent);
    void Register(Component* component);
    void Awaken(Component* component);
    void RunStarts();
    void RunUpdates();
    void RunTasks();
    void FreeDestroyed();
    void DestroyAllOf(bool keepKept);
    void AddTask(Component* host, Task::Handle handle);
    void StopTasksOf(const Component* host);

    struct TaskEntry {
        Ref<Component> host;
        Task::Handle handle;
    };

    EngineConfig config_;
    SceneManager scenes_;
    std::vector<std::unique_ptr<Object>> objects_;
    std::vector<Object*> roots_;
    std::vector<Component*> components_;     // creation order
    std::vector<Component*> pendingAwake_;
    std::vector<TaskEntry> tasks_;
    std::vector<std::function<void()>> hooks_[4];
    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
    std::vector<std::type_index> serviceOrder_;
    std::vector<LogLine> logLines_;          // what engine::Log captures while this engine is current
    unsigned long long generation_;           // distinct for every engine of the process
    int constructionDepth_ = 0;
    bool dirty_ = false;                     // something was destroyed this frame
    bool frameRequested_ = false, requestedLastStep_ = false;
    bool unstarted_ = false;                 // a component was made after the frame's starts
    double wantedAt_ = 1e300, nextWantedAt_ = 1e300;
    unsigned long long nextOrder_ = 0;
};

template <typename T>
std::vector<T*> Engine::FindAll(bool includeInactive) const {
    std::vector<T*> out;
    for (Component* c : components_) {
        if (!c->IsAlive()) continue;
        if (!includeInactive && !c->GetObject().ActiveInHierarchy()) continue;
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    }
    return out;
}

template <typename T>
T* Engine::FindFirst(bool includeInactive) const {
    for (Component* c : components_) {
        if (!c->IsAlive()) continue;
        if (!includeInactive && !c->GetObject().ActiveInHierarchy()) continue;
        if (auto* t = dynamic_cast<T*>(c)) return t;
    }
    return nullptr;
}

template <typename T>
T& Engine::Service() {
    // Looked up on every preference read and log line: remember the answer per engine.
    struct Cache {
        unsigned long long generation = 0;
        T* service = nullptr;
    };
    static Cache cache;
    if (cache.generation == generation_ && cache.service) return *cache.service;
    auto it = services_.find(typeid(T));
    if (it == services_.end()) {
        it = services_.emplace(typeid(T), std::make_shared<T>()).first;
        serviceOrder_.push_back(typeid(T));
    }
    cache = {generation_, static_cast<T*>(it->second.get())};
    return *cache.service;
}

// Shorthands for the current engine.
template <typename T> T* FindFirst(bool includeInactive = false) { return Engine::Current().FindFirst<T>(includeInactive); }
template <typename T> std::vector<T*> FindAll(bool includeInactive = false) { return Engine::Current().FindAll<T>(includeInactive); }

// Builds an element tree with a function and returns its root; creation steps run after
// the function has returned.
using Template = std::function<Object*(Object* parent)>;
Object* Instantiate(const Template& tmpl, Object* parent);

} // namespace engine
