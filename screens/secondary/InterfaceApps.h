// screens/secondary/InterfaceApps.h
//
// The other-apps screen, scene "Apps": the app object's list of headings and apps, in its
// order, rebuilt at each start; an app row opens the app's Android store page.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/AppInfo.h"
#include "core/InterfaceScene.h"
#include "engine/core/Engine.h"
#include "engine/ui/UiBasics.h"

class SlotAppController : public engine::Component {
public:
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Image> imageIcon;
    engine::Ref<engine::Label> textName;
    engine::Ref<engine::Label> textDescription;
    std::shared_ptr<AppInfo> appInfo;

    void InitializeSlotApp(std::shared_ptr<AppInfo> info);
    // Opens the app's Android store page.
    void OnClick();
};

class SlotTextController : public engine::Component {
public:
    engine::Ref<engine::Label> text;

    void InitializeSlotText(const std::string& value);
};

class InterfaceApps : public InterfaceScene, public AppInfo::Icons {
public:
    engine::Ref<engine::Object> content;
    engine::Ref<engine::RectTransform> listViewport;
    engine::Template templateSlotApp;
    engine::Template templateSlotText;
    std::shared_ptr<engine::Sprite> iconSablewind;
    std::shared_ptr<engine::Sprite> iconNocterra;
    std::shared_ptr<engine::Sprite> iconMarlpit;
    std::shared_ptr<engine::Sprite> iconGorseway;
    std::shared_ptr<engine::Sprite> iconKestrelon;
    std::shared_ptr<engine::Sprite> iconWrenfold;
    std::shared_ptr<engine::Sprite> iconOxbowline;
    std::shared_ptr<engine::Sprite> iconQuillmark;
    std::shared_ptr<engine::Sprite> iconRookery;
    std::shared_ptr<engine::Sprite> iconVelloria;

    // Loads the scene stored by the app object for the way back ("Start" when none).
    void ClickBack();
    // The icon field of the app.
    std::shared_ptr<engine::Sprite> AppIcon(AppInfo::AppId id) const override;
    // The rows built at the start, in list order.
    const std::vector<engine::Ref<engine::Object>>& Rows() const { return rows; }

protected:
    void Start() override;
    void Update() override;

private:
    engine::Object* AddRow(const engine::Template& tmpl);

    std::vector<engine::Ref<engine::Object>> rows;
};
