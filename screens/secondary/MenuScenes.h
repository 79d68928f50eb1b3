// screens/secondary/MenuScenes.h
#pragma once

#include "engine/core/SceneManager.h"

// Builds the scene "Menu": the filter and sound switches and the buttons that lead back, to the
// language screen, the how-to guide, the about screen and the other-apps screen.
void BuildMenuScene(engine::Scene& scene);
// Builds the scene "Language": the list of offered languages, each with its story count.
void BuildLanguageScene(engine::Scene& scene);
