// tests/support/TestEngine.h
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"

// A fresh folder under the system's temporary folder, removed with its contents.
struct TempDir {
    TempDir();
    ~TempDir();
    std::filesystem::path path;
};

// Each test gets a new headless engine with a data folder of its own.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    engine::EngineConfig Config() const;
    // Restarts the engine on the same data folder, as a new run of the app would.
    virtual void Restart();
    void Step(int frames = 1) { engine::Engine::Current().RunFrames(frames); }

    TempDir dir;
    int run = 0;   // each SetUp gets a data folder of its own
    std::shared_ptr<engine::Backend> backend;   // the next engine's (Restart): none, headless
};
