// tests/support/DummyWindowTest.h
#pragma once

#include <cstdlib>
#include <string>

#include "support/TestEngine.h"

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
