// android/DesktopToast.h
//
// What Android draws for a toast, drawn in the desktop window: the newest toast the Android
// model has recorded as shown, in a dark rounded box near the bottom of the screen, over every
// screen and never in the way of a touch, for as long as Android keeps one (2 s short, 3.5 s
// long), fading in and out. A newer toast replaces the one on screen.
#pragma once

#include <cstddef>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/UiBasics.h"

class DesktopToast : public engine::Component {
public:
    static constexpr double kShortSeconds = 2.0, kLongSeconds = 3.5, kFadeSeconds = 0.2;

    // The text on screen now; empty when no toast shows.
    std::string Showing() const;

protected:
    void Awake() override;
    void Update() override;

private:
    void Build();
    void Show(const std::string& text, bool longToast);
    std::size_t seen_ = 0;          // toasts of the model already taken
    double shownAt_ = 0, duration_ = 0;
    engine::Ref<engine::Object> root_, box_;
    engine::Ref<engine::Label> label_;
    engine::Ref<engine::CanvasGroup> group_;
};
