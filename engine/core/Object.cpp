#include "engine/core/Object.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

Object* Object::Create(std::string name, Object* parent) {
    return Engine::Current().NewObject(std::move(name), parent);
}

void Object::Destroy(Object* object) {
    if (!object || !object->IsAlive()) return;
    object->MarkDestroyed();
    Engine::Current().dirty_ = true;
}

void Object::Destroy(Component* component) {
    if (!component || !component->IsAlive()) return;
    component->token_->alive = false;
    Engine::Current().StopTasksOf(component);
    Engine::Current().dirty_ = true;
}

void Object::KeepAcrossLoads(Object* object) {
    if (!object) return;
    Object* root = object;
    while (root->parent_) root = root->parent_;
    root->keep_ = true;
}

bool Object::KeptAcrossLoads() const {
    const Object* root = this;
    while (root->parent_) root = root->parent_;
    return root->keep_;
}

bool Object::ActiveInHierarchy() const {
    for (const Object* o = this; o; o = o->parent_)
        if (!o->active_ || !o->IsAlive()) return false;
    return true;
}

void Object::SetActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    if (!active) {
        // Tasks end with their host's activity, as components stop being stepped.
        std::vector<Component*> comps;
        GetComponentsInChildren<Component>(comps, true);
        for (Component* c : comps) c->StopAllTasks();
    }
}

void Object::SetParent(Object* parent) {
    if (parent == parent_ || parent == this) return;
    auto& roots = Engine::Current().roots_;
    auto& from = parent_ ? parent_->children_ : roots;
    from.erase(std::remove(from.begin(), from.end(), this), from.end());
    parent_ = parent;
    (parent ? parent->children_ : roots).push_back(this);
}

Object* Object::FindChild(std::string_view name) const {
    for (Object* child : children_)
        if (child->IsAlive() && child->name_ == name) return child;
    return nullptr;
}

int Object::SiblingIndex() const {
    const auto& siblings = parent_ ? parent_->children_ : Engine::Current().roots_;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    return it == siblings.end() ? -1 : static_cast<int>(it - siblings.begin());
}

void Object::SetSiblingIndex(int index) {
    auto& siblings = parent_ ? parent_->children_ : Engine::Current().roots_;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    if (it == siblings.end()) return;
    siblings.erase(it);
    const int clamped = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + clamped, this);
}

void Object::SetAsLastSibling() {
    auto& siblings = parent_ ? parent_->children_ : Engine::Current().roots_;
    SetSiblingIndex(static_cast<int>(siblings.size()));
}

void Object::AttachComponent(Component* component) {
    component->object_ = this;
    Engine::Current().Register(component);
}

void Object::MarkDestroyed() {
    token_->alive = false;
    for (auto& c : components_) {
        c->token_->alive = false;
        Engine::Current().StopTasksOf(c.get());
    }
    for (Object* child : children_) child->MarkDestroyed();
}

bool Component::IsActiveAndEnabled() const {
    return IsAlive() && enabled && object_->ActiveInHierarchy();
}

void Component::StartTask(Task task) {
    Task::Handle h = task.Release();
    if (!h) return;
    if (h.done() || !IsActiveAndEnabled()) {
        h.destroy();
        return;
    }
    Engine::Current().AddTask(this, h);
}

void Component::StopAllTasks() { Engine::Current().StopTasksOf(this); }

} // namespace engine
