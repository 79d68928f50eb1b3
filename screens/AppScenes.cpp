#include "screens/AppScenes.h"

#include "engine/core/Engine.h"
#include "screens/secondary/InfoScenes.h"
#include "screens/secondary/MenuScenes.h"
#include "screens/stories/StoryScenes.h"

void RegisterScenes() {
    auto& scenes = engine::Engine::Current().Scenes();
    scenes.Register("Start", BuildStartScene);
    scenes.Register("Stories", BuildStoriesScene);
    scenes.Register("Menu", BuildMenuScene);
    scenes.Register("Language", BuildLanguageScene);
    scenes.Register("HowTo", BuildHowToScene);
    scenes.Register("About", BuildAboutScene);
    scenes.Register("Feedback", BuildFeedbackScene);
    scenes.Register("Apps", BuildAppsScene);
}
