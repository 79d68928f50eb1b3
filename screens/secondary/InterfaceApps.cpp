#include "screens/secondary/InterfaceApps.h"

#include <any>

#include "core/KelvaneApp.h"
#include "engine/platform/Input.h"
#include "screens/secondary/ExternalLink.h"

// ---- rows ----

void SlotAppController::InitializeSlotApp(std::shared_ptr<AppInfo> info) {
    appInfo = std::move(info);
    if (!appInfo) return;
    if (engine::Image* icon = imageIcon.Get()) icon->sprite = appInfo->Image;
    if (engine::Label* name = textName.Get()) name->text = appInfo->Name;
    if (engine::Label* description = textDescription.Get()) description->text = appInfo->Description;
    if (engine::Button* b = button.Get()) {
        engine::Ref<SlotAppController> self(this);
        b->onClick.AddListener([self] {
            if (self) self->OnClick();
        });
    }
}

void SlotAppController::OnClick() {
    if (appInfo && appInfo->IsInAndroid()) ExternalLink::Open(appInfo->AndroidUrl);
}

void SlotTextController::InitializeSlotText(const std::string& value) {
    if (engine::Label* label = text.Get()) label->text = value;
}

// ---- the screen ----

void InterfaceApps::Start() {
    if (engine::RectTransform* r = listViewport.Get()) r->Stretch(0, 0, 0, 0);
    rows.clear();
    if (auto app = KelvaneApp::Instance()) {
        for (const std::any& entry : app->GetAppList()) {
            if (const auto* heading = std::any_cast<std::string>(&entry)) {
                if (engine::Object* row = AddRow(templateSlotText))
                    if (auto* slot = row->GetComponent<SlotTextController>()) slot->InitializeSlotText(*heading);
            } else if (const auto* id = std::any_cast<AppInfo::AppId>(&entry)) {
                // A value outside the identifiers has no record, and no row.
                std::shared_ptr<AppInfo> info = AppInfo::Create(*id, this);
                if (!info) continue;
                if (engine::Object* row = AddRow(templateSlotApp))
                    if (auto* slot = row->GetComponent<SlotAppController>()) slot->InitializeSlotApp(std::move(info));
            }
        }
        app->OnSceneStarted(this);
    }
}

void InterfaceApps::Update() {
    InterfaceScene::Update();
    if (engine::Input::GetKeyUp(engine::Key::Back)) ClickBack();
}

engine::Object* InterfaceApps::AddRow(const engine::Template& tmpl) {
    engine::Object* row = engine::Instantiate(tmpl, content.Get());
    if (!row) return nullptr;
    if (auto* r = row->GetComponent<engine::RectTransform>()) r->scale = {1, 1};
    rows.emplace_back(row);
    return row;
}

void InterfaceApps::ClickBack() {
    auto app = KelvaneApp::Instance();
    const std::string scene = app ? app->SceneToReturnFromApps() : std::string();
    KelvaneApp::LoadAppScene(scene.empty() ? std::string(KelvaneApp::START_SCENE_NAME) : scene);
}

std::shared_ptr<engine::Sprite> InterfaceApps::AppIcon(AppInfo::AppId id) const {
    switch (id) {
    case AppInfo::AppId::Sablewind: return iconSablewind;
    case AppInfo::AppId::Nocterra: return iconNocterra;
    case AppInfo::AppId::Marlpit: return iconMarlpit;
    case AppInfo::AppId::Gorseway: return iconGorseway;
    case AppInfo::AppId::Kestrelon: return iconKestrelon;
    case AppInfo::AppId::Wrenfold: return iconWrenfold;
    case AppInfo::AppId::Oxbowline: return iconOxbowline;
    case AppInfo::AppId::Quillmark: return iconQuillmark;
    case AppInfo::AppId::Rookery: return iconRookery;
    case AppInfo::AppId::Velloria: return iconVelloria;
    }
    return nullptr;
}
