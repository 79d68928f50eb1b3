// screens/stories/InterfaceStories.h
//
// The story list, scene "Stories": the selected group's stories as thumbnails in id order,
// hidden as the filter says, a feedback entry before the fourth story while the feedback
// prompt is due, a suggest entry after the last group's stories; the story card and the
// suggest overlay are overlays of the same scene.
#pragma once

#include <vector>

#include "core/InterfaceScene.h"
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/ui/UiBasics.h"
#include "stories/StoryID.h"

class FadingSceneController;
class KelvaneShare;
class OverlayStoryController;
class InterfaceStories;
class Story;

class StoryThumbController : public engine::Component {
public:
    engine::Ref<engine::Label> textTitle;
    engine::Ref<engine::Image> background;
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Image> iconSolved;
    engine::Ref<engine::Image> imageDifficulty;

    void InitializeStoryThumb(Story& story, InterfaceStories* interfaceStories);
    void SetChecked(bool solved);
    void OnStoryClick();
    void EnableImage(bool enable);

    StoryID StoryId() const { return storyID; }
    InterfaceStories* Screen() const { return interfaceStories.Get(); }
    bool Visible() const { return visible; }
    void SetVisible(bool value) { visible = value; }

private:
    StoryID storyID = StoryID::GlassOfWater;
    engine::Ref<InterfaceStories> interfaceStories;
    bool visible = false;
};

class FeedbackThumbController : public engine::Component {
public:
    std::function<void()> onClickFeedbackCallback;
    void Initialize(std::function<void()> onClickFeedback) { onClickFeedbackCallback = std::move(onClickFeedback); }
    void OnFeedbackClick() {
        if (onClickFeedbackCallback) onClickFeedbackCallback();
    }
};

class SuggestThumbController : public engine::Component {
public:
    engine::Ref<InterfaceStories> interfaceStories;
    void Initialize(InterfaceStories* screen) { interfaceStories = engine::Ref<InterfaceStories>(screen); }
    void OnSuggestClick();
};

class InterfaceStories : public InterfaceScene {
public:
    static constexpr int FEEDBACK_STORY_INDEX = 3;

    engine::Template templateStoryThumb;
    engine::Template templateFeedbackThumb;
    engine::Template templateSuggestThumb;
    engine::Ref<engine::Object> animationBackground;
    engine::Ref<engine::Object> panelStories;
    engine::Ref<engine::Object> overlayStory;
    engine::Ref<OverlayStoryController> overlayStoryController;
    engine::Ref<engine::Animator> animatorStory;
    engine::Ref<engine::Object> overlaySuggest;
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::Label> textGroupName;
    engine::Ref<engine::Object> textBand;
    engine::Ref<engine::Label> textBandTitle;
    engine::Ref<engine::Label> textBandDesc;
    engine::Ref<KelvaneShare> shareScript;
    engine::Ref<engine::Object> feedbackThumb;
    engine::Ref<engine::Object> suggestThumb;
    std::vector<engine::Ref<engine::AudioSource>> audioSourceAnimations;
    engine::Ref<FadingSceneController> fadingSceneController;

    void ShowBigStory(StoryID idStory);
    void ReturnToList();
    void ShowStorySlot(StoryID id, bool show);
    void ShowSuggestStory(bool show);
    void OnBack();
    void OnClickMenu();
    void OnClickRandom();
    void UpdateSoundsInOverlays();
    void SetVerticalScroll(float scrollLevel);
    const std::vector<engine::Ref<StoryThumbController>>& StoryThumbControllers() const { return storyThumbControllers; }

protected:
    void Start() override;
    void Update() override;

private:
    void ShowBigStory(Story& story);
    StoryThumbController* GetStoryThumbController(StoryID id);
    StoryThumbController* AddStoryThumb(Story& story);
    void AddFeedbackThumb();
    void AddSuggestThumb();
    void ApplyStoriesFiltering();
    void FreeCurrentStoryThumbnails();
    void LoadScene(const std::string& scene, bool saveScrollLevel);
    void LoadSceneFeedback();
    void SaveScrollLevel();
    void RestoreScrollLevel();

    std::vector<engine::Ref<StoryThumbController>> storyThumbControllers;
};
