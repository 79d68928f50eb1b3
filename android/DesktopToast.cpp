#include "android/DesktopToast.h"

#include <algorithm>

#include "engine/base/Time.h"
#include "engine/core/Engine.h"
#include "engine/platform/android/Bridge.h"
#include "engine/resources/Resources.h"
#include "engine/text/TextLayout.h"

namespace {
constexpr float kTextSize = 36;
constexpr float kMaxTextWidth = 860;
constexpr float kPadX = 44, kPadY = 30;
constexpr float kBottom = 220;   // from the bottom of the screen to the box's lower edge
constexpr int kMaxLines = 8;
constexpr int kOverEverything = 10000;
} // namespace

void DesktopToast::Awake() { Build(); }

void DesktopToast::Build() {
    engine::Object* root = engine::Object::Create("DesktopToast", &GetObject());
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::Canvas>()->sortingOrder = kOverEverything;
    auto* group = root->AddComponent<engine::CanvasGroup>();
    group->blocksRaycasts = false;
    engine::Object* box = engine::Object::Create("Box", root);
    auto* r = box->AddComponent<engine::RectTransform>();
    r->anchorMin = r->anchorMax = {0.5f, 0};
    r->pivot = {0.5f, 0};
    r->anchoredPosition = {0, kBottom};
    auto* back = box->AddComponent<engine::Image>();
    back->color = {0.13f, 0.13f, 0.13f, 0.92f};
    back->raycastTarget = false;
    if ((back->sprite = engine::Resources::Load<engine::Sprite>("UI/slot"))) {
        back->type = engine::Image::Type::Sliced;
        back->sprite->border = {64, 64, 64, 64};
    }
    engine::Object* text = engine::Object::Create("Text", box);
    auto* tr = text->AddComponent<engine::RectTransform>();
    tr->anchorMin = {0, 0};
    tr->anchorMax = {1, 1};
    tr->SetOffsetMin({kPadX, kPadY});
    tr->SetOffsetMax({-kPadX, -kPadY});
    auto* label = text->AddComponent<engine::Label>();
    label->fontSize = kTextSize;
    label->alignment = engine::Alignment::MiddleCenter;
    label->maxLines = kMaxLines;
    label->raycastTarget = false;
    root->SetActive(false);
    root_ = engine::Ref<engine::Object>(root);
    box_ = engine::Ref<engine::Object>(box);
    label_ = engine::Ref<engine::Label>(label);
    group_ = engine::Ref<engine::CanvasGroup>(group);
}

void DesktopToast::Show(const std::string& text, bool longToast) {
    if (!root_ || !label_) return;
    label_->text = text;
    // As wide as the text's longest line, up to the widest a toast gets; as tall as its lines.
    engine::TextStyle style;
    style.pixelSize = kTextSize;
    style.wrap = false;
    const float natural = engine::LayoutText({{text, engine::Color::White()}}, style).width;
    const float width = std::min(natural + 1, kMaxTextWidth);
    const float height = label_->PreferredHeight(width, 1);
    box_.Get()->GetComponent<engine::RectTransform>()->sizeDelta = {width + 2 * kPadX, height + 2 * kPadY};
    shownAt_ = engine::Time::RealtimeSinceStartup();
    duration_ = longToast ? kLongSeconds : kShortSeconds;
    root_->SetActive(true);
}

void DesktopToast::Update() {
    // The toasts are copied only when a new one has come.
    const auto& model = engine::android::Model::Current();
    const size_t count = model.ToastCount();
    if (count < seen_) seen_ = 0;   // a fresh model
    if (count > seen_) {
        const auto toasts = model.Toasts();
        seen_ = toasts.size();
        if (!toasts.empty()) Show(toasts.back().text, toasts.back().duration != 0);
    }
    if (!root_ || !root_->ActiveSelf()) return;
    const double t = engine::Time::RealtimeSinceStartup() - shownAt_;
    if (t >= duration_) {
        root_->SetActive(false);
        return;
    }
    const double fade = std::min({1.0, t / kFadeSeconds, (duration_ - t) / kFadeSeconds});
    group_->alpha = static_cast<float>(std::max(0.0, fade));
    // Fading in or out changes every frame; between the fades the toast stands still.
    engine::Engine& e = engine::Engine::Current();
    if (fade < 1.0 || t + kFadeSeconds >= duration_) e.RequestFrame();
    else e.RequestFrameAt(shownAt_ + duration_ - kFadeSeconds);
}

std::string DesktopToast::Showing() const {
    return root_ && root_->ActiveSelf() && label_ ? label_->text : std::string();
}
