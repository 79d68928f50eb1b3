// screens/stories/InterfaceStart.h
//
// The group list, scene "Start": one slot per story group, a menu button with the filter
// badge; a tap on a slot opens the group's story list. The back key quits the app.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/InterfaceScene.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/ui/UiBasics.h"

class FadingSceneController;
class StartCoverController;
class StoryGroup;
class StoryPreviewInfo;
class Story;

class StoryGroupPreviewController : public engine::Component {
public:
    engine::Ref<engine::Image> imageBackgroundColor;
    engine::Ref<engine::Image> imageStoryPreview;
    void InitializeStoryGroupPreview(const StoryPreviewInfo& info, Story& story);
};

class GroupSlotController : public engine::Component {
public:
    engine::Ref<engine::Label> textName;
    engine::Ref<engine::Label> textNumTotalStories;
    engine::Ref<engine::Label> textNumStoriesToShowWithCurrentFilter;
    engine::Ref<engine::Object> storiesToShowWithCurrentFilterWrapper;
    engine::Ref<engine::Image> background;
    engine::Ref<engine::Object> storyPreviewContainer;

    void InitializeGroupSlot(std::shared_ptr<StoryGroup> storyGroup, const engine::Template& templateStoryPreview,
                             std::function<void()> onClick);
    void OnClick();
    const std::shared_ptr<StoryGroup>& Group() const { return storyGroup; }

private:
    std::shared_ptr<StoryGroup> storyGroup;
    std::function<void()> onClickCallback;
};

class InterfaceStart : public InterfaceScene {
public:
    engine::Ref<engine::Object> panelGroups;
    engine::Template templateGroupSlotLeft;
    engine::Template templateGroupSlotRight;
    engine::Template templateStoryPreview;
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::Object> textBand;
    engine::Ref<engine::Object> filterBadgeInMenu;
    engine::Ref<engine::Label> textBandTitle;
    engine::Ref<engine::Label> textBandDesc;
    engine::Ref<FadingSceneController> fadingSceneController;
    std::vector<engine::Ref<engine::AudioSource>> audioSourceAnimations;

    bool IsInterfaceStart() override { return true; }
    void OnClickMenu();
    void LoadGroup(int index);
    void ProcessInitialRedirects(StartCoverController* startCoverController);
    void UpdateSoundsInOverlays();
    void SetVerticalScroll(float scrollLevel);
    const std::vector<engine::Ref<GroupSlotController>>& Slots() const { return slots; }

protected:
    void Start() override;
    void Update() override;

private:
    void LoadScene(const std::string& scene, bool saveScrollLevel, bool fade);
    void InitialSceneStartChecks();
    void SaveScrollLevel();
    void RestoreScrollLevel();

    std::vector<engine::Ref<GroupSlotController>> slots;
};
