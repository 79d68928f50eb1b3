#include "support/SceneTest.h"

#include "screens/secondary/InfoScenes.h"
#include "screens/secondary/MenuScenes.h"
#include "screens/stories/StoryScenes.h"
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
    auto& scenes = engine::Engine::Current().Scenes();
    scenes.Register("Start", BuildStartScene);
    scenes.Register("Stories", BuildStoriesScene);
    scenes.Register("Menu", BuildMenuScene);
    scenes.Register("Language", BuildLanguageScene);
    scenes.Register("HowTo", BuildHowToScene);
    scenes.Register("About", BuildAboutScene);
    scenes.Register("Feedback", BuildFeedbackScene);
    scenes.Register("Apps", BuildAppsScene);
    for (const char* name : standIns_) scenes.Register(name, StandInScene);
}
