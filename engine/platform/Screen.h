// engine/platform/Screen.h
#pragma once

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

// The device screen in pixels. The safe area has its origin at the bottom left. Headless
// engines start with the configured size and a safe area covering the whole screen; tests
// change them with the setters, the window backend from the window.
class Screen {
public:
    static int Width();
    static int Height();
    static float Dpi();                 // 0 when the device reports none
    static Rect SafeArea();

    static void SetSize(int width, int height);   // the safe area follows unless set apart
    static void SetDpi(float dpi);
    static void SetSafeArea(Rect area);
};

} // namespace engine
