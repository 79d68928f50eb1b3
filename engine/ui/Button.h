// engine/ui/Button.h
#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Events.h"

namespace engine {

// Calls its onClick listeners when tapped while interactable (and active).
class Button : public Component, public PointerClickHandler {
public:
    Event<> onClick;
    bool interactable = true;

    void OnPointerClick(const PointerEventData& e) override;
};

} // namespace engine
