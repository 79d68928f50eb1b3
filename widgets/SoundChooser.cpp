#include "widgets/SoundChooser.h"

#include <algorithm>

#include "audio/KelvaneAudioManager.h"
#include "core/KelvaneApp.h"
#include "core/KelvaneTools.h"
#include "kit/SceneKit.h"
#include "texts/TextProvider.h"

// ---- a row ----

void SoundChooserToggleController::Initialize(engine::Object* transformParent, engine::ToggleGroup* toggleGroup, const std::string& text,
                                              bool isOn, std::shared_ptr<AudioElement> soundElement, SoundCallback onSoundSelected,
                                              SoundCallback onExternalSoundDeleted) {
    GetObject().SetParent(transformParent);
    if (auto* r = GetObject().GetComponent<engine::RectTransform>()) r->scale = {1, 1};
    engine::Toggle* toggle = toggleSound.Get();
    if (toggle) {
        toggle->SetGroup(toggleGroup);
        toggle->SetIsOn(isOn);   // the row is not enabled yet: this reports nothing
    }
    if (auto* label = textLabel.Get()) label->text = text;
    ResultSound = std::move(soundElement);
    onSoundSelectedCallback = std::move(onSoundSelected);
    onExternalSoundDeletedCallback = std::move(onExternalSoundDeleted);
    isEnabled = true;
    const bool available = ResultSound && ResultSound->IsAvailable();
    if (auto* lock = lockObject.Get()) lock->SetActive(!available);
    if (toggle) toggle->GetObject().SetActive(available);
    if (auto* trash = trashBinObject.Get()) trash->SetActive(ResultSound && ResultSound->IsLoadTypeDynamicExternal());
}

void SoundChooserToggleController::InitializeHidden(engine::Object* transformParent, engine::ToggleGroup* toggleGroup) {
    GetObject().SetParent(transformParent);
    if (auto* r = GetObject().GetComponent<engine::RectTransform>()) r->scale = {0, 0};
    if (auto* toggle = toggleSound.Get()) {
        toggle->SetGroup(toggleGroup);
        toggle->SetIsOn(true);
    }
    if (auto* label = textLabel.Get()) label->text.clear();
    if (auto* lock = lockObject.Get()) lock->SetActive(false);
    if (auto* trash = trashBinObject.Get()) trash->SetActive(false);
}

void SoundChooserToggleController::OnValueChanged(bool newValue) {
    if (isEnabled && newValue) Report(onSoundSelectedCallback);
}

void SoundChooserToggleController::OnClickLabel() {
    engine::Toggle* toggle = toggleSound.Get();
    if (toggle && !toggle->IsOn())
        toggle->SetIsOn(true);   // reports through OnValueChanged
    else
        Report(onSoundSelectedCallback);
}

void SoundChooserToggleController::OnClickLock() {
    if (isEnabled) Report(onSoundSelectedCallback);
}

void SoundChooserToggleController::OnClickDelete() { Report(onExternalSoundDeletedCallback); }

// ---- the chooser ----

namespace {
KelvaneAudioManager* Audio() { return KelvaneAudioManager::Instance().Get(); }
} // namespace

void OverlayChooseSoundController::InitializeSoundOverlay(
    TitleFont titleFont, const std::string& titleText, std::shared_ptr<AudioElement> sound,
    std::function<void(std::shared_ptr<AudioElement>)> onOk,
    std::function<void(std::shared_ptr<AudioElement>, std::shared_ptr<AudioElement>)> onDeleteExternalSound,
    engine::Object* overlayBackground) {
    auto app = KelvaneApp::Instance();
    int firstTab = -1;
    if (app && app->AllowExternalGallery())
        firstTab = sound && sound->IsLoadTypeDynamicExternal() ? TAB_INDEX_EXTERNAL : TAB_INDEX_DEFAULT;
    engine::Ref<OverlayChooseSoundController> self(this);
    if (auto* frame = overlayTabController.Get()) {
        frame->onOkCallback = [self] {
            if (self) self->OnOk();
        };
        frame->onCancelCallback = [self] {
            if (self) self->OnCancel();
        };
    }
    if (app) {
        wasSoundEnabled = app->SoundEnabled();
        app->SetSoundEnabled(true);   // so that the previews can be heard
    }
    selectedSound = sound;
    currentSound = std::move(sound);
    onOkCallback = std::move(onOk);
    onDeleteExternalSoundCallback = std::move(onDeleteExternalSound);
    if (auto* frame = overlayTabController.Get())
        frame->Initialize(
            [self](int tab) {
                if (self) self->FillTab(tab);
            },
            firstTab, titleFont, overlayBackground, titleText);
}

void OverlayChooseSoundController::FillTab(int tabIndex) {
    soundToggles.clear();
    if (hiddenToggle) {
        engine::Object::Destroy(hiddenToggle.Get());
        hiddenToggle.Reset();
    }
    engine::Object* container = toggleGroup ? &toggleGroup->GetObject() : soundGroup.Get();
    KelvaneTools::DeleteAllChildren(container, false);
    KelvaneAudioManager* audio = Audio();
    if (audio) audio->UnloadDynamicSounds(true, true);

    std::vector<std::shared_ptr<AudioElement>> sounds;
    if (audio) sounds = tabIndex == TAB_INDEX_EXTERNAL ? audio->GetSoundChooserExternalSounds() : audio->GetSoundChooserStockSounds();

    engine::Ref<OverlayChooseSoundController> self(this);
    auto onSelected = [self](const std::shared_ptr<AudioElement>& e) {
        if (self) self->OnSelectSound(e);
    };
    auto onDeleted = [self](const std::shared_ptr<AudioElement>& e) {
        if (self) self->OnDeleteExternalSound(e);
    };
    int selectedRow = -1;
    int entries = 0;   // what the container holds now; destroyed rows may linger until the frame ends
    for (size_t i = 0; i < sounds.size(); ++i) {
        const std::shared_ptr<AudioElement>& sound = sounds[i];
        engine::Object* row = engine::Instantiate(soundTemplate, soundGroup.Get());
        auto* controller = row ? row->GetComponent<SoundChooserToggleController>() : nullptr;
        if (!controller) continue;
        ++entries;
        const bool isOn = sound && sound->IsSameAs(selectedSound.get());
        if (isOn) selectedRow = static_cast<int>(i);
        controller->Initialize(soundGroup.Get(), toggleGroup.Get(), sound ? sound->FriendlyName() : "", isOn, sound, onSelected,
                               onDeleted);
        soundToggles.emplace_back(controller);
    }
    if (tabIndex == TAB_INDEX_EXTERNAL) {
        if (engine::Object* add = engine::Instantiate(templateAddExternalSound, container)) {
            ++entries;
            if (auto* button = add->GetComponent<engine::Button>())
                button->onClick.AddListener([self] {
                    if (self) self->OnAddNewExternalSound();
                });
        }
        if (audio) audio->LoadDynamicExternalSounds(sounds);
    }
    if (selectedRow == -1 && soundGroup) {
        engine::Object* row = engine::Instantiate(soundTemplate, soundGroup->Parent());
        if (auto* controller = row ? row->GetComponent<SoundChooserToggleController>() : nullptr) {
            controller->InitializeHidden(soundGroup->Parent(), toggleGroup.Get());
            hiddenToggle = engine::Ref<engine::Object>(row);
            soundToggles.emplace_back(controller);
        }
    }
    engine::ForceLayout();
    // With a single entry (or none) the list cannot move: it stays at the top.
    if (auto* scroll = scrollRect.Get()) {
        const float position =
            entries > 1 ? 1.f - static_cast<float>(std::max(0, selectedRow)) / static_cast<float>(entries - 1) : 1.f;
        scroll->SetVerticalNormalizedPosition(position);
    }
}

void OverlayChooseSoundController::OnSelectSound(const std::shared_ptr<AudioElement>& element) {
    if (KelvaneAudioManager* audio = Audio()) {
        audio->StopAllSounds();
        audio->UnloadDynamicSounds(true, false);
        audio->PlaySoundEffect(element, 1.f);
    }
    if (element && element->IsAvailable()) selectedSound = element;
}

void OverlayChooseSoundController::OnDeleteExternalSound(const std::shared_ptr<AudioElement>& element) {
    if (!element) return;
    KelvaneAudioManager* audio = Audio();
    std::shared_ptr<AudioElement> substitute = audio ? audio->GetDeletedSoundSubstitute() : nullptr;
    if (audio) audio->RemoveSoundFromExternalGallery(element->Id());
    if (selectedSound && selectedSound->IsSameAs(element.get())) selectedSound = substitute;
    if (currentSound && currentSound->IsSameAs(element.get())) currentSound = substitute;
    if (onDeleteExternalSoundCallback) onDeleteExternalSoundCallback(element, substitute);
    if (auto* frame = overlayTabController.Get()) frame->ReloadCurrentTab();
}

engine::Toggle* OverlayChooseSoundController::FindToggleBySoundName(const AudioElement* element) const {
    if (!element) return nullptr;
    for (const auto& row : soundToggles)
        if (row && row->textLabel && row->textLabel->text == element->FriendlyName()) return row->toggleSound.Get();
    return nullptr;
}

SoundChooserToggleController* OverlayChooseSoundController::HiddenToggle() const {
    return hiddenToggle ? hiddenToggle->GetComponent<SoundChooserToggleController>() : nullptr;
}

void OverlayChooseSoundController::OnOk() {
    if (KelvaneAudioManager* audio = Audio()) audio->StopAllSounds();
    if (onOkCallback) onOkCallback(selectedSound);
}

void OverlayChooseSoundController::OnCancel() {
    for (const auto& row : soundToggles)
        if (row) row->DisableCallback();
    if (KelvaneAudioManager* audio = Audio()) audio->UnloadDynamicSounds(true, true);
    if (auto app = KelvaneApp::Instance()) app->SetSoundEnabled(wasSoundEnabled);
}

// ---- templates ----

namespace {
constexpr float kRowHeight = 128;
} // namespace

engine::Object* SoundRowTemplate(engine::Object* parent) {
    engine::Object* root = kit::Place(kit::Node(parent, "SoundRow"), {0, 1}, {0, 0}, {864, kRowHeight});
    kit::AddRounded(root, kit::kGround)->raycastTarget = false;
    auto* row = root->AddComponent<SoundChooserToggleController>();
    engine::Ref<SoundChooserToggleController> ref(row);
    row->rectTransform = engine::Ref<engine::RectTransform>(kit::Rect(root));

    engine::Object* toggleObject = kit::Place(kit::Node(root, "Toggle"), {0, 0.5f}, {24, 0}, {96, 96});
    kit::AddImage(toggleObject, kit::kText, "UI/check_empty");
    auto* toggle = toggleObject->AddComponent<engine::Toggle>();
    engine::Object* tick = kit::Fill(kit::Node(toggleObject, "Tick"));
    auto* tickImage = kit::AddImage(tick, kit::kAccent, "UI/check");
    tickImage->raycastTarget = false;
    toggle->graphic = engine::Ref<engine::Graphic>(tickImage);
    toggle->onValueChanged.AddListener([ref](bool value) {
        if (ref) ref->OnValueChanged(value);
    });
    row->toggleSound = engine::Ref<engine::Toggle>(toggle);

    engine::Object* lock = kit::IconButton(root, "Lock", "star", {0, 0.5f}, {24, 0}, 96, kit::kAccent, [ref] {
        if (ref) ref->OnClickLock();
    });
    lock->SetActive(false);
    row->lockObject = engine::Ref<engine::Object>(lock);

    engine::Object* labelArea = kit::Fill(kit::Node(root, "Label"), 144, 0, 144, 0);
    kit::AddImage(labelArea, {0, 0, 0, 0});
    kit::AddButton(labelArea, [ref] {
        if (ref) ref->OnClickLabel();
    });
    engine::Object* text = kit::Fill(kit::Node(labelArea, "Text"));
    auto* label = kit::AddLabel(text, "", kit::kLabelSize, kit::kText, engine::Alignment::MiddleLeft);
    label->maxLines = 1;
    row->textLabel = engine::Ref<engine::Label>(label);

    engine::Object* trash = kit::IconButton(root, "Delete", "close", {1, 0.5f}, {-16, 0}, 112, kit::kText, [ref] {
        if (ref) ref->OnClickDelete();
    });
    trash->SetActive(false);
    row->trashBinObject = engine::Ref<engine::Object>(trash);
    return root;
}

engine::Object* AddExternalSoundTemplate(engine::Object* parent) {
    engine::Object* root = kit::Place(kit::Node(parent, "AddExternalSound"), {0, 1}, {0, 0}, {864, kRowHeight});
    kit::AddRounded(root, kit::WithAlpha(kit::kAccent, 0.25f));
    kit::AddButton(root, [] {});
    kit::AddText(kit::Fill(kit::Node(root, "Text"), 40, 0, 40, 0), "SoundUserAdd", kit::kLabelSize, kit::kText,
                 engine::Alignment::MiddleCenter, true)
        ->GetComponent<engine::Label>()
        ->maxLines = 2;
    return root;
}

engine::Object* SoundChooserTemplate(engine::Object* parent) {
    OverlayFrame frame = BuildOverlayTabFrame(parent, "SoundChooser", {{"sound_on", "SoundStock"}, {"star", "SoundUser"}});
    auto* chooser = frame.root->AddComponent<OverlayChooseSoundController>();
    chooser->overlayTabController = engine::Ref<OverlayTabController>(frame.controller);
    chooser->soundTemplate = SoundRowTemplate;
    chooser->templateAddExternalSound = AddExternalSoundTemplate;

    kit::ScrollList list = kit::MakeScrollList(frame.body, 0);
    auto* layout = list.content->AddComponent<engine::VerticalLayout>();
    layout->padding = {kit::kMargin, kit::kMargin, 16, 32};
    layout->spacing = 16;
    layout->controlChildWidth = true;
    layout->fitHeightToContent = true;
    chooser->soundGroup = engine::Ref<engine::Object>(list.content);
    chooser->toggleGroup = engine::Ref<engine::ToggleGroup>(list.content->AddComponent<engine::ToggleGroup>());
    chooser->scrollRect = engine::Ref<engine::ScrollRect>(list.scroll);
    return frame.root;
}
