// What the bare processes show: one canvas with one label, the least that opens a font and
// draws text (bench/bare/BareFrame.cpp headless, bench/bare/BareWindow.cpp in a window).
#pragma once

#include "engine/core/Engine.h"
#include "engine/ui/UiBasics.h"

inline void BuildBareScene() {
    engine::Object* root = engine::Object::Create("Canvas");
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::Canvas>();
    engine::Object* text = engine::Object::Create("Label", root);
    text->AddComponent<engine::RectTransform>()->sizeDelta = {800, 200};
    text->AddComponent<engine::Label>()->text = "Nocterra";
}
