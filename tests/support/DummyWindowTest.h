// tests/support/DummyWindowTest.h
#pragma once

#include <SDL2/SDL.h>

#include <cstdlib>
#include <string>

#include "support/TestEngine.h"

// A wheel turn of `notches` (a fraction `precise` where the device gives one) with the pointer
// at window pixel (x, y), as SDL delivers it.
inline SDL_Event SdlWheel(int x, int y, int notches, float precise) {
    SDL_Event ev{};
    ev.type = SDL_MOUSEWHEEL;
    ev.wheel.y = notches;
    ev.wheel.preciseY = precise;
    ev.wheel.mouseX = x;
    ev.wheel.mouseY = y;
    ev.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    return ev;
}

// A test that runs the real window on SDL's dummy driver: a window in memory that opens at
// once and loads no GL library (which would open slowly and leave leaks behind), whose loop
// steps, draws, presents and sleeps as it would on a display. The driver setting is put back
// afterwards.
class DummyWindowTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (const char* was = std::getenv("SDL_VIDEODRIVER")) before_ = was;
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    }
    void TearDown() override {
        if (before_.empty()) unsetenv("SDL_VIDEODRIVER");
        else setenv("SDL_VIDEODRIVER", before_.c_str(), 1);
        EngineTest::TearDown();
    }

private:
    std::string before_;
};
