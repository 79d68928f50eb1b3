#include "screens/secondary/InterfaceMenu.h"

#include "engine/platform/Input.h"
#include "product/NocterraApp.h"
#include "product/Tools.h"
#include "stories/StoryFilter.h"

namespace {
void ShowOn(const engine::Ref<engine::Toggle>& toggle, bool on) {
    if (auto* t = toggle.Get()) t->SetIsOnWithoutNotify(on);
}
bool IsOn(const engine::Ref<engine::Toggle>& toggle) {
    const auto* t = toggle.Get();
    return t && t->IsOn();
}
} // namespace

// ---- the switches ----

void OverlayMenuController::Start() {
    NocterraApp* app = NocterraApp::Instance();
    if (StoryFilter* filter = app ? app->Filter() : nullptr) {
        ShowOn(toggleEasy, filter->Easy());
        ShowOn(toggleMedium, filter->Medium());
        ShowOn(toggleHard, filter->Hard());
        ShowOn(toggleSolved, filter->Solved());
        ShowOn(toggleUnsolved, filter->Unsolved());
        ShowOn(toggleChild, filter->Child());
    }
    UpdateSoundIcon();
}

void OverlayMenuController::UpdateSoundIcon() {
    auto app = KelvaneApp::Instance();
    const bool on = app && app->SoundEnabled();
    if (auto* o = soundOn.Get()) o->SetActive(on);
    if (auto* o = soundOff.Get()) o->SetActive(!on);
}

void OverlayMenuController::OnToggleSound() {
    if (auto app = KelvaneApp::Instance()) app->SetSoundEnabled(!app->SoundEnabled());
    UpdateSoundIcon();
}

void OverlayMenuController::ApplyChanges() {
    NocterraApp* app = NocterraApp::Instance();
    StoryFilter* filter = app ? app->Filter() : nullptr;
    if (!filter) return;
    filter->SetEasy(IsOn(toggleEasy));
    filter->SetMedium(IsOn(toggleMedium));
    filter->SetHard(IsOn(toggleHard));
    filter->SetSolved(IsOn(toggleSolved));
    filter->SetUnsolved(IsOn(toggleUnsolved));
    filter->SetChild(IsOn(toggleChild));
}

// ---- the screen ----

void InterfaceMenu::Awake() { InterfaceScene::Awake(); }

void InterfaceMenu::Start() {
    InterfaceScene::Start();
    if (auto app = KelvaneApp::Instance()) app->OnSceneStarted(this);
}

void InterfaceMenu::Update() {
    InterfaceScene::Update();
    if (engine::Input::GetKeyUp(engine::Key::Back)) OnClickBack();
}

void InterfaceMenu::OnClickBack() {
    NocterraApp* app = NocterraApp::Instance();
    const std::string scene = app ? app->SceneToReturnFromMenu() : std::string();
    LoadScene(scene.empty() ? std::string(Scenes::START) : scene);
}

void InterfaceMenu::OnClickHowTo() {
    if (NocterraApp* app = NocterraApp::Instance()) app->SetSceneToReturnFromHowTo(Scenes::MENU);
    LoadScene(Scenes::HOWTO);
}

void InterfaceMenu::OnClickAbout() { LoadScene(Scenes::ABOUT); }

void InterfaceMenu::OnClickApps() {
    if (auto* overlay = overlayMenuController.Get()) overlay->ApplyChanges();
    if (auto app = KelvaneApp::Instance()) app->LoadKnowOurAppsScene(Scenes::MENU);
}

void InterfaceMenu::OnClickLanguage() { LoadScene(Scenes::LANGUAGE); }

void InterfaceMenu::LoadScene(const std::string& scene) {
    if (auto* overlay = overlayMenuController.Get()) overlay->ApplyChanges();
    KelvaneApp::LoadAppScene(scene);
}
