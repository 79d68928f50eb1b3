// engine/ui/Toggle.h
//
// Toggles and toggle groups. A toggle reports each change of its state through
// onValueChanged. In a group, at most one member is on: when one turns on, the group turns
// the previous one off (it reports false) before the new one reports true. The group never
// switches a member on by itself; without allowSwitchOff, a tap on the member that is on
// leaves it on and reports true again.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Events.h"
#include "engine/ui/Graphic.h"

namespace engine {

class ToggleGroup;

class Toggle : public Component, public PointerClickHandler {
public:
    Event<bool> onValueChanged;
    bool interactable = true;
    Ref<Graphic> graphic;            // the tick: enabled exactly while the toggle is on

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    ToggleGroup* Group() const { return group_.Get(); }
    // Joins a group (leaving the previous one); a toggle that is on then turns the group's
    // other members off, with their reports.
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(const PointerEventData& e) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowGraphic();
    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;   // members that are on
    const std::vector<Ref<Toggle>>& Members() const { return members_; }
    void SetAllTogglesOff(bool notify = true);

private:
    friend class Toggle;
    void Add(Toggle* toggle);
    void Remove(Toggle* toggle);
    void TurnOthersOff(Toggle* on, bool notify);
    std::vector<Ref<Toggle>> members_;
};

} // namespace engine
