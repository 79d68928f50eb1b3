#include "widgets/HoldableButton.h"

#include "core/KelvaneColorTools.h"
#include "engine/base/Time.h"

namespace {
// The image's colour with its red, green and blue in whole 8-bit steps and the given alpha.
void SetAlpha(engine::Image& image, const char* alphaDigits) {
    const engine::Color32 c = KelvaneColorTools::StringToColor32(KelvaneColorTools::ColorToString(image.color) + alphaDigits);
    image.color = {c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f};
}
} // namespace

void HoldableButton::InitializeHoldableButton(std::function<void(float)> action, float minTime) {
    onPressed = std::move(action);
    minTimeBetweenEvents = minTime;
}

void HoldableButton::OnPointerDown(const engine::PointerEventData&) { StartPressing(); }
void HoldableButton::OnPointerUp(const engine::PointerEventData&) { StopPressing(); }
void HoldableButton::OnPointerEnter(const engine::PointerEventData&) { StartPressing(); }
void HoldableButton::OnPointerExit(const engine::PointerEventData&) { StopPressing(); }

void HoldableButton::StartPressing() {
    if (!isButtonEnabled) return;
    pressed = true;
    lastFiredEvent = 0;
    lastPressed = engine::Time::RealtimeSinceStartup();
}

void HoldableButton::StopPressing() { pressed = false; }

void HoldableButton::EnableButton(bool enable) {
    isButtonEnabled = enable;
    if (auto* image = imageButton.Get()) SetAlpha(*image, enable ? "2D" : "14");
    if (auto* icon = imageIconButton.Get()) SetAlpha(*icon, enable ? "FF" : "28");
    if (!enable) pressed = false;
}

void HoldableButton::Update() {
    if (!pressed || !isButtonEnabled) return;
    if (GetTimeLastEvent() > minTimeBetweenEvents) {
        if (onPressed) onPressed(GetTimePressed());
        lastFiredEvent = engine::Time::RealtimeSinceStartup();
    }
}

float HoldableButton::GetTimePressed() const { return static_cast<float>(engine::Time::RealtimeSinceStartup() - lastPressed); }
float HoldableButton::GetTimeLastEvent() const { return static_cast<float>(engine::Time::RealtimeSinceStartup() - lastFiredEvent); }
