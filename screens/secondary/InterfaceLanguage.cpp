#include "screens/secondary/InterfaceLanguage.h"

#include "engine/platform/Input.h"
#include "product/NocterraApp.h"
#include "product/Tools.h"
#include "stories/StoryRepository.h"
#include "texts/AppTextProvider.h"
#include "texts/KelvaneLanguageTools.h"
#include "texts/TextProvider.h"

// ---- one entry ----

void LanguageToggleController::Initialize(engine::Object* transformParent, engine::ToggleGroup* toggleGroup,
                                          KelvaneLanguage entryLanguage, const std::string& languageLabel,
                                          std::function<void()> onChangeLanguage) {
    GetObject().SetParent(transformParent);
    if (auto* rect = GetComponent<engine::RectTransform>()) rect->scale = {1, 1};
    language = entryLanguage;
    auto app = KelvaneApp::Instance();
    if (auto* t = toggle.Get()) {
        t->SetGroup(toggleGroup);
        t->SetIsOn(app && app->Language() == language);
    }
    if (auto* l = textLabel.Get()) l->text = languageLabel;
    onChangeLanguageCallback = std::move(onChangeLanguage);
    isEnabled = true;
}

void LanguageToggleController::OnValueChanged(bool newValue) {
    if (!isEnabled || !newValue) return;
    auto app = KelvaneApp::Instance();
    if (!app) return;
    app->SetLanguage(language);
    // Hidden labels too: one shown later must not keep the former language.
    const std::vector<TextProvider*> texts = engine::FindAll<TextProvider>(true);
    KelvaneLanguageTools::ReloadSceneTexts(texts);
    if (onChangeLanguageCallback) onChangeLanguageCallback();
}

void LanguageToggleController::OnClickLabel() {
    if (auto* t = toggle.Get()) t->SetIsOn(true);
}

// ---- the list ----

void LanguageGroupController::FillLanguageList(std::function<void()> onChangeLanguage) {
    // A copy: the list is the app's, and nothing here should depend on it staying put.
    const std::vector<KelvaneApp::LanguagePair> languages = KelvaneApp::GetAvailableLanguages();
    for (const auto& [code, language] : languages) {
        engine::Object* element = engine::Instantiate(templateLanguageToggle, &GetObject());
        if (!element) continue;
        auto* entry = element->GetComponent<LanguageToggleController>();
        if (!entry) continue;
        const std::string label = GetLanguageLabel(language);
        entry->Initialize(&GetObject(), toggleGroup.Get(), language, label, onChangeLanguage);
        toggleControllers.emplace_back(entry);
    }
}

std::string LanguageGroupController::GetLanguageLabel(KelvaneLanguage language) {
    return TextProvider::GetLanguageName(language);
}

void LanguageGroupController::OnBeforeLoadScene() {
    for (auto& entry : toggleControllers)
        if (entry) entry->isEnabled = false;
}

std::string NocterraLanguageGroupController::GetLanguageLabel(KelvaneLanguage language) {
    std::string label = LanguageGroupController::GetLanguageLabel(language);
    auto app = KelvaneApp::Instance();
    NocterraApp* product = NocterraApp::Instance();
    if (!app || !product) return label;
    // The count and its words are those of the labelled language, so it is made current for
    // the count; the current language is restored (and stored) before returning.
    const KelvaneLanguage current = app->Language();
    app->SetLanguage(language);
    product->InitializeRepository();
    const int count = product->Repository() ? product->Repository()->GetNumberOfStories() : 0;
    label += " (" + AppTextProvider::GetNumberOfStories(count) + ")";
    app->SetLanguage(current);
    product->InitializeRepository();
    return label;
}

// ---- the screen ----

void InterfaceLanguage::Awake() { InterfaceScene::Awake(); }

void InterfaceLanguage::Start() {
    InterfaceScene::Start();
    if (auto* list = languageGroupController.Get()) {
        engine::Ref<InterfaceLanguage> self(this);
        list->FillLanguageList([self] {
            if (self) self->OnChangeLanguage();
        });
    }
    if (auto app = KelvaneApp::Instance()) app->OnSceneStarted(this);
}

void InterfaceLanguage::Update() {
    InterfaceScene::Update();
    if (engine::Input::GetKeyUp(engine::Key::Back)) ClickBack();
}

void InterfaceLanguage::ClickBack() {
    if (auto* list = languageGroupController.Get()) list->OnBeforeLoadScene();
    KelvaneApp::LoadAppScene(Scenes::MENU);
}

void InterfaceLanguage::OnChangeLanguage() {
    NocterraApp* app = NocterraApp::Instance();
    if (!app) return;
    app->InitializeRepository();
    app->SetStoryGroupListScrollLevel(1.f);
    app->SetSceneToReturnFromMenu(Scenes::START);
}
