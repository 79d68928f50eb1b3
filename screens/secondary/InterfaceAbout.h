// screens/secondary/InterfaceAbout.h
//
// The about screen, scene "About": the app object's about rows in the current language,
// rebuilt at each start. A row with details (a licence) opens them in the details overlay, a
// row with an address opens it; the back key closes the overlay first, then leaves for the
// scene the app object names.
#pragma once

#include <functional>
#include <string>

#include "core/AboutBlock.h"
#include "core/InterfaceScene.h"
#include "engine/core/Engine.h"
#include "engine/ui/UiBasics.h"

class AboutBlockController : public engine::Component {
public:
    AboutBlock aboutBlock;
    std::function<void(const std::string&)> onShowDetails;
    engine::Ref<engine::Label> text;

    void InitializeBlock(const AboutBlock& block, std::function<void(const std::string&)> onShowDetailsCallback);
    // Details first (to the callback, when one is set), else the address, else nothing.
    void OnClick();
};

class AboutBlockManager : public engine::Component {
public:
    static constexpr const char* COPY_LOG = "{link/log}";

    engine::Ref<engine::Object> content;
    engine::Template templateAboutBlock;
    engine::Ref<engine::Object> detailsOverlay;
    engine::Ref<engine::ScrollRect> scrollRectDetails;
    engine::Ref<engine::Button> buttonCloseDetails;
    engine::Ref<engine::Label> textDetails;

    // One row per record of the app object's about rows, in order.
    void InitializeBlocks();
    // The copy-log token puts the debug lines on the clipboard (only while the product keeps
    // a debug log) and shows a short toast; any other text opens the details overlay with it.
    void OnShowDetails(const std::string& detailsText);
    bool IsShowingDetailsOverlay() const;
    void CloseDetailsOverlay();
    const std::vector<engine::Ref<AboutBlockController>>& Blocks() const { return blocks; }

private:
    std::vector<engine::Ref<AboutBlockController>> blocks;
};

class InterfaceAbout : public InterfaceScene {
public:
    engine::Ref<engine::RectTransform> viewport;
    engine::Ref<AboutBlockManager> aboutBlockManager;

    // Loads the scene the app object's hook names ("Start" when it names none).
    void OnClickBack();

protected:
    void Start() override;
    void Update() override;
};
