// engine/render/Renderer.h
//
// Draws the canvases of the current engine, back to front, into a frame the size of the
// screen: 32-bit pixels composed by the engine's own loops (render/DrawList, render/PixelOps), so a window shows exactly what a
// headless engine draws. The window backend draws every frame and shows the result; a
// headless engine draws only when asked (SetDrawEveryFrame, DrawFrame, a screenshot).
//
// Drawing order: root canvases by sorting order, then creation order; inside a canvas each
// element before its children, children in child order. Inactive elements, disabled
// graphics and what a RectMask clips away are not drawn.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/Color.h"

namespace engine {

struct FramePixels {
    const uint32_t* pixels = nullptr;   // ARGB, rows top to bottom
    int width = 0, height = 0;
    int pitch = 0;                      // bytes per row
};

class Renderer {
public:
    static void SetDrawEveryFrame(bool on);
    static bool DrawsEveryFrame();
    // Lays out and draws the canvases now.
    static void DrawFrame();
    // Saves the frame drawn at the end of this frame (drawn for it if needed) as a PNG file,
    // through Files::Replace: the file is replaced whole, or keeps what it held. Then done,
    // when given, learns whether the picture was saved; a failure is logged.
    static void CaptureScreenshot(std::string path, std::function<void(bool saved)> done = {});
    // Saves the last drawn frame now; false, with an error line in the log, when it cannot.
    static bool SaveLastFrame(const std::string& path);

    static void SetClearColor(Color color);   // what shows where no canvas draws (default black)
    static Color32 ReadPixel(int x, int y);   // of the last frame, screen pixels, y up
    static FramePixels LastFrame();
    static long long FramesDrawn();
    // Whether the last frame drawn differs from the one drawn before it (the first always does).
    static bool LastFrameChanged();
};

} // namespace engine
