// screens/stories/StoryScenes.h
#pragma once

#include "engine/core/SceneManager.h"

// Builds the scene "Start": on the first load also the objects that live for the whole run
// (the app object with its start cover, the click corrector, the audio manager, the toast
// bridge, the event system), then the group list.
void BuildStartScene(engine::Scene& scene);
// Builds the scene "Stories": the story list with its card and suggest overlay.
void BuildStoriesScene(engine::Scene& scene);
