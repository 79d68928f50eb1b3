// screens/secondary/InfoScenes.h
#pragma once

#include "engine/core/SceneManager.h"

// Builds the scene "HowTo": the four pages of the how-to guide with their buttons.
void BuildHowToScene(engine::Scene& scene);
// Builds the scene "About": the list of about rows and the details overlay.
void BuildAboutScene(engine::Scene& scene);
// Builds the scene "Feedback": the feedback picture, the rate and the write buttons.
void BuildFeedbackScene(engine::Scene& scene);
// Builds the scene "Apps": the list of the maker's other apps.
void BuildAppsScene(engine::Scene& scene);
