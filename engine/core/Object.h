// engine/core/Object.h
//
// Objects form a tree; components give them behaviour. The engine owns every object;
// everything else holds a Ref<T>, which reads as not set once its target is destroyed.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Object;
class Component;
class Task;

// Shared by an object or component and every Ref to it; cleared when it is destroyed.
struct LifeToken {
    bool alive = true;
};

// A weak handle. Reads as not set when empty or when the target has been destroyed.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target);
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr_(other.ptr_), token_(other.token_) {}

    T* Get() const { return (ptr_ && token_ && token_->alive) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() { ptr_ = nullptr; token_.reset(); }

private:
    template <typename U> friend class Ref;
    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> token_;
};

class Component {
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Object& GetObject() const { return *object_; }
    template <typename T> T* GetComponent() const;
    bool IsAlive() const { return token_->alive; }
    // Distinct for every component an engine makes, rising in the order they were made.
    unsigned long long CreationOrder() const { return order_; }
    // Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;
    bool enabled = true;

    // Starts a task hosted by this component: its first part runs at once, inside this call;
    // the rest is advanced once per frame until it ends or this component is destroyed or
    // its object deactivated.
    void StartTask(Task task);
    void StopAllTasks();

protected:
    Component() = default;
    // The engine's calls, named after what they are: creation, start (before the first
    // per-frame step) and the per-frame step. OnDestroy runs when the component goes away.
    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDestroy() {}

private:
    friend class Object;
    friend class Engine;
    template <typename T> friend class Ref;
    Object* object_ = nullptr;
    std::shared_ptr<LifeToken> token_ = std::make_shared<LifeToken>();
    bool awoken_ = false;
    bool started_ = false;
    unsigned long long order_ = 0;   // creation order, for starts and updates
};

class Object {
public:
    // Creates an object in the active scene (or under parent). Its components' creation
    // steps run when they are added, or, inside a scene build or template instantiation,
    // once the builder has returned, so that fields set by the builder are in place.
    static Object* Create(std::string name, Object* parent = nullptr);
    // Marks the object and its children destroyed at once (every Ref to them reads as not
    // set); they are freed at the end of the frame.
    static void Destroy(Object* object);
    static void Destroy(Component* component);
    // Keeps a root object (and its children) alive across scene loads.
    static void KeepAcrossLoads(Object* object);

    template <typename T, typename... Args> T* AddComponent(Args&&... args);
    template <typename T> T* GetComponent() const;
    template <typename T> T* GetComponentInChildren(bool includeInactive = true) const;
    template <typename T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = true) const;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    bool IsAlive() const { return token_->alive; }
    bool ActiveSelf() const { return active_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);
    bool KeptAcrossLoads() const;

    Object* Parent() const { return parent_; }
    void SetParent(Object* parent);                // nullptr makes it a root of the active scene
    size_t ChildCount() const { return children_.size(); }
    Object* GetChild(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    Object* FindChild(std::string_view name) const; // a direct child by name, or nullptr
    int SiblingIndex() const;
    void SetSiblingIndex(int index);               // clamped to the sibling range
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    const std::vector<Object*>& Children() const { return children_; }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class Engine;
    template <typename T> friend class Ref;
    explicit Object(std::string name) : name_(std::move(name)) {}
    void AttachComponent(Component* component);
    void MarkDestroyed();

    std::string name_;
    bool active_ = true;
    bool keep_ = false;
    Object* parent_ = nullptr;
    std::vector<Object*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<LifeToken> token_ = std::make_shared<LifeToken>();
};

// ---- templates ----

template <typename T>
Ref<T>::Ref(T* target) : ptr_(target) {
    if (target) {
        if constexpr (std::is_base_of_v<Component, T>)
            token_ = static_cast<const Component*>(target)->token_;
        else
            token_ = static_cast<const Object*>(target)->token_;
    }
}

template <typename T, typename... Args>
T* Object::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::unique_ptr<T>(new T(std::forward<Args>(args)...));
    T* raw = owned.get();
    components_.push_back(std::move(owned));
    AttachComponent(raw);
    return raw;
}

template <typename T>
T* Object::GetComponent() const {
    for (const auto& c : components_)
        if (c->IsAlive())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <typename T>
T* Object::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Object* child : children_)
        if (child->IsAlive())
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <typename T>
void Object::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    for (const auto& c : components_)
        if (c->IsAlive())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (Object* child : children_)
        if (child->IsAlive()) child->GetComponentsInChildren<T>(out, includeInactive);
}

template <typename T>
T* Component::GetComponent() const { return object_->GetComponent<T>(); }

} // namespace engine
