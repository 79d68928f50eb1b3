// widgets/SoundChooser.h
//
// The sound chooser: a list of sounds in the tabbed overlay frame that play as a preview when
// picked; with the app's external gallery allowed, a second tab lists the user-added sounds,
// each with a delete button, and ends with an entry for adding one. The chooser holds the
// app's sound switch on while it is open: OK leaves it on, cancel restores the earlier value.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioElement.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/UiBasics.h"
#include "widgets/TabbedOverlay.h"

// One row of the list: a toggle, the sound's name, a lock for sounds that cannot be selected and
// (for user-added sounds) a delete button. A row reports nothing until it is initialised, nor
// after DisableCallback.
class SoundChooserToggleController : public engine::Component {
public:
    using SoundCallback = std::function<void(const std::shared_ptr<AudioElement>&)>;

    engine::Ref<engine::Toggle> toggleSound;
    engine::Ref<engine::Label> textLabel;
    engine::Ref<engine::Object> lockObject;
    engine::Ref<engine::Object> trashBinObject;   // optional
    engine::Ref<engine::RectTransform> rectTransform;
    std::shared_ptr<AudioElement> ResultSound;

    void Initialize(engine::Object* transformParent, engine::ToggleGroup* toggleGroup, const std::string& text, bool isOn,
                    std::shared_ptr<AudioElement> soundElement, SoundCallback onSoundSelected, SoundCallback onExternalSoundDeleted);
    // The invisible row that holds the group's tick when no visible row matches the selection.
    void InitializeHidden(engine::Object* transformParent, engine::ToggleGroup* toggleGroup);
    void OnValueChanged(bool newValue);
    void OnClickLabel();
    void OnClickLock();
    void OnClickDelete();
    void DisableCallback() { isEnabled = false; }
    bool IsEnabled() const { return isEnabled; }

private:
    void Report(const SoundCallback& callback) const {
        if (callback) callback(ResultSound);
    }

    SoundCallback onSoundSelectedCallback;
    SoundCallback onExternalSoundDeletedCallback;
    bool isEnabled = false;
};

class OverlayChooseSoundController : public engine::Component {
public:
    static constexpr int TAB_INDEX_DEFAULT = 0;
    static constexpr int TAB_INDEX_EXTERNAL = 1;

    engine::Template soundTemplate;
    engine::Ref<engine::Object> soundGroup;   // the row container; carries toggleGroup
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::ToggleGroup> toggleGroup;
    engine::Ref<OverlayTabController> overlayTabController;
    engine::Template templateAddExternalSound;   // carries a button

    // Opens the chooser with the sound chosen so far (may be none). onOk is told the sound
    // selected at OK; onDeleteExternalSound (may be none) a deleted user-added sound and its
    // substitute. The caller shows overlayBackground; the frame hides it when it closes.
    void InitializeSoundOverlay(TitleFont titleFont, const std::string& titleText, std::shared_ptr<AudioElement> currentSound,
                                std::function<void(std::shared_ptr<AudioElement>)> onOk,
                                std::function<void(std::shared_ptr<AudioElement>, std::shared_ptr<AudioElement>)> onDeleteExternalSound,
                                engine::Object* overlayBackground);
    // Previews the sound, and selects it when it is available.
    void OnSelectSound(const std::shared_ptr<AudioElement>& element);
    // Removes a user-added sound from the gallery and rebuilds the tab shown.
    void OnDeleteExternalSound(const std::shared_ptr<AudioElement>& element);
    // The toggle of the first row whose label is the element's name, or none.
    engine::Toggle* FindToggleBySoundName(const AudioElement* element) const;
    // The add entry: choosing and adding a file is the product's own flow.
    void OnAddNewExternalSound() {}

    const std::shared_ptr<AudioElement>& SelectedSound() const { return selectedSound; }
    const std::shared_ptr<AudioElement>& CurrentSound() const { return currentSound; }
    // The rows of the tab shown, in order, and the hidden row last when there is one.
    const std::vector<engine::Ref<SoundChooserToggleController>>& SoundToggles() const { return soundToggles; }
    SoundChooserToggleController* HiddenToggle() const;

private:
    void FillTab(int tabIndex);
    void OnOk();
    void OnCancel();

    engine::Ref<engine::Object> hiddenToggle;
    std::function<void(std::shared_ptr<AudioElement>)> onOkCallback;
    std::function<void(std::shared_ptr<AudioElement>, std::shared_ptr<AudioElement>)> onDeleteExternalSoundCallback;
    std::shared_ptr<AudioElement> selectedSound;
    std::shared_ptr<AudioElement> currentSound;
    std::vector<engine::Ref<SoundChooserToggleController>> soundToggles;
    bool wasSoundEnabled = false;
};

// ---- templates ----

// The whole chooser: the frame with a "SoundStock" and a "SoundUser" tab and a scrolling list
// whose container holds the toggle group, with the row and add-entry templates. It fills its
// parent; InitializeSoundOverlay opens it.
engine::Object* SoundChooserTemplate(engine::Object* parent);
// One row (carries a SoundChooserToggleController).
engine::Object* SoundRowTemplate(engine::Object* parent);
// The add entry at the end of the user-added tab ("SoundUserAdd").
engine::Object* AddExternalSoundTemplate(engine::Object* parent);
