// screens/stories/OverlayStoryController.h
//
// The story card: colours, title, riddle, big picture, difficulty and solved marks; it turns
// to the solution and back, stores the solved mark, and shares either side as a screenshot.
// The suggest overlay invites the user to mail a story of their own.
#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "engine/ui/UiBasics.h"

class Story;
class StoryThumbController;
class InterfaceStories;

class OverlayStoryController : public engine::Component {
public:
    static constexpr int ASIAN_CHARS_PER_LINE = 20;

    engine::Ref<engine::Image> background;
    engine::Ref<engine::Label> textTitle;
    engine::Ref<engine::Label> textDescription;
    engine::Ref<engine::Image> storyImage;
    engine::Ref<engine::Image> imageButtonSolution;
    engine::Ref<engine::Label> textButtonSolution;
    engine::Ref<engine::Toggle> toggleSolved;
    engine::Ref<engine::Image> imageBackStory;
    engine::Ref<engine::Image> imageBackSolution;
    engine::Ref<engine::Object> blurSolution;
    engine::Ref<engine::Image> solvedCheckBackground;
    engine::Ref<engine::Image> solvedCheckmark;
    engine::Ref<engine::Label> testCheckSolved;
    engine::Ref<engine::Label> solutionTitle;
    engine::Ref<engine::Label> solutionDescription;
    // Over the lower edge of the riddle's and the solution's boxes while they hold more text.
    engine::Ref<engine::Image> fadeDescription;
    engine::Ref<engine::Image> fadeSolution;
    engine::Ref<engine::Image> iconShareStory;
    engine::Ref<engine::Image> iconShareSolution;
    engine::Ref<engine::Image> imageDifficulty;
    engine::Ref<engine::Image> imageDescriptionSolved;
    engine::Ref<engine::Object> descriptionSolved;

    void Initialize(std::shared_ptr<Story> story, InterfaceStories* interfaceStories, StoryThumbController* thumb);
    void OnClickSolution();
    void OnClickBackSolution();
    void HideSolution();
    void OnClickBackStory();
    void FreeResources();
    void OnToggleSolved(bool value);
    void OnShareStory();
    void OnShareSolution();
    void BlurSolution(bool blur);
    bool IsShowingSolution() const { return isShowingSolution; }
    bool IsShowingStoryOrSolution() const { return isShowingStoryOrSolution; }
    // The story list's back action clears the flag before turning the card back.
    void ClearShowingSolution() { isShowingSolution = false; }
    Story* CurrentStory() const { return story.get(); }
    InterfaceStories* Screen() const { return interfaceStories.Get(); }

private:
    std::string GetShareText(bool solution) const;

    std::shared_ptr<Story> story;
    engine::Ref<StoryThumbController> storyThumbController;
    engine::Ref<InterfaceStories> interfaceStories;
    bool isShowingStoryOrSolution = false;
    bool isShowingSolution = false;
};

class OverlaySuggestController : public engine::Component {
public:
    engine::Ref<InterfaceStories> interfaceStories;
    void Initialize() {}
    void OnClickBack();
    void OnSendStory();
};
