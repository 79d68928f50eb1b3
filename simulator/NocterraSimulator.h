// simulator/NocterraSimulator.h
//
// The app's simulator: the screenshot tour. In the run's language it passes through the
// menu and the language screen, then shows the group list, a story card, its solution and a
// story list with caption bands over them, the how-to guide and further story cards, saving
// numbered screenshots. It drives the screens only through their own handlers. Video and
// custom runs keep the framework's one-frame task and capture nothing.
#pragma once

#include "simulator/KelvaneSimulator.h"

class InterfaceStart;
class InterfaceStories;

class NocterraSimulator : public KelvaneSimulator {
public:
    // The framework's reset, then every story of the current repository unmarked in memory (the
    // stored marks stay); for a screenshot run also every story shown, no how-to guide, no
    // feedback entry and no sound, all stored.
    void ResetSimulator() override;

protected:
    void Awake() override { KelvaneSimulator::Awake(); }
    void Start() override { KelvaneSimulator::Start(); }
    void Update() override { KelvaneSimulator::Update(); }
    engine::Task DoScreenshotsSimulation() override;

private:
    // seconds times the current time scale, in game time.
    static engine::Task WaitSeconds(float seconds);
    // The current screen when it is of the kind, else none and an error line for the step.
    template <typename Screen>
    Screen* CurrentScreenOfKind(int step, const char* kind) const;
};

// The caption band of the group list and of the story list: index 0 to 2 selects band 1 to 3.
// Showing sets the labels to the texts "TextBand<n>title" and "TextBand<n>desc" and shows the
// band; hiding hides it and leaves the texts as they are.
void ShowTextBand(InterfaceStart& screen, bool show, int index);
void ShowTextBand(InterfaceStories& screen, bool show, int index);
