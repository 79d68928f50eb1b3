// tests/support/SceneTest.h
//
// The app's real scenes on a fresh headless engine, registered again after every restart;
// a test names the scenes it stands in for with an empty screen.
#pragma once

#include <initializer_list>

#include "support/TestEngine.h"

class SceneTest : public EngineTest {
protected:
    // The scenes that get an empty screen instead of their own (set before SetUp runs).
    explicit SceneTest(std::initializer_list<const char*> standIns = {}) : standIns_(standIns) {}
    void SetUp() override;
    void Restart() override;
    void RegisterScenes();
    static void StandInScene(engine::Scene&);

private:
    std::vector<const char*> standIns_;
};
