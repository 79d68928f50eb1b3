#include "screens/secondary/HelpController.h"

#include "product/NocterraApp.h"
#include "product/Tools.h"
#include "stories/Story.h"

namespace {
void Show(const engine::Ref<engine::Object>& page, bool show) {
    if (engine::Object* o = page.Get()) o->SetActive(show);
}
bool Shown(const engine::Ref<engine::Object>& page) {
    const engine::Object* o = page.Get();
    return o && o->ActiveSelf();
}
void Colour(const engine::Ref<engine::Image>& image, Story::Difficulty difficulty) {
    if (engine::Image* i = image.Get()) i->color = Story::GetDifficultyColor(difficulty);
}
} // namespace

void HelpController::ShowHowTo(bool show) {
    if (show) {
        for (const auto& button : backButtons) Show(button, AllowBack);
        Colour(imageHelpEasy, Story::Difficulty::Easy);
        Colour(imageHelpMedium, Story::Difficulty::Medium);
        Colour(imageHelpHard, Story::Difficulty::Hard);
    } else {
        Show(overlayHelp1, false);
    }
    Show(overlayHelp2, false);
    Show(overlayHelp3, false);
    Show(overlayHelp4, false);
}

void HelpController::OnClickNext1() {
    Show(overlayHelp2, true);
    Show(overlayHelp1, false);
}

void HelpController::OnClickNext2() {
    Show(overlayHelp3, true);
    Show(overlayHelp2, false);
}

void HelpController::OnClickNext3() {
    Show(overlayHelp3, false);
    Show(overlayHelp4, true);
}

void HelpController::OnClickNext4() { OnFinish(); }

void HelpController::OnClickBack1() {
    if (AllowBack) OnFinish();
}

void HelpController::OnClickBack2() {
    Show(overlayHelp1, true);
    Show(overlayHelp2, false);
}

void HelpController::OnClickBack3() {
    Show(overlayHelp2, true);
    Show(overlayHelp3, false);
}

void HelpController::OnClickBack4() {
    Show(overlayHelp3, true);
    Show(overlayHelp4, false);
}

void HelpController::OnGenericBack() {
    if (Shown(overlayHelp4))
        OnClickBack4();
    else if (Shown(overlayHelp3))
        OnClickBack3();
    else if (Shown(overlayHelp2))
        OnClickBack2();
    else if (Shown(overlayHelp1) && AllowBack)
        OnFinish();
}

void HelpController::OnFinish() {
    NocterraApp* app = NocterraApp::Instance();
    if (!app) return;
    app->SetShowHowTo(false);
    const std::string& scene = app->SceneToReturnFromHowTo();
    KelvaneApp::LoadAppScene(scene.empty() ? Scenes::START : scene);
}
