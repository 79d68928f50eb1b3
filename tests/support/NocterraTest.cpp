#include "support/NocterraTest.h"

void NocterraTest::SetUp() {
    EngineTest::SetUp();
    RegisterScenes();
}

void NocterraTest::Restart() {
    EngineTest::Restart();
    RegisterScenes();
}

void NocterraTest::RegisterScenes() {
    auto& scenes = engine::Engine::Current().Scenes();
    scenes.Register("Start", [](engine::Scene&) {
        engine::Object::Create("App")->AddComponent<NocterraApp>();
        engine::Object::Create("ClickCorrector")->AddComponent<ClickCorrector>();
        engine::Object::Create("EventSystem")->AddComponent<engine::EventSystem>();
        engine::Object::Create("Screen")->AddComponent<TestScreen>();
    });
    for (const char* name : {"Stories", "Menu"})
        scenes.Register(name, [](engine::Scene&) { engine::Object::Create("Screen")->AddComponent<TestScreen>(); });
}

NocterraApp& NocterraTest::Boot() {
    engine::Engine::Current().Scenes().Load("Start");
    Step(2);
    return *NocterraApp::Instance();
}
