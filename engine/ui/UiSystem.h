// engine/ui/UiSystem.h
//
// The engine side of the UI module: its frame hooks (pointer routing in the input phase, the
// layout pass in the render phase, before drawing) and the canvas order shared by drawing
// and hit tests. Used by the UI components and the renderer, not by game code.
#pragma once

#include <vector>

namespace engine {

class Canvas;

namespace ui {

// Installs the UI's frame hooks on the current engine, once.
void EnsureSystem();
// Lays the canvases out unless nothing the layout pass reads has changed since the last pass
// (the frame's hooks: before input is routed and before drawing).
void LayoutIfChanged();
// Layout passes run so far by the current engine.
long long LayoutPasses();
// Active root canvases, back to front: by sorting order, then creation order.
std::vector<Canvas*> RootCanvases();

} // namespace ui
} // namespace engine
