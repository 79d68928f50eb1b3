// core/InterfaceScene.h
//
// The base of every screen: one per screen scene. On a release of the back key it cancels the
// top pop-up when one is shown (and lets it refuse), else it calls the back hook.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/UiBasics.h"

class PopUpController;

class InterfaceScene : public engine::Component {
public:
    static constexpr float VIDEO_RECTTRANSFORM_WIDTH = -700.0f;

    engine::Ref<engine::Canvas> mainCanvas;

    virtual bool IsInterfaceStart() { return false; }
    virtual void OnSceneResolutionChanged() {}
    virtual void OnSceneBack() {}
    virtual engine::Canvas* PrepareSceneForVideoSimulation();

    bool IsPopUpVisible() const { return !popUps.empty(); }
    void CancelCurrentPopUp();
    // mainCanvas when set, else the first canvas among the loaded objects, else none.
    engine::Canvas* GetMainCanvas() const;
    void RegisterPopUp(PopUpController* popUp);
    // Takes the closing pop-up off the stack. Pop-ups close in the reverse order of their
    // showing; one that closes out of order is taken out where it stands.
    void OnPopUpClosed(PopUpController* popUp);
    const std::vector<engine::Ref<PopUpController>>& PopUps() const { return popUps; }

protected:
    void Update() override;

private:
    std::vector<engine::Ref<PopUpController>> popUps;   // top is the back
};

class PopUpController : public engine::Component {
public:
    engine::Ref<InterfaceScene> interfaceScene;   // the screen it was shown on
    bool destroyWhenClosed = true;

    virtual bool IsCancelablePopUp() { return true; }
    virtual void OnBeforePopUpClosed(bool ok) { (void)ok; }

    void ShowPopUp();
    void ClosePopUp();
    void OnPopUpOk();
    void OnPopUpCancel();
};
