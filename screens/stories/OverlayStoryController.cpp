#include "screens/stories/OverlayStoryController.h"

#include "android/KelvaneShare.h"
#include "audio/NocterraAudioManager.h"
#include "core/KelvaneLanguage.h"
#include "core/KelvaneTools.h"
#include "kit/SceneKit.h"
#include "product/NocterraApp.h"
#include "product/Tools.h"
#include "screens/stories/InterfaceStories.h"
#include "stories/Story.h"
#include "stories/StoryFilter.h"
#include "texts/KelvaneLanguageTools.h"
#include "texts/TextProvider.h"

void OverlayStoryController::Initialize(std::shared_ptr<Story> newStory, InterfaceStories* screen, StoryThumbController* thumb) {
    std::shared_ptr<Story> previous = std::move(story);
    story = std::move(newStory);
    storyThumbController = engine::Ref<StoryThumbController>(thumb);
    if (!story) return;
    const engine::Color text = kit::FromBytes(story->TextColor());
    const engine::Color ground = kit::FromBytes(story->BackgroundColor());
    for (engine::Image* image : {background.Get(), fadeDescription.Get(), fadeSolution.Get()})
        if (image) image->color = ground;
    if (auto* l = textTitle.Get()) l->text = std::string(story->Title());
    std::string riddle(story->Description()), solution(story->Solution());
    if (KelvaneLanguageTools::IsCurrentlyIdeogram()) {
        riddle = KelvaneTools::FormatChineseOrJapaneseText(riddle, ASIAN_CHARS_PER_LINE);
        solution = KelvaneTools::FormatChineseOrJapaneseText(solution, ASIAN_CHARS_PER_LINE);
    }
    if (auto* l = textDescription.Get()) l->text = riddle;
    if (auto* l = solutionDescription.Get()) l->text = solution;
    // A new card reads from its first line, wherever the last one's texts were scrolled to.
    for (engine::Label* l : {textDescription.Get(), solutionDescription.Get()})
        for (engine::Object* o = l ? l->GetObject().Parent() : nullptr; o; o = o->Parent())
            if (auto* scroll = o->GetComponent<engine::ScrollRect>()) {
                scroll->StopMovement();
                scroll->SetVerticalNormalizedPosition(1);
                break;
            }
    for (engine::Graphic* g : std::initializer_list<engine::Graphic*>{
             textTitle.Get(), textDescription.Get(), textButtonSolution.Get(), solutionTitle.Get(), solutionDescription.Get(),
             imageButtonSolution.Get(), imageBackStory.Get(), imageBackSolution.Get(), solvedCheckBackground.Get(),
             solvedCheckmark.Get(), testCheckSolved.Get(), imageDescriptionSolved.Get()})
        if (g) g->color = text;
    // Only one big picture at a time: the previous story's goes before the new one loads.
    if (auto* img = storyImage.Get()) img->sprite.reset();
    if (previous) previous->FreeStoryBig();
    Tools::UnloadUnusedResources(this);
    if (auto* img = storyImage.Get()) {
        img->sprite = story->GetStoryBig();
        // Decoded while the card is laid out and fades in.
        if (img->sprite && img->sprite->texture) img->sprite->texture->DecodeSoon();
    }
    interfaceStories = engine::Ref<InterfaceStories>(screen);
    if (auto* t = toggleSolved.Get()) t->SetIsOnWithoutNotify(story->AlreadyChecked());
    for (engine::Image* icon : {iconShareStory.Get(), iconShareSolution.Get()})
        if (icon) icon->color = text;
    isShowingStoryOrSolution = true;
    if (auto* badge = descriptionSolved.Get()) badge->SetActive(story->AlreadyChecked());
    if (auto* d = imageDifficulty.Get()) d->color = Story::GetDifficultyColor(story->StoryDifficulty());
}

void OverlayStoryController::OnClickSolution() {
    InterfaceStories* screen = interfaceStories.Get();
    if (screen && screen->animationBackground) screen->animationBackground->SetActive(true);
    if (screen && screen->animatorStory) screen->animatorStory->SetBool("ShowSolution", true);
    NocterraAudioManager::PlayFlipSolution();
    isShowingSolution = true;
}

void OverlayStoryController::OnClickBackSolution() {
    isShowingSolution = false;
    HideSolution();
}

void OverlayStoryController::HideSolution() {
    InterfaceStories* screen = interfaceStories.Get();
    if (screen && screen->animatorStory) screen->animatorStory->SetBool("ShowSolution", false);
    NocterraAudioManager::PlayFlipSolution();
}

void OverlayStoryController::OnClickBackStory() {
    isShowingStoryOrSolution = false;
    if (InterfaceStories* screen = interfaceStories.Get()) screen->ReturnToList();
}

void OverlayStoryController::FreeResources() {
    if (auto* img = storyImage.Get()) img->sprite.reset();
    if (story) story->FreeStoryBig();
}

void OverlayStoryController::OnToggleSolved(bool value) {
    if (!story) return;
    story->SetAlreadyChecked(value);
    story->SaveStoryState();
    if (auto* thumb = storyThumbController.Get()) thumb->SetChecked(value);
    if (auto* badge = descriptionSolved.Get()) badge->SetActive(value);
    NocterraApp* app = NocterraApp::Instance();
    StoryFilter* filter = app ? app->Filter() : nullptr;
    if (filter && !(value ? filter->Solved() : filter->Unsolved()))
        if (InterfaceStories* screen = interfaceStories.Get()) screen->ShowStorySlot(story->Id(), false);
}

std::string OverlayStoryController::GetShareText(bool solution) const {
    std::string text = TextProvider::GetText("AppName") + " - " + (story ? std::string(story->Title()) : std::string());
    if (solution) text += ": " + TextProvider::GetText("ShareSolution");
    return text;
}

void OverlayStoryController::OnShareStory() {
    if (InterfaceStories* screen = interfaceStories.Get(); screen && screen->shareScript)
        screen->shareScript->ShareScreenshot(GetShareText(false));
}

void OverlayStoryController::OnShareSolution() {
    if (InterfaceStories* screen = interfaceStories.Get(); screen && screen->shareScript)
        screen->shareScript->ShareScreenshot(GetShareText(true));
}

void OverlayStoryController::BlurSolution(bool blur) {
    if (auto* cover = blurSolution.Get()) cover->SetActive(blur);
}

void OverlaySuggestController::OnClickBack() {
    if (InterfaceStories* screen = interfaceStories.Get()) screen->ShowSuggestStory(false);
}

void OverlaySuggestController::OnSendStory() {
    KelvaneTools::RequestSendEmail(TextProvider::GetText("AppEmail"), TextProvider::GetText("SuggestSubject"),
                                   TextProvider::GetText("SuggestBody"));
    OnClickBack();
}
