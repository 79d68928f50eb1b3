#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>

namespace engine {

namespace {
std::unique_ptr<Engine> g_engine;
unsigned long long g_generations = 0;
}

Engine& Engine::Create(EngineConfig config) {
    Shutdown();
    g_engine.reset(new Engine(std::move(config)));
    Time::Use(g_engine.get());
    Log::CaptureInto(&g_engine->logLines_);
    return *g_engine;
}

Engine& Engine::Current() {
    assert(g_engine && "no engine: create one with Engine::Create");
    return *g_engine;
}

bool Engine::Exists() { return g_engine != nullptr; }

void Engine::Shutdown() {
    if (!g_engine) return;
    g_engine->DestroyAllOf(false);
    g_engine->FreeDestroyed();
    // From here on the engine no longer exists for the code that its destruction runs.
    Time::Use(nullptr);
    Log::CaptureInto(nullptr);
    g_engine.reset();
}

Engine::Engine(EngineConfig config) : config_(std::move(config)), generation_(++g_generations) {}

Engine::~Engine() {
    for (auto& t : tasks_)
        if (t.handle) t.handle.destroy();
    // Services go in the reverse order of their making, so later ones may use earlier ones.
    // Remembered lookups are dropped first; a service made again while others go is freed too.
    generation_ = ++g_generations;
    while (!serviceOrder_.empty()) {
        const std::type_index type = serviceOrder_.back();
        serviceOrder_.pop_back();
        std::shared_ptr<void> holder = std::move(services_[type]);
        services_.erase(type);
        holder.reset();
    }
}

void Engine::AddPhaseHook(Phase phase, std::function<void()> hook) {
    hooks_[static_cast<int>(phase)].push_back(std::move(hook));
}

Object* Engine::NewObject(std::string name, Object* parent) {
    objects_.push_back(std::unique_ptr<Object>(new Object(std::move(name))));
    Object* o = objects_.back().get();
    o->parent_ = parent;
    (parent ? parent->children_ : roots_).push_back(o);
    return o;
}

void Engine::Register(Component* component) {
    component->order_ = nextOrder_++;
    unstarted_ = true;
    components_.push_back(component);
    if (constructionDepth_ > 0)
        pendingAwake_.push_back(component);
    else
        Awaken(component);
}

void Engine::Awaken(Component* component) {
    if (component->awoken_ || !component->IsAlive()) return;
    component->awoken_ = true;
    component->Awake();
}

void Engine::BeginConstruction() { ++constructionDepth_; }

void Engine::EndConstruction() {
    if (constructionDepth_ == 0 || --constructionDepth_ > 0) return;
    // Creation steps may build further objects; those join the queue.
    for (size_t i = 0; i < pendingAwake_.size(); ++i) Awaken(pendingAwake_[i]);
    pendingAwake_.clear();
}

void Engine::RunStarts() {
    unstarted_ = false;
    // Index loop: components created by a start step are started in the same phase.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c->started_ || !c->awoken_ || !c->IsActiveAndEnabled()) continue;
        c->started_ = true;
        c->Start();
    }
}

void Engine::RunUpdates() {
    const size_t count = components_.size();   // components added now step from the next frame
    for (size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (!c->started_ || !c->IsActiveAndEnabled()) continue;
        c->Update();
    }
}

void Engine::AddTask(Component* host, Task::Handle handle) {
    tasks_.push_back({Ref<Component>(host), handle});
}

void Engine::StopTasksOf(const Component* host) {
    for (auto& t : tasks_)
        if (t.handle && t.host.Get() == host) {
            t.handle.destroy();
            t.handle = nullptr;
        }
}

void Engine::RunTasks() {
    const size_t count = tasks_.size();
    for (size_t i = 0; i < count; ++i) {
        auto& entry = tasks_[i];
        if (!entry.handle) continue;
        Component* host = entry.host.Get();
        if (!host || !host->IsActiveAndEnabled()) {
            entry.handle.destroy();
            entry.handle = nullptr;
            continue;
        }
        auto& promise = entry.handle.promise();
        if (promise.suspendedAtFrame >= frameCount) continue;
        if (promise.ready && !promise.ready()) continue;
        Task::Handle h = entry.handle;
        h.resume();   // may add tasks (vector may grow) or stop this one
        if (i < tasks_.size() && tasks_[i].handle == h && h.done()) {
            h.destroy();
            tasks_[i].handle = nullptr;
        }
    }
    tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(), [](const TaskEntry& t) { return !t.handle; }),
                 tasks_.end());
}

void Engine::DestroyAllOf(bool keepKept) {
    for (Object* root : std::vector<Object*>(roots_))
        if (!(keepKept && root->keep_)) root->MarkDestroyed();
    dirty_ = true;
}

void Engine::FreeDestroyed() {
    if (!dirty_) return;
    dirty_ = false;
    // Destroyed components (also on live objects) get their last call, then go.
    for (Component* c : std::vector<Component*>(components_))
        if (!c->IsAlive()) {
            c->StopAllTasks();
            c->OnDestroy();
        }
    components_.erase(std::remove_if(components_.begin(), components_.end(),
                                     [](Component* c) { return !c->IsAlive(); }),
                      components_.end());
    pendingAwake_.erase(std::remove_if(pendingAwake_.begin(), pendingAwake_.end(),
                                       [](Component* c) { return !c->IsAlive(); }),
                        pendingAwake_.end());
    for (auto& o : objects_) {
        auto& comps = o->components_;
        comps.erase(std::remove_if(comps.begin(), comps.end(), [](const auto& c) { return !c->IsAlive(); }),
                    comps.end());
        auto& kids = o->children_;
        kids.erase(std::remove_if(kids.begin(), kids.end(), [](Object* k) { return !k->IsAlive(); }), kids.end());
    }
    roots_.erase(std::remove_if(roots_.begin(), roots_.end(), [](Object* r) { return !r->IsAlive(); }), roots_.end());
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](const auto& o) { return !o->IsAlive(); }),
                   objects_.end());
}

void Engine::RequestFrameAt(double realtimeSeconds) { nextWantedAt_ = std::min(nextWantedAt_, realtimeSeconds); }

bool Engine::FrameWanted() const {
    return requestedLastStep_ || frameRequested_ || unstarted_ || !tasks_.empty() || scenes_.LoadPending() ||
           FrameWantedAt() <= realtime;
}

void Engine::Step(float dt, float realDt) {
    if (!(dt >= 0.f)) dt = 0.f;

    if (!(realDt >= 0.f)) realDt = dt;
    ++frameCount;
    deltaTime = dt * timeScale;
    time += deltaTime;
    realtime += realDt;

    for (auto& h : hooks_[static_cast<int>(Phase::Input)]) h();
    RunStarts();
    RunUpdates();
    RunTasks();
    for (auto& h : hooks_[static_cast<int>(Phase::Animators)]) h();
    for (auto& h : hooks_[static_cast<int>(Phase::Audio)]) h();
    FreeDestroyed();

    if (scenes_.LoadPending()) {
        std::string name = std::exchange(scenes_.pending_, {});
        DestroyAllOf(true);
        FreeDestroyed();
        scenes_.active_.name = name;
        BeginConstruction();
        scenes_.builders_.at(name)(scenes_.active_);
        EndConstruction();
    }
    for (auto& h : hooks_[static_cast<int>(Phase::Render)]) h();
    requestedLastStep_ = std::exchange(frameRequested_, false);
    wantedAt_ = std::exchange(nextWantedAt_, 1e300);
}

void Engine::RunFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Step(dt);
}

Object* Instantiate(const Template& tmpl, Object* parent) {
    Engine& e = Engine::Current();
    e.BeginConstruction();
    Object* root = tmpl ? tmpl(parent) : nullptr;
    e.EndConstruction();
    return root;
}

} // namespace engine
