#include "engine/ui/Toggle.h"

#include <algorithm>

namespace engine {

void Toggle::Awake() { ShowGraphic(); }

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.Get()) g->Remove(this);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.Get(); old && old != group) old->Remove(this);
    group_ = Ref<ToggleGroup>(group);
    if (!group) return;
    group->Add(this);
    if (isOn_ && IsActiveAndEnabled()) group->TurnOthersOff(this, true);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (interactable && IsActiveAndEnabled()) SetIsOn(!isOn_);
}

void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on) return;
    isOn_ = on;
    ToggleGroup* g = group_.Get();
    if (g && g->IsActiveAndEnabled() && IsActiveAndEnabled()) {
        // Without allowSwitchOff, the member that is on stays on when it is the only one.
        if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
            isOn_ = true;
            g->TurnOthersOff(this, notify);
        }
    }
    ShowGraphic();
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* tick = graphic.Get()) tick->enabled = isOn_;
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(members_.begin(), members_.end(), [](const Ref<Toggle>& t) { return t && t->IsOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (const Ref<Toggle>& t : members_)
        if (t && t->IsOn()) on.push_back(t.Get());
    return on;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    const bool keep = allowSwitchOff;
    allowSwitchOff = true;   // let the last one go off too
    for (const Ref<Toggle>& t : std::vector<Ref<Toggle>>(members_))
        if (t) t->Set(false, notify);
    allowSwitchOff = keep;
}

void ToggleGroup::Add(Toggle* toggle) {
    if (std::find(members_.begin(), members_.end(), Ref<Toggle>(toggle)) == members_.end()) members_.emplace_back(toggle);
}

void ToggleGroup::Remove(Toggle* toggle) {
    members_.erase(std::remove_if(members_.begin(), members_.end(),
                                  [toggle](const Ref<Toggle>& t) { return !t || t.Get() == toggle; }),
                   members_.end());
}

void ToggleGroup::TurnOthersOff(Toggle* on, bool notify) {
    for (const Ref<Toggle>& t : std::vector<Ref<Toggle>>(members_))
        if (t && t.Get() != on) t->Set(false, notify);
}

} // namespace engine
