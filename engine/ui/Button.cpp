#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerClick(const PointerEventData&) {
    if (interactable && IsActiveAndEnabled()) onClick.Invoke();
}

} // namespace engine
