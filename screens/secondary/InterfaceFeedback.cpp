#include "screens/secondary/InterfaceFeedback.h"

#include "core/KelvaneApp.h"
#include "core/KelvaneTools.h"
#include "engine/platform/Input.h"
#include "texts/TextProvider.h"

void InterfaceFeedback::Start() {
    Initialize();
    if (auto app = KelvaneApp::Instance()) app->OnSceneStarted(this);
}

void InterfaceFeedback::Update() {
    InterfaceScene::Update();
    if (engine::Input::GetKeyUp(engine::Key::Back)) OnClickBack();
}

void InterfaceFeedback::Initialize() {
    auto app = KelvaneApp::Instance();
    if (engine::Image* image = imageFeedback.Get(); image && app) image->sprite = app->imageFeedback;
}

void InterfaceFeedback::OnClickBack() {
    if (auto app = KelvaneApp::Instance()) app->OnFeedbackClickBack();
}

void InterfaceFeedback::RemoveFeedbackHeart() {
    if (auto app = KelvaneApp::Instance()) app->SetShowAskFeedback(false);
    OnClickBack();
}

void InterfaceFeedback::OnRate() {
    RemoveFeedbackHeart();
    KelvaneTools::RequestRate();
}

void InterfaceFeedback::OnContact() {
    RemoveFeedbackHeart();
    KelvaneTools::RequestSendEmail(TextProvider::GetText("AppEmail"), TextProvider::GetText("AppFeedbackSubject"), "");
}
