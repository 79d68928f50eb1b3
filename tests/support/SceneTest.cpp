#include "support/SceneTest.h"

#include "screens/AppScenes.h"
#include "support/TestProduct.h"

void SceneTest::SetUp() {
    EngineTest::SetUp();
    RegisterScenes();
}

void SceneTest::Restart() {
    EngineTest::Restart();
    RegisterScenes();
}

void SceneTest::StandInScene(engine::Scene&) { engine::Object::Create("Screen")->AddComponent<TestScreen>(); }

void SceneTest::RegisterScenes() {
    ::RegisterScenes();
    for (const char* name : standIns_) engine::Engine::Current().Scenes().Register(name, StandInScene);
}
