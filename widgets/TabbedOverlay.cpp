#include "widgets/TabbedOverlay.h"

#include "engine/platform/Input.h"
#include "kit/SceneKit.h"

// ---- the frame ----

void OverlayTabController::Initialize(std::function<void(int)> onTabLoaded, int initialTabIndex, TitleFont titleFont,
                                      engine::Object* background, const std::string& titleText) {
    onTabLoadedCallback = std::move(onTabLoaded);
    overlayBackground = engine::Ref<engine::Object>(background);
    if (auto* title = textTitle.Get()) {
        title->fontSize = titleFont.size;
        title->bold = titleFont.bold;
        title->text = titleText;
    }
    if (initialTabIndex == -1) {
        if (tabHeader && rectTransformBody) {
            tabHeader->SetActive(false);
            rectTransformBody->SetOffsetMax({rectTransformBody->OffsetMax().x, 0});
        }
        initialTabIndex = 0;
    }
    LoadTab(initialTabIndex);
}

void OverlayTabController::LoadTab(int tabIndex) {
    for (size_t i = 0; i < tabInfoList.size(); ++i) {
        TabInfo* tab = tabInfoList[i].Get();
        if (!tab) continue;
        const bool current = static_cast<int>(i) == tabIndex;
        const engine::Color tint{1, 1, 1, current ? 1.f : INACTIVE_TAB_ALPHA};
        if (auto* label = tab->text.Get()) label->color = tint;
        if (auto* image = tab->activeImage.Get()) image->color = tint;
        if (auto* border = tab->activeBorder.Get()) border->SetActive(current);
    }
    if (onTabLoadedCallback) onTabLoadedCallback(tabIndex);
    currentTabIndex = tabIndex;
}

void OverlayTabController::OnTabClick(int index) {
    if (index != currentTabIndex) LoadTab(index);
}

void OverlayTabController::OnClickOk() {
    if (!GetObject().IsAlive()) return;   // already closed in this frame
    if (onOkCallback) onOkCallback();
    Close();
}

void OverlayTabController::Cancel() {
    if (!GetObject().IsAlive()) return;
    if (onCancelCallback) onCancelCallback();
    Close();
}

void OverlayTabController::Close() {
    GetObject().SetActive(false);
    if (auto* background = overlayBackground.Get()) background->SetActive(false);
    engine::Object::Destroy(&GetObject());
}

void OverlayTabController::Update() {
    if (engine::Input::GetKeyUp(engine::Key::Back)) Cancel();
}

// ---- building blocks ----

namespace {
constexpr engine::Vector2 kPanelSize{960, 1560};
constexpr float kTitleHeight = 150;
constexpr float kTabHeight = 128;
constexpr float kButtonRowHeight = 176;
} // namespace

OverlayFrame BuildOverlayTabFrame(engine::Object* parent, const std::string& name, const std::vector<OverlayTabHeader>& tabs) {
    OverlayFrame frame;
    frame.root = kit::Fill(kit::Node(parent, name));
    kit::AddImage(frame.root, {0, 0, 0, 0});   // the screen below takes no taps while the overlay is up
    auto* c = frame.root->AddComponent<OverlayTabController>();
    frame.controller = c;
    engine::Ref<OverlayTabController> ref(c);

    engine::Object* panel = kit::Place(kit::Node(frame.root, "Panel"), {0.5f, 0.5f}, {0, 0}, kPanelSize);
    kit::AddRounded(panel, kit::kPanel);

    engine::Object* title = kit::Fill(kit::Node(panel, "Title"), kit::kMargin, 0, kit::kMargin, 0);
    auto* titleRect = kit::Rect(title);
    titleRect->anchorMin = {0, 1};
    titleRect->pivot = {0.5f, 1};
    titleRect->sizeDelta = {-2 * kit::kMargin, kTitleHeight};
    c->textTitle = engine::Ref<engine::Label>(kit::AddLabel(title, "", kit::kTitleSize, kit::kText, engine::Alignment::MiddleCenter, true));
    c->textTitle->maxLines = 1;

    // The headers and the body share the area between the title and the buttons; without
    // tabs the body moves up into the headers' place.
    engine::Object* area = kit::Fill(kit::Node(panel, "TabArea"), 0, kButtonRowHeight, 0, kTitleHeight);
    engine::Object* header = kit::Node(area, "TabHeader");
    auto* headerRect = kit::Rect(header);
    headerRect->anchorMin = {0, 1};
    headerRect->anchorMax = {1, 1};
    headerRect->pivot = {0.5f, 1};
    headerRect->sizeDelta = {0, kTabHeight};
    c->tabHeader = engine::Ref<engine::Object>(header);
    const float share = tabs.empty() ? 1.f : 1.f / static_cast<float>(tabs.size());
    for (size_t i = 0; i < tabs.size(); ++i) {
        engine::Object* tab = kit::Node(header, "Tab" + std::to_string(i));
        auto* r = kit::Rect(tab);
        r->anchorMin = {share * static_cast<float>(i), 0};
        r->anchorMax = {share * static_cast<float>(i + 1), 1};
        r->sizeDelta = {0, 0};
        kit::AddImage(tab, {0, 0, 0, 0});
        const int index = static_cast<int>(i);
        kit::AddButton(tab, [ref, index] {
            if (ref) ref->OnTabClick(index);
        });
        auto* info = tab->AddComponent<TabInfo>();
        engine::Object* icon = kit::Place(kit::Node(tab, "Icon"), {0, 0.5f}, {40, 0}, {72, 72});
        info->activeImage = engine::Ref<engine::Image>(kit::AddImage(icon, engine::Color::White(), "UI/" + tabs[i].icon));
        info->activeImage->raycastTarget = false;
        engine::Object* caption = kit::Fill(kit::Node(tab, "Caption"), 128, 8, 16, 8);
        kit::AddText(caption, tabs[i].textId, kit::kLabelSize, engine::Color::White(), engine::Alignment::MiddleLeft, true);
        info->text = engine::Ref<engine::Label>(caption->GetComponent<engine::Label>());
        info->text->maxLines = 1;
        engine::Object* border = kit::Node(tab, "ActiveBorder");
        auto* b = kit::Rect(border);
        b->anchorMin = {0, 0};
        b->anchorMax = {1, 0};
        b->pivot = {0.5f, 0};
        b->sizeDelta = {-32, 8};
        kit::AddImage(border, kit::kAccent)->raycastTarget = false;
        info->activeBorder = engine::Ref<engine::Object>(border);
        c->tabInfoList.emplace_back(info);
    }

    frame.body = kit::Fill(kit::Node(area, "Body"), 0, 0, 0, kTabHeight);
    c->rectTransformBody = engine::Ref<engine::RectTransform>(kit::Rect(frame.body));

    kit::IconButton(panel, "Back", "back", {0, 0}, {32, 32}, 112, kit::kText, [ref] {
        if (ref) ref->OnClickBack();
    });
    engine::Object* ok = kit::Place(kit::Node(panel, "Ok"), {1, 0}, {-kit::kMargin, 32}, {320, 112});
    kit::AddRounded(ok, kit::kAccent);
    kit::AddButton(ok, [ref] {
        if (ref) ref->OnClickOk();
    });
    engine::Object* check = kit::Place(kit::Node(ok, "Icon"), {0.5f, 0.5f}, {0, 0}, {80, 80});
    kit::AddImage(check, engine::Color::White(), "UI/check")->raycastTarget = false;
    c->okButton = engine::Ref<engine::Object>(ok);
    return frame;
}

engine::Object* BuildOverlayBackground(engine::Object* parent) {
    engine::Object* dim = kit::Fill(kit::Node(parent, "OverlayBackground"));
    kit::AddImage(dim, kit::WithAlpha(engine::Color::Black(), 0.7f));
    dim->SetActive(false);
    return dim;
}
