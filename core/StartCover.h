// core/StartCover.h
//
// Three small components the scenes carry: the start cover over the first screen, the
// safe-area panel, and the click corrector that sets the drag threshold from the density.
#pragma once

#include <functional>

#include "engine/core/Object.h"
#include "engine/platform/Screen.h"
#include "engine/ui/UiBasics.h"

// An image over the first screen at the first start of a run.
class StartCoverController : public engine::Component {
public:
    static constexpr double START_COVER_TIMEOUT = 3.0;

    engine::Ref<engine::Image> imageCover;

    void InitializeCallback(std::function<void()> callback);   // arms the cover
    void Show();                                                // enables the cover image
    void Hide();                                                // deactivates the cover's object
    bool Armed() const { return armed; }

protected:
    void Start() override;
    void Update() override;

private:
    double startTimestamp = 0;
    bool armed = false;
    std::function<void()> onCoverReadyCallback;
};

// Keeps a panel's anchors on the device's safe area.
class SafeAreaChecker : public engine::Component {
public:
    engine::Ref<engine::RectTransform> safeAreaPanelRect;
    bool applySafeArea = true;

    void ApplySafeArea(engine::Rect safeArea);
    engine::Rect LastSafeArea() const { return lastSafeArea; }

protected:
    void Update() override;

private:
    engine::Rect lastSafeArea{0, 0, 0, 0};
};

// Sets the event system's drag threshold from the screen density at every screen start.
class ClickCorrector : public engine::Component {
public:
    static engine::Ref<ClickCorrector> Instance();
    void Initialize();
    // (dpi truncated) * 6 / 210; a density that is not a finite number gives 0.
    static int DragThresholdForDpi(float dpi);

protected:
    void Awake() override;
};
