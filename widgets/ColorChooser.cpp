#include "widgets/ColorChooser.h"

#include <algorithm>
#include <cmath>

#include "core/KelvaneColorTools.h"
#include "core/KelvaneTools.h"
#include "kit/SceneKit.h"

namespace {
// A channel to 8 bits: clamped to 0..1, times 255, to the nearest integer with halves to even.
uint8_t RoundedByte(float channel) {
    if (std::isnan(channel)) return 0;
    return static_cast<uint8_t>(std::nearbyint(std::clamp(channel, 0.f, 1.f) * 255.f));
}

// The colour as an opaque colour on the 8-bit grid, the form excluded colours are given in.
engine::Color OpaqueByteColor(engine::Color c) {
    return KelvaneColorTools::Color32ToColor({RoundedByte(c.r), RoundedByte(c.g), RoundedByte(c.b), 255});
}
} // namespace

// ---- a swatch ----

void OverlayChooseColorItem::InitializePaletteColour(engine::Object* parent, engine::ToggleGroup* toggleGroup,
                                                     std::vector<engine::Ref<engine::Toggle>>& toggleButtons, engine::Color color,
                                                     int index, std::function<void(int)> onPicked, bool isEnabled) {
    callback = std::move(onPicked);
    colourIndex = index;
    if (auto* t = toggle.Get()) t->interactable = isEnabled;
    if (auto* b = border.Get()) b->enabled = isEnabled;
    if (auto* background = imageBackground.Get()) {
        if (isEnabled) {
            background->color = color;
        } else {
            const engine::Color32 faint = KelvaneColorTools::ColorToColor32(color, 32);
            background->color = {faint.r / 255.f, faint.g / 255.f, faint.b / 255.f, faint.a / 255.f};
        }
    }
    if (auto* check = imageCheckmark.Get())
        check->color = KelvaneColorTools::GetContrastColor(KelvaneColorTools::ColorToString(color));
    GetObject().SetParent(parent);
    if (auto* r = GetObject().GetComponent<engine::RectTransform>()) r->scale = {1, 1};
    if (auto* t = toggle.Get()) {
        t->SetGroup(toggleGroup);
        toggleButtons.emplace_back(t);
    }
}

void OverlayChooseColorItem::OnValueChanged(bool) {
    if (callback) callback(colourIndex);
}

// ---- the chooser ----

void OverlayChooseColour::ShowColorChooser(bool allowCustomColors, const std::vector<engine::Color>& colors, TitleFont titleFont,
                                           const std::string& titleText, engine::Color openingColor,
                                           std::function<void(engine::Color)> onOk,
                                           std::optional<std::vector<engine::Color>> excluded, engine::Object* overlayBackground,
                                           std::function<void(engine::Color)> colorChanged) {
    // The opening colour is remembered so that cancel can tick its swatch again; OK reports the
    // colour picked, never a palette entry that merely equals the field's initial value.
    initialColor = openingColor;
    currentColor = openingColor;
    colorList = colors;
    const int initialIndex = KelvaneColorTools::GetColorIndex(openingColor, colorList);
    if (auto* frame = overlayTabController.Get()) {
        engine::Ref<OverlayChooseColour> self(this);
        frame->onOkCallback = [self] {
            if (self) self->OnColorChosen();
        };
        frame->onCancelCallback = [self] {
            if (self) self->OnCancel();
        };
    }
    excludedColors = std::move(excluded);
    onOkAction = std::move(onOk);
    onColorChanged = std::move(colorChanged);
    if (overlayBackground) overlayBackground->SetActive(true);

    OverlayTabController* frame = overlayTabController.Get();
    if (!frame) {
        FillTab(TAB_INDEX_STOCK);
        return;
    }
    const int firstTab = !allowCustomColors ? -1 : (initialIndex < 1 ? TAB_INDEX_CUSTOM : TAB_INDEX_STOCK);
    engine::Ref<OverlayChooseColour> self(this);
    frame->Initialize(
        [self](int tab) {
            if (self) self->FillTab(tab);
        },
        firstTab, titleFont, overlayBackground, titleText);
}

void OverlayChooseColour::FillTab(int tabIndex) {
    KelvaneTools::DeleteAllChildren(transformViewport.Get(), false);
    toggleButtons.clear();
    toggleGroup.Reset();

    engine::Object* page = nullptr;
    if (tabIndex == TAB_INDEX_STOCK) {
        page = engine::Instantiate(templateTabContentStock, transformViewport.Get());
        auto* palette = page ? page->GetComponent<OverlayChooseColorPaletteController>() : nullptr;
        if (palette) toggleGroup = palette->toggleGroupPaletteGrid;
        engine::Object* grid = toggleGroup ? &toggleGroup->GetObject() : page;
        engine::Ref<OverlayChooseColour> self(this);
        for (size_t i = 0; i < colorList.size(); ++i) {
            const engine::Color color = colorList[i];
            bool excluded = false;
            if (excludedColors) {
                const engine::Color opaque = OpaqueByteColor(color);
                excluded = std::find(excludedColors->begin(), excludedColors->end(), opaque) != excludedColors->end();
            }
            engine::Object* swatch = engine::Instantiate(templateColorItem, grid);
            auto* item = swatch ? swatch->GetComponent<OverlayChooseColorItem>() : nullptr;
            if (!item) continue;
            item->InitializePaletteColour(
                grid, toggleGroup.Get(), toggleButtons, color, static_cast<int>(i),
                [self](int index) {
                    if (self) self->PickColour(index);
                },
                !excluded);
        }
        const int index = KelvaneColorTools::GetColorIndex(currentColor, colorList);
        if (index != -1) SetActiveToggle(index);
        if (auto* scroll = scrollRect.Get()) scroll->enabled = verticalScroll;
    }
    if (page)
        if (auto* scroll = scrollRect.Get()) {
            scroll->content = engine::Ref<engine::RectTransform>(page->GetComponent<engine::RectTransform>());
            scroll->SetVerticalNormalizedPosition(1);
        }
}

void OverlayChooseColour::PickColour(int index) {
    if (index < 0 || index >= static_cast<int>(colorList.size())) return;
    currentColor = colorList[static_cast<size_t>(index)];
    if (onColorChanged) onColorChanged(currentColor);
    if (toggleGroup && !toggleGroup->AnyTogglesOn()) SetActiveToggle(index);
}

void OverlayChooseColour::SetActiveToggle(int index) {
    if (index < 0 || index >= static_cast<int>(toggleButtons.size())) return;
    if (auto* t = toggleButtons[static_cast<size_t>(index)].Get()) t->SetIsOn(true);
}

engine::Toggle* OverlayChooseColour::GetToggleByColor(engine::Color colour) const {
    const int index = KelvaneColorTools::GetColorIndex(colour, colorList);
    if (index < 0 || index >= static_cast<int>(toggleButtons.size())) return nullptr;
    return toggleButtons[static_cast<size_t>(index)].Get();
}

void OverlayChooseColour::OnColorChosen() {
    if (onOkAction) onOkAction(currentColor);
}

void OverlayChooseColour::OnCancel() { SetActiveToggle(KelvaneColorTools::GetColorIndex(initialColor, colorList)); }

// ---- templates ----

namespace {
constexpr float kSwatch = 152;
constexpr int kColumns = 5;
} // namespace

engine::Object* ColorItemTemplate(engine::Object* parent) {
    engine::Object* root = kit::Place(kit::Node(parent, "ColorItem"), {0, 1}, {0, 0}, {kSwatch, kSwatch});
    auto* item = root->AddComponent<OverlayChooseColorItem>();
    auto* toggle = root->AddComponent<engine::Toggle>();
    engine::Ref<OverlayChooseColorItem> ref(item);
    toggle->onValueChanged.AddListener([ref](bool value) {
        if (ref) ref->OnValueChanged(value);
    });
    engine::Object* border = kit::Fill(kit::Node(root, "Border"));
    item->border = engine::Ref<engine::Image>(kit::AddImage(border, kit::WithAlpha(kit::kText, 0.3f), "UI/dot"));
    item->border->raycastTarget = false;
    engine::Object* background = kit::Fill(kit::Node(root, "Background"), 12, 12, 12, 12);
    item->imageBackground = engine::Ref<engine::Image>(kit::AddImage(background, engine::Color::White(), "UI/dot"));
    engine::Object* check = kit::Fill(kit::Node(root, "Checkmark"), 44, 44, 44, 44);
    item->imageCheckmark = engine::Ref<engine::Image>(kit::AddImage(check, engine::Color::White(), "UI/check"));
    item->imageCheckmark->raycastTarget = false;
    toggle->graphic = engine::Ref<engine::Graphic>(item->imageCheckmark.Get());
    item->toggle = engine::Ref<engine::Toggle>(toggle);
    return root;
}

engine::Object* ColorPaletteTemplate(engine::Object* parent) {
    engine::Object* page = kit::Node(parent, "PalettePage");
    auto* r = kit::Rect(page);
    r->anchorMin = {0, 1};
    r->anchorMax = {1, 1};
    r->pivot = {0.5f, 1};
    r->sizeDelta = {0, 0};
    auto* grid = page->AddComponent<engine::GridLayout>();
    grid->cellSize = {kSwatch, kSwatch};
    grid->spacing = {24, 24};
    grid->columns = kColumns;
    grid->childAlignment = engine::Alignment::UpperCenter;
    grid->padding = {24, 24, 16, 32};
    grid->fitHeightToContent = true;
    auto* palette = page->AddComponent<OverlayChooseColorPaletteController>();
    palette->toggleGroupPaletteGrid = engine::Ref<engine::ToggleGroup>(page->AddComponent<engine::ToggleGroup>());
    return page;
}

engine::Object* ColorChooserTemplate(engine::Object* parent) {
    OverlayFrame frame = BuildOverlayTabFrame(parent, "ColorChooser", {{"dot", "ColorStock"}, {"star", "ColorUser"}});
    auto* chooser = frame.root->AddComponent<OverlayChooseColour>();
    chooser->overlayTabController = engine::Ref<OverlayTabController>(frame.controller);
    chooser->templateColorItem = ColorItemTemplate;
    chooser->templateTabContentStock = ColorPaletteTemplate;

    engine::Object* view = kit::Fill(kit::Node(frame.body, "Scroll"), 0, 0, 0, 0);
    view->AddComponent<engine::RectMask>();
    kit::AddImage(view, {0, 0, 0, 0});   // takes drags anywhere in the view
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->viewport = engine::Ref<engine::RectTransform>(kit::Rect(view));
    chooser->scrollRect = engine::Ref<engine::ScrollRect>(scroll);
    chooser->transformViewport = engine::Ref<engine::Object>(view);
    return frame.root;
}
