// screens/secondary/InterfaceHowTo.h
//
// The how-to guide, scene "HowTo". Its mode is fixed at its start: first-time while the
// guide is due (NocterraApp::ShowHowTo), else on request.
#pragma once

#include "core/InterfaceScene.h"
#include "screens/secondary/HelpController.h"

class InterfaceHowTo : public InterfaceScene {
public:
    engine::Ref<HelpController> helpController;

    // First-time mode: no way back from page 1, the back buttons hidden.
    void OnFirstTimeHelp();
    // On request: page 1's back leaves the guide.
    void OnHowTo();
    // The back step of the guide, for a back control of the scene.
    void OnBack();

protected:
    void Start() override;
    void Update() override;
};
