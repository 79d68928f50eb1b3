// tests/engine/ui/UiTree.h
//
// Small builders for UI trees in engine tests.
#pragma once

#include "engine/core/Engine.h"
#include "engine/ui/UiBasics.h"

namespace uitest {

inline engine::Object* Element(engine::Object* parent, const char* name, engine::Vector2 size, engine::Vector2 position = {}) {
    engine::Object* o = engine::Object::Create(name, parent);
    auto* rt = o->AddComponent<engine::RectTransform>();
    rt->sizeDelta = size;
    rt->anchoredPosition = position;
    return o;
}

inline engine::Image* ImageElement(engine::Object* parent, const char* name, engine::Vector2 size, engine::Vector2 position = {},
                                   engine::Color color = engine::Color::White()) {
    auto* image = Element(parent, name, size, position)->AddComponent<engine::Image>();
    image->color = color;
    return image;
}

inline engine::RectTransform* RectOf(engine::Object* o) { return o->GetComponent<engine::RectTransform>(); }
inline engine::RectTransform* RectOf(engine::Component* c) { return c->GetObject().GetComponent<engine::RectTransform>(); }

// A root canvas at a reference resolution and an event system beside it.
struct Tree {
    explicit Tree(engine::Vector2 reference = {1080, 1920}) {
        root = engine::Object::Create("Canvas");
        root->AddComponent<engine::RectTransform>();
        canvas = root->AddComponent<engine::Canvas>();
        canvas->referenceResolution = reference;
        events = engine::Object::Create("EventSystem")->AddComponent<engine::EventSystem>();
    }
    engine::Object* root = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::EventSystem* events = nullptr;
};

} // namespace uitest
