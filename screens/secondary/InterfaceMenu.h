// screens/secondary/InterfaceMenu.h
//
// The menu, scene "Menu": six switches of the story filter, the sound switch, and the ways
// on (back, language, how-to guide, about, other apps). The filter switches take effect only
// when the menu is left, and every exit copies them into the app's filter; the sound switch
// is stored at the tap.
#pragma once

#include <string>

#include "core/InterfaceScene.h"
#include "engine/ui/UiBasics.h"

// The switches of the menu: they show the filter and the sound setting at the start.
class OverlayMenuController : public engine::Component {
public:
    engine::Ref<engine::Toggle> toggleEasy;
    engine::Ref<engine::Toggle> toggleMedium;
    engine::Ref<engine::Toggle> toggleHard;
    engine::Ref<engine::Toggle> toggleSolved;
    engine::Ref<engine::Toggle> toggleUnsolved;
    engine::Ref<engine::Toggle> toggleChild;
    engine::Ref<engine::Object> soundOn;
    engine::Ref<engine::Object> soundOff;

    // Shows soundOn while sound is enabled, soundOff otherwise.
    void UpdateSoundIcon();
    // Flips the sound setting (stored at once); nothing that already plays is stopped.
    void OnToggleSound();
    // Copies the six switches into the filter, easy to child; each flag is stored at once.
    void ApplyChanges();

protected:
    void Start() override;
};

class InterfaceMenu : public InterfaceScene {
public:
    engine::Ref<OverlayMenuController> overlayMenuController;

    // Back to the scene that opened the menu ("Start" when none is recorded).
    void OnClickBack();
    void OnClickHowTo();
    void OnClickAbout();
    void OnClickApps();
    void OnClickLanguage();
    // Copies the filter switches, then loads the scene.
    void LoadScene(const std::string& scene);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
};
