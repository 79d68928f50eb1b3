// screens/secondary/InterfaceLanguage.h
//
// The language screen, scene "Language": one entry per offered language, in the product's
// order, labelled with the language's own name (and, in this product, its story count); the
// entry of the current language is on. Switching an entry on makes its language current at
// once: the language is stored, every text component of the loaded scenes is refilled and the
// screen's callback rebuilds what depends on the language.
#pragma once

#include <functional>
#include <vector>

#include "core/InterfaceScene.h"
#include "core/KelvaneLanguage.h"
#include "engine/core/Engine.h"
#include "engine/ui/UiBasics.h"

// One language entry: a toggle and a label with a button over it.
class LanguageToggleController : public engine::Component {
public:
    engine::Ref<engine::Toggle> toggle;
    engine::Ref<engine::Label> textLabel;
    engine::Ref<engine::Button> buttonLabel;
    KelvaneLanguage language = KelvaneLanguage::English;
    std::function<void()> onChangeLanguageCallback;
    // Switching the toggle on changes the language only while this is set: from the end of
    // Initialize until the screen is left.
    bool isEnabled = false;

    // Puts the entry under transformParent at scale 1, into the group, on exactly when its
    // language is the current one, shows the label and keeps the callback; the language is not
    // changed by any of this.
    void Initialize(engine::Object* transformParent, engine::ToggleGroup* toggleGroup, KelvaneLanguage language,
                    const std::string& languageLabel, std::function<void()> onChangeLanguage);
    // Bound to the toggle: when the entry is switched on, its language becomes current.
    void OnValueChanged(bool newValue);
    // Bound to the label's button: switches the toggle on.
    void OnClickLabel();
    void DisableCallback() { isEnabled = false; }
};

// The framework's list of languages; the entries are created as children of its own element.
class LanguageGroupController : public engine::Component {
public:
    engine::Ref<engine::ToggleGroup> toggleGroup;
    engine::Template templateLanguageToggle;
    std::vector<engine::Ref<LanguageToggleController>> toggleControllers;

    // Appends one entry per offered language, in the offered order.
    void FillLanguageList(std::function<void()> onChangeLanguage);
    // The entry's label: the language's own name.
    virtual std::string GetLanguageLabel(KelvaneLanguage language);
    // Before the screen is left: no toggle event changes the language from then on.
    void OnBeforeLoadScene();
};

// The product's list: each label also shows how many stories the app holds in that language,
// in that language's words ("English (209 stories)").
class NocterraLanguageGroupController : public LanguageGroupController {
public:
    std::string GetLanguageLabel(KelvaneLanguage language) override;
};

class InterfaceLanguage : public InterfaceScene {
public:
    engine::Ref<LanguageGroupController> languageGroupController;

    // Back to the menu: the entries are disabled first.
    void ClickBack();
    // After a change of language: the stories of the new language, the group list back at its
    // top, and the menu then leads to the group list.
    void OnChangeLanguage();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
};
