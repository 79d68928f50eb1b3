// product/NocterraApp.h
//
// The product's app object: this product's answers to the framework's hooks, the state that
// outlives a screen (stories, filter, selected group, scroll positions, return scenes, music
// position) and the solved marks.
#pragma once

#include <memory>
#include <string>

#include "core/KelvaneApp.h"
#include "stories/StoryHolder.h"
#include "stories/StoryID.h"

class StoryRepository;
class StoryFilter;
class StoryGroup;

class NocterraApp : public KelvaneApp, public StoryHolder {
public:
    static constexpr const char* STORIES = "stories";
    static constexpr const char* ALREADYCHECKED = "alreadychecked";
    static constexpr const char* FILTERS = "filters";
    static constexpr const char* ROUTE_FILTERS = "settings/filters/";
    static constexpr const char* SHOWHOWTO = "showhowto";
    static constexpr const char* ROUTE_MISC_SHOWHOWTO = "misc/showhowto";
    static constexpr const char* ANDROID_PACKAGE_NAME = "org.nocterra.riddles";
    static constexpr const char* IOS_APP_ID = "6470000000";

    NocterraApp();
    ~NocterraApp() override;

    // The singleton when it is a NocterraApp, else nullptr.
    static NocterraApp* Instance();

    // ---- hooks ----
    void GetShareInfo(const std::string& result, std::string& shareText, std::string& appName) override;
    std::vector<AboutBlock> GetAppAboutBlocks() override;
    std::string GetSceneToReturnFromAbout() override;
    std::string GetAppText(const std::string& id) override;
    void GetFeedbackInfo(std::string& idTextMainDescription) override { idTextMainDescription = "FeedbackDesc"; }
    std::string GetAppUrlPart() override { return "nocterra"; }
    int GetCurrentPrivacyPolicyVersion() override { return 2; }
    bool HasBackgroundMusic() override { return true; }
    void OnFeedbackClickBack() override;
    void FirstTimeSpecificInitialization() override;
    std::vector<std::any> GetAppList() override;
    std::string GetIosAppId() override { return IOS_APP_ID; }
    std::string GetAndroidPackageName() override { return ANDROID_PACKAGE_NAME; }
    std::string GetAppColor() override { return "2F2F2F"; }

    // ---- state ----
    void InitializeRepository();
    bool IsSharingAllowed() const { return true; }
    StoryRepository* Repository() const override { return repository.get(); }
    std::shared_ptr<StoryRepository> RepositoryShared() const { return repository; }
    StoryFilter* Filter() const override { return filter.get(); }
    const std::shared_ptr<StoryGroup>& LastSelectedGroup() const { return lastSelectedGroup; }
    void SetLastSelectedGroup(std::shared_ptr<StoryGroup> group) { lastSelectedGroup = std::move(group); }
    float StoryGroupListScrollLevel() const { return storyGroupListScrollLevel; }
    void SetStoryGroupListScrollLevel(float level) { storyGroupListScrollLevel = level; }
    float StoryListScrollLevel() const { return storyListScrollLevel; }
    void SetStoryListScrollLevel(float level) { storyListScrollLevel = level; }
    const std::string& SceneToReturnFromMenu() const { return sceneToReturnFromMenu; }
    void SetSceneToReturnFromMenu(std::string scene) { sceneToReturnFromMenu = std::move(scene); }
    const std::string& SceneToReturnFromHowTo() const { return sceneToReturnFromHowTo; }
    void SetSceneToReturnFromHowTo(std::string scene) { sceneToReturnFromHowTo = std::move(scene); }
    float BackgroundMusicPosition() const { return backgroundMusicPosition; }
    void SetBackgroundMusicPosition(float position) { backgroundMusicPosition = position; }
    bool ShowHowTo() const { return showHowTo; }
    void SetShowHowTo(bool value);

    // ---- solved marks, keyed by the id's member name ----
    bool IsStoryAlreadyChecked(StoryID id) override;
    void SetStoryAlreadyChecked(StoryID id, bool alreadyChecked) override;

protected:
    void Awake() override;

private:
    static std::string GetStoryAlreadyCheckedKey(StoryID id);

    bool showHowTo = false;
    float backgroundMusicPosition = 0;
    std::shared_ptr<StoryRepository> repository;
    std::unique_ptr<StoryFilter> filter;
    float storyGroupListScrollLevel = 1.0f;
    float storyListScrollLevel = 1.0f;
    std::shared_ptr<StoryGroup> lastSelectedGroup;
    std::string sceneToReturnFromMenu;
    std::string sceneToReturnFromHowTo;
};
