#include "screens/secondary/InterfaceAbout.h"

#include "android/KelvaneShare.h"
#include "android/KelvaneToolsPlugin.h"
#include "core/KelvaneApp.h"
#include "engine/platform/Input.h"
#include "screens/secondary/ExternalLink.h"
#include "texts/TextProvider.h"

// ---- one row ----

void AboutBlockController::InitializeBlock(const AboutBlock& block,
                                           std::function<void(const std::string&)> onShowDetailsCallback) {
    aboutBlock = block;
    onShowDetails = std::move(onShowDetailsCallback);
    if (engine::Label* label = text.Get()) label->text = aboutBlock.Text;
}

void AboutBlockController::OnClick() {
    if (!aboutBlock.DetailsText.empty()) {
        if (onShowDetails) onShowDetails(aboutBlock.DetailsText);
    } else if (!aboutBlock.Url.empty()) {
        ExternalLink::Open(aboutBlock.Url);
    }
}

// ---- the rows and the overlay ----

void AboutBlockManager::InitializeBlocks() {
    blocks.clear();
    auto app = KelvaneApp::Instance();
    if (!app) return;
    engine::Ref<AboutBlockManager> self(this);
    for (const AboutBlock& record : app->GetAppAboutBlocks()) {
        engine::Object* row = engine::Instantiate(templateAboutBlock, content.Get());
        if (!row) continue;
        if (auto* r = row->GetComponent<engine::RectTransform>()) r->scale = {1, 1};
        auto* controller = row->GetComponent<AboutBlockController>();
        if (!controller) continue;
        controller->InitializeBlock(record, [self](const std::string& details) {
            if (self) self->OnShowDetails(details);
        });
        blocks.emplace_back(controller);
    }
}

void AboutBlockManager::OnShowDetails(const std::string& detailsText) {
    if (detailsText == COPY_LOG) {
        // The debug lines go to a clipboard other apps can read: only while the product keeps them.
        auto app = KelvaneApp::Instance();
        if (!app || !app->IsDebugLogEnabled()) return;
        KelvaneToolsPlugin::CopyToClipboard(app->GetLogContents());
        if (auto toast = KelvaneToast::Instance()) toast->ShowToast(TextProvider::GetText("LogCopiedToClipboard"), true);
        return;
    }
    if (engine::Label* label = textDetails.Get()) label->text = detailsText;
    if (engine::ScrollRect* scroll = scrollRectDetails.Get()) scroll->SetVerticalNormalizedPosition(1);
    if (engine::Object* overlay = detailsOverlay.Get()) overlay->SetActive(true);
}

bool AboutBlockManager::IsShowingDetailsOverlay() const {
    const engine::Object* overlay = detailsOverlay.Get();
    return overlay && overlay->ActiveSelf();
}

void AboutBlockManager::CloseDetailsOverlay() {
    if (engine::Object* overlay = detailsOverlay.Get()) overlay->SetActive(false);
}

// ---- the screen ----

void InterfaceAbout::Start() {
    if (engine::RectTransform* r = viewport.Get()) {
        r->anchorMin = {0, 0};
        r->anchorMax = {1, 1};
        r->pivot = {0, 1};
    }
    if (AboutBlockManager* manager = aboutBlockManager.Get()) manager->InitializeBlocks();
    if (auto app = KelvaneApp::Instance()) app->OnSceneStarted(this);
}

void InterfaceAbout::Update() {
    InterfaceScene::Update();
    if (!engine::Input::GetKeyUp(engine::Key::Back)) return;
    AboutBlockManager* manager = aboutBlockManager.Get();
    if (manager && manager->IsShowingDetailsOverlay())
        manager->CloseDetailsOverlay();
    else
        OnClickBack();
}

void InterfaceAbout::OnClickBack() {
    auto app = KelvaneApp::Instance();
    const std::string scene = app ? app->GetSceneToReturnFromAbout() : std::string();
    KelvaneApp::LoadAppScene(scene.empty() ? std::string(KelvaneApp::START_SCENE_NAME) : scene);
}
