#include "core/InterfaceScene.h"

#include <algorithm>

#include "core/KelvaneApp.h"
#include "core/KelvaneColorTools.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/platform/Input.h"

void InterfaceScene::Update() {
    if (!engine::Input::GetKeyUp(engine::Key::Back)) return;
    if (IsPopUpVisible()) {
        CancelCurrentPopUp();
        return;
    }
    OnSceneBack();
}

void InterfaceScene::CancelCurrentPopUp() {
    // Pop-ups destroyed by other means no longer count.
    while (!popUps.empty() && !popUps.back()) popUps.pop_back();
    if (popUps.empty()) return;
    PopUpController* top = popUps.back().Get();
    if (!top->IsCancelablePopUp()) return;
    top->OnBeforePopUpClosed(false);
    top->ClosePopUp();
}

engine::Canvas* InterfaceScene::GetMainCanvas() const {
    if (mainCanvas) return mainCanvas.Get();
    return engine::FindFirst<engine::Canvas>(true);
}

void InterfaceScene::RegisterPopUp(PopUpController* popUp) { popUps.emplace_back(popUp); }

void InterfaceScene::OnPopUpClosed(PopUpController* popUp) {
    for (auto it = popUps.rbegin(); it != popUps.rend(); ++it)
        if (it->Get() == popUp) {
            popUps.erase(std::next(it).base());
            return;
        }
}

engine::Canvas* InterfaceScene::PrepareSceneForVideoSimulation() {
    engine::Canvas* canvas = GetMainCanvas();
    if (!canvas) return nullptr;
    auto* image = canvas->GetComponent<engine::Image>();
    if (!image) image = canvas->GetObject().AddComponent<engine::Image>();
    auto app = KelvaneApp::Instance();
    if (!app || !app->imageVideoBackground) engine::Log::Error("imageVideoBackground is not set in KelvaneApp");
    image->sprite = app ? app->imageVideoBackground : nullptr;
    if (engine::Object* panel = canvas->GetObject().FindChild("SafeAreaPanel")) {
        if (auto* panelImage = panel->GetComponent<engine::Image>(); panelImage && app)
            panelImage->color = KelvaneColorTools::StringToColor(app->GetAppColor());
        if (auto* rect = panel->GetComponent<engine::RectTransform>()) rect->sizeDelta = {VIDEO_RECTTRANSFORM_WIDTH, 0};
    }
    return canvas;
}

void PopUpController::ShowPopUp() {
    auto* screen = engine::FindFirst<InterfaceScene>();
    interfaceScene = engine::Ref<InterfaceScene>(screen);
    if (screen) screen->RegisterPopUp(this);
    GetObject().SetActive(true);
}

void PopUpController::ClosePopUp() {
    GetObject().SetActive(false);
    // Off the stack before the object goes, so the stack never holds a destroyed pop-up.
    if (InterfaceScene* screen = interfaceScene.Get()) screen->OnPopUpClosed(this);
    if (destroyWhenClosed) engine::Object::Destroy(&GetObject());
}

void PopUpController::OnPopUpOk() {
    OnBeforePopUpClosed(true);
    ClosePopUp();
}

void PopUpController::OnPopUpCancel() {
    OnBeforePopUpClosed(false);
    ClosePopUp();
}
