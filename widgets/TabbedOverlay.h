// widgets/TabbedOverlay.h
//
// The common frame of the framework's choosers: a title, optional tab headers, a body that a
// chooser fills for the tab shown, an OK and a back button. OK and cancel (the back button or
// the back key) call the chooser's callback, then hide and destroy the frame's element and hide
// the darkening background behind it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/UiBasics.h"

// The look of an overlay's title; the product that opens a chooser gives it.
struct TitleFont {
    float size = 56;
    bool bold = true;
};

// One tab header; the frame tints its picture and caption and shows its border on the current tab.
class TabInfo : public engine::Component {
public:
    engine::Ref<engine::Image> activeImage;
    engine::Ref<engine::Object> activeBorder;
    engine::Ref<engine::Label> text;
};

class OverlayTabController : public engine::Component {
public:
    static constexpr float INACTIVE_TAB_ALPHA = 160.f / 255.f;

    engine::Ref<engine::Object> tabHeader;
    engine::Ref<engine::RectTransform> rectTransformBody;
    int currentTabIndex = 0;
    std::vector<engine::Ref<TabInfo>> tabInfoList;
    std::function<void()> onOkCallback;
    std::function<void()> onCancelCallback;
    engine::Ref<engine::Label> textTitle;
    engine::Ref<engine::Object> okButton;

    // initialTabIndex -1 means no tabs: the headers are hidden and the body takes their place;
    // tab 0 is then loaded.
    void Initialize(std::function<void(int)> onTabLoaded, int initialTabIndex, TitleFont titleFont,
                    engine::Object* overlayBackground, const std::string& titleText);
    // Gives every header its look and fills the body; currentTabIndex changes only after the
    // filler has run, so during it the index still names the tab shown before.
    void LoadTab(int tabIndex);
    void ReloadCurrentTab() { LoadTab(currentTabIndex); }
    void OnTabClick(int index);
    void OnClickOk();
    void OnClickBack() { Cancel(); }

protected:
    void Update() override;   // the back key cancels

private:
    void Cancel();
    void Close();

    std::function<void(int)> onTabLoadedCallback;
    engine::Ref<engine::Object> overlayBackground;
};

// ---- building blocks of the chooser templates ----

struct OverlayTabHeader {
    std::string icon;     // a sprite under "UI/"
    std::string textId;   // the caption's text id
};

struct OverlayFrame {
    engine::Object* root = nullptr;              // fills its parent; carries the controller
    OverlayTabController* controller = nullptr;
    engine::Object* body = nullptr;              // what a chooser fills
};

// The frame in the app's style: a rounded panel with the title on top, one header per entry of tabs
// (none when the list is empty), the body, and the back and OK buttons at the bottom.
OverlayFrame BuildOverlayTabFrame(engine::Object* parent, const std::string& name, const std::vector<OverlayTabHeader>& tabs);
// A darkening background that fills its parent and takes every tap; created hidden, the
// opener shows it (the colour chooser shows it itself).
engine::Object* BuildOverlayBackground(engine::Object* parent);
