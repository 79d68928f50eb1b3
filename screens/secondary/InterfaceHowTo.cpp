#include "screens/secondary/InterfaceHowTo.h"

#include "engine/platform/Input.h"
#include "product/NocterraApp.h"

void InterfaceHowTo::Start() {
    InterfaceScene::Start();
    NocterraApp* app = NocterraApp::Instance();
    if (app && app->ShowHowTo())
        OnFirstTimeHelp();
    else
        OnHowTo();
    if (auto kelvane = KelvaneApp::Instance()) kelvane->OnSceneStarted(this);
}

void InterfaceHowTo::Update() {
    InterfaceScene::Update();
    if (engine::Input::GetKeyUp(engine::Key::Back)) OnBack();
}

void InterfaceHowTo::OnFirstTimeHelp() {
    if (HelpController* help = helpController.Get()) {
        help->AllowBack = false;
        help->ShowHowTo(true);
    }
}

void InterfaceHowTo::OnHowTo() {
    if (HelpController* help = helpController.Get()) {
        help->AllowBack = true;
        help->ShowHowTo(true);
    }
}

void InterfaceHowTo::OnBack() {
    if (HelpController* help = helpController.Get()) help->OnGenericBack();
}
