// widgets/HoldableButton.h
//
// A press-and-hold button: while the pointer holds it, the action repeats, at the first
// frame of the hold and then at the first frame after each interval. A pointer coming over
// the button starts a hold as a press does; leaving or lifting ends it. It can be dimmed
// and disabled. Times are real time, in seconds.
#pragma once

#include <functional>

#include "engine/core/Object.h"
#include "engine/ui/Events.h"
#include "engine/ui/Graphic.h"

class HoldableButton : public engine::Component,
                       public engine::PointerDownHandler,
                       public engine::PointerUpHandler,
                       public engine::PointerEnterHandler,
                       public engine::PointerExitHandler {
public:
    static constexpr float DEFAULT_SPEED = 0.1f;

    engine::Ref<engine::Image> imageButton;       // the background; optional
    engine::Ref<engine::Image> imageIconButton;   // the icon; optional

    // The repeat action gets the time held so far. Call before the button is first held.
    void InitializeHoldableButton(std::function<void(float)> onPressed, float minTimeBetweenEvents = DEFAULT_SPEED);

    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnPointerUp(const engine::PointerEventData& e) override;
    void OnPointerEnter(const engine::PointerEventData& e) override;
    void OnPointerExit(const engine::PointerEventData& e) override;

    // Enables or disables the button and dims its images (background alpha 0x2D enabled,
    // 0x14 disabled; icon 0xFF and 0x28). Disabling ends a hold.
    void EnableButton(bool enable);

    float MinTimeBetweenEvents() const { return minTimeBetweenEvents; }
    void SetMinTimeBetweenEvents(float seconds) { minTimeBetweenEvents = seconds; }

    bool IsHeld() const { return pressed; }
    bool IsButtonEnabled() const { return isButtonEnabled; }

protected:
    void Update() override;

private:
    void StartPressing();
    void StopPressing();
    float GetTimePressed() const;
    float GetTimeLastEvent() const;

    bool pressed = false;
    double lastPressed = 0;
    double lastFiredEvent = 0;
    std::function<void(float)> onPressed;
    bool isButtonEnabled = true;
    float minTimeBetweenEvents = DEFAULT_SPEED;
};
