// widgets/ColorChooser.h
//
// The colour chooser: a palette of swatches in the tabbed overlay frame, with an optional
// second tab for custom colours. Every colour picked is told to onColorChanged; OK tells
// onOk the colour picked last (the opening colour when the user picked none); cancel ticks
// the opening colour's swatch again, which tells onColorChanged that colour once more.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/UiBasics.h"
#include "widgets/TabbedOverlay.h"

// The palette page; its toggle group's element holds the swatches.
class OverlayChooseColorPaletteController : public engine::Component {
public:
    engine::Ref<engine::ToggleGroup> toggleGroupPaletteGrid;
};

// One swatch of the palette.
class OverlayChooseColorItem : public engine::Component {
public:
    engine::Ref<engine::Image> imageBackground;
    engine::Ref<engine::Image> imageCheckmark;
    engine::Ref<engine::Toggle> toggle;
    engine::Ref<engine::Image> border;

    // Shows the colour (at opacity 32/255 when not selectable, then neither tappable nor
    // framed), places the swatch under parent, puts its toggle in the group and appends it to
    // toggleButtons.
    void InitializePaletteColour(engine::Object* parent, engine::ToggleGroup* toggleGroup,
                                 std::vector<engine::Ref<engine::Toggle>>& toggleButtons, engine::Color color, int colourIndex,
                                 std::function<void(int)> callback, bool isEnabled);
    // Bound to the toggle: reports the swatch's index on every change, on or off.
    void OnValueChanged(bool value);

private:
    std::function<void(int)> callback;
    int colourIndex = 0;
};

class OverlayChooseColour : public engine::Component {
public:
    static constexpr int TAB_INDEX_STOCK = 0;
    static constexpr int TAB_INDEX_CUSTOM = 1;

    engine::Template templateColorItem;
    engine::Ref<engine::Object> transformViewport;
    engine::Ref<OverlayTabController> overlayTabController;
    engine::Template templateColorPicker;
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Template templateTabContentStock;
    engine::Template templateTabContentUser;
    bool verticalScroll = true;

    // Opens the chooser on the palette. Without custom colours there are no tabs; with them the
    // chooser opens on the custom tab when the opening colour's palette index is below 1 (not
    // in the palette, or its first colour), else on the palette. excludedColors are opaque
    // 8-bit colours shown but not selectable; overlayBackground (may be none) is shown.
    void ShowColorChooser(bool allowCustomColors, const std::vector<engine::Color>& colorList, TitleFont titleFont,
                          const std::string& titleText, engine::Color initialColor, std::function<void(engine::Color)> onOk,
                          std::optional<std::vector<engine::Color>> excludedColors, engine::Object* overlayBackground,
                          std::function<void(engine::Color)> onColorChanged);
    // Ticks the swatch at that palette index; nothing outside 0 .. number of swatches - 1.
    void SetActiveToggle(int index);
    // The toggle of the first palette colour equal to the colour, or none.
    engine::Toggle* GetToggleByColor(engine::Color colour) const;
    const std::vector<engine::Color>& GetColorList() const { return colorList; }
    bool IsShown() const { return GetObject().ActiveInHierarchy(); }
    engine::Color CurrentColor() const { return currentColor; }

protected:
    void OnColorChosen();
    void OnCancel();

    engine::Color initialColor{};   // the colour the chooser opened with
    engine::Color currentColor{};
    std::vector<engine::Color> colorList;

private:
    void FillTab(int tabIndex);
    void PickColour(int index);

    engine::Ref<engine::ToggleGroup> toggleGroup;
    std::function<void(engine::Color)> onOkAction;
    std::function<void(engine::Color)> onColorChanged;
    std::vector<engine::Ref<engine::Toggle>> toggleButtons;
    std::optional<std::vector<engine::Color>> excludedColors;
};

// ---- templates ----

// The whole chooser: the frame with a "ColorStock" and a "ColorUser" tab, a scrolling body, the
// palette page and swatch templates. It fills its parent; ShowColorChooser opens it.
engine::Object* ColorChooserTemplate(engine::Object* parent);
// One swatch (carries an OverlayChooseColorItem).
engine::Object* ColorItemTemplate(engine::Object* parent);
// The palette page: a grid of swatches that grows with its rows (carries an
// OverlayChooseColorPaletteController).
engine::Object* ColorPaletteTemplate(engine::Object* parent);
