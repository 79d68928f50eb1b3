#include "core/StartCover.h"

#include <cmath>
#include <limits>

#include "engine/base/Time.h"
#include "engine/core/Engine.h"

void StartCoverController::Start() { startTimestamp = engine::Time::RealtimeSinceStartup(); }

void StartCoverController::InitializeCallback(std::function<void()> callback) {
    onCoverReadyCallback = std::move(callback);
    armed = true;
    engine::Engine::Current().RequestFrame();   // it fires at the next frame
}

void StartCoverController::Update() {
    if (!armed) return;
    // An armed cover fires at its first frame after arming; the timeout bounds that wait.
    armed = false;
    if (onCoverReadyCallback) onCoverReadyCallback();
}

void StartCoverController::Show() {
    if (imageCover) imageCover->enabled = true;
}

void StartCoverController::Hide() { GetObject().SetActive(false); }

void SafeAreaChecker::Update() {
    const engine::Rect area = engine::Screen::SafeArea();
    if (applySafeArea && !(area == lastSafeArea)) ApplySafeArea(area);
}

void SafeAreaChecker::ApplySafeArea(engine::Rect safeArea) {
    const float w = static_cast<float>(engine::Screen::Width());
    const float h = static_cast<float>(engine::Screen::Height());
    if (safeAreaPanelRect && w > 0 && h > 0) {
        safeAreaPanelRect->anchorMin = {safeArea.x / w, safeArea.y / h};
        safeAreaPanelRect->anchorMax = {(safeArea.x + safeArea.width) / w, (safeArea.y + safeArea.height) / h};
    }
    lastSafeArea = safeArea;
}

namespace {
struct ClickCorrectorRegistry {
    engine::Ref<ClickCorrector> instance;
};
ClickCorrectorRegistry& Registry() { return engine::Engine::Current().Service<ClickCorrectorRegistry>(); }
} // namespace

engine::Ref<ClickCorrector> ClickCorrector::Instance() { return Registry().instance; }

void ClickCorrector::Awake() {
    if (Registry().instance) {
        engine::Object::Destroy(&GetObject());
        return;
    }
    Registry().instance = engine::Ref<ClickCorrector>(this);
    engine::Object::KeepAcrossLoads(&GetObject());
}

int ClickCorrector::DragThresholdForDpi(float dpi) {
    if (!std::isfinite(dpi)) return 0;
    // Held inside the range where d * 6 cannot overflow.
    const double limit = std::numeric_limits<int>::max() / 6;
    const double clamped = std::fmax(-limit, std::fmin(limit, static_cast<double>(dpi)));
    const int d = static_cast<int>(clamped);
    return d * 6 / 210;
}

void ClickCorrector::Initialize() {
    auto* events = engine::FindFirst<engine::EventSystem>();
    if (!events) return;
    events->dragThreshold = DragThresholdForDpi(engine::Screen::Dpi());
}
