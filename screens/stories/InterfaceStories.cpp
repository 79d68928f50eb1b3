#include "screens/stories/InterfaceStories.h"

#include "audio/NocterraAudioManager.h"
#include "engine/base/Log.h"
#include "engine/platform/Input.h"
#include "engine/platform/Random.h"
#include "engine/resources/Resources.h"
#include "kit/SceneKit.h"
#include "product/NocterraApp.h"
#include "product/Tools.h"
#include "screens/stories/FadingSceneController.h"
#include "screens/stories/OverlayStoryController.h"
#include "stories/StoryFilter.h"
#include "stories/StoryGroup.h"
#include "stories/StoryRepository.h"

namespace {

engine::Object* Make(const engine::Template& tmpl, engine::Object* parent) {
    engine::Object* element = engine::Instantiate(tmpl, parent);
    if (element)
        if (auto* r = element->GetComponent<engine::RectTransform>()) r->scale = {1, 1};
    return element;
}
} // namespace

// ---- entries ----

void StoryThumbController::InitializeStoryThumb(Story& story, InterfaceStories* screen) {
    const engine::Color text = kit::FromBytes(story.TextColor());
    if (auto* l = textTitle.Get()) {
        l->text = std::string(story.Title());
        l->color = text;
    }
    if (auto* bg = background.Get()) bg->color = kit::FromBytes(story.BackgroundColor());
    if (auto* icon = iconSolved.Get()) icon->color = text;
    if (auto* img = image.Get()) img->sprite = story.GetStoryThumbnail();
    interfaceStories = engine::Ref<InterfaceStories>(screen);
    storyID = story.Id();
    SetChecked(story.AlreadyChecked());
    if (auto* d = imageDifficulty.Get()) d->color = Story::GetDifficultyColor(story.StoryDifficulty());
}

void StoryThumbController::SetChecked(bool solved) {
    if (auto* icon = iconSolved.Get()) icon->GetObject().SetActive(solved);
}

void StoryThumbController::OnStoryClick() {
    if (auto* screen = interfaceStories.Get()) screen->ShowBigStory(storyID);
}

void StoryThumbController::EnableImage(bool enable) {
    for (engine::Component* c : std::initializer_list<engine::Component*>{image.Get(), textTitle.Get(), background.Get(),
                                                                          imageDifficulty.Get()})
        if (c) c->GetObject().SetActive(enable);
}

void SuggestThumbController::OnSuggestClick() {
    if (auto* screen = interfaceStories.Get()) screen->ShowSuggestStory(true);
}

// ---- the screen ----

void InterfaceStories::Start() {
    InterfaceScene::Start();
    storyThumbControllers.clear();
    NocterraApp* app = NocterraApp::Instance();
    const auto group = app ? app->LastSelectedGroup() : nullptr;
    if (group) {
        if (auto* l = textGroupName.Get()) l->text = std::to_string(group->GroupIndex() + 1);
        const auto& stories = group->Stories();
        for (size_t i = 0; i < stories.size(); ++i) {
            if (static_cast<int>(i) == FEEDBACK_STORY_INDEX && app->ShouldShowFeedbackHeart()) AddFeedbackThumb();
            if (StoryThumbController* thumb = AddStoryThumb(*stories[i])) storyThumbControllers.emplace_back(thumb);
        }
        if (app->Repository() && group->GroupIndex() == static_cast<int>(app->Repository()->GetStoryGroups().size()) - 1)
            AddSuggestThumb();
    }
    ApplyStoriesFiltering();
    UpdateSoundsInOverlays();
    RestoreScrollLevel();
    if (auto kelvane = KelvaneApp::Instance()) kelvane->OnSceneStarted(this);
}

void InterfaceStories::Update() {
    InterfaceScene::Update();
    if (engine::Input::GetKeyUp(engine::Key::Back)) OnBack();
}

StoryThumbController* InterfaceStories::AddStoryThumb(Story& story) {
    engine::Object* element = Make(templateStoryThumb, panelStories.Get());
    auto* thumb = element ? element->GetComponent<StoryThumbController>() : nullptr;
    if (thumb) thumb->InitializeStoryThumb(story, this);
    return thumb;
}

void InterfaceStories::AddFeedbackThumb() {
    engine::Object* element = Make(templateFeedbackThumb, panelStories.Get());
    if (!element) return;
    feedbackThumb = engine::Ref<engine::Object>(element);
    engine::Ref<InterfaceStories> self(this);
    if (auto* entry = element->GetComponent<FeedbackThumbController>())
        entry->onClickFeedbackCallback = [self] {
            if (self) self->LoadSceneFeedback();
        };
}

void InterfaceStories::AddSuggestThumb() {
    engine::Object* element = Make(templateSuggestThumb, panelStories.Get());
    if (!element) return;
    suggestThumb = engine::Ref<engine::Object>(element);
    if (auto* entry = element->GetComponent<SuggestThumbController>()) entry->interfaceStories = engine::Ref<InterfaceStories>(this);
}

void InterfaceStories::ApplyStoriesFiltering() {
    NocterraApp* app = NocterraApp::Instance();
    for (auto& ref : storyThumbControllers) {
        StoryThumbController* thumb = ref.Get();
        if (!thumb) continue;
        const bool show = StoryGroup::ShouldShowStory(thumb->StoryId(), app ? app->Filter() : nullptr);
        thumb->GetObject().SetActive(show);
        thumb->SetVisible(show);
    }
}

void InterfaceStories::UpdateSoundsInOverlays() {
    auto app = KelvaneApp::Instance();
    const bool on = app && app->SoundEnabled();
    for (auto& source : audioSourceAnimations)
        if (source) source->enabled = on;
}

// ---- the card ----

void InterfaceStories::ShowBigStory(StoryID idStory) {
    NocterraApp* app = NocterraApp::Instance();
    auto story = app && app->Repository() ? app->Repository()->GetStory(idStory) : nullptr;
    if (story) ShowBigStory(*story);
}

void InterfaceStories::ShowBigStory(Story& story) {
    if (auto* overlay = overlayStory.Get()) overlay->SetActive(true);
    StoryThumbController* thumb = GetStoryThumbController(story.Id());
    NocterraApp* app = NocterraApp::Instance();
    if (auto* card = overlayStoryController.Get()) {
        auto shared = app && app->Repository() ? app->Repository()->GetStory(story.Id()) : nullptr;
        card->Initialize(shared, this, thumb);
    }
    if (auto* a = animatorStory.Get()) a->SetBool("ShowStory", true);
    NocterraAudioManager::PlayFlipCard();
    NocterraAudioManager::PlayBackgroundMusic(app ? app->BackgroundMusicPosition() : 0.f);
}

StoryThumbController* InterfaceStories::GetStoryThumbController(StoryID id) {
    if (engine::Object* panel = panelStories.Get())
        for (engine::Object* child : panel->Children()) {
            if (!child->IsAlive()) continue;
            auto* thumb = child->GetComponent<StoryThumbController>();
            if (thumb && thumb->StoryId() == id) return thumb;
        }
    engine::Log::Error("No StoryThumbController for story " + Tools::StoryIDToString(id));
    return nullptr;
}

void InterfaceStories::ReturnToList() {
    if (auto* bg = animationBackground.Get()) bg->SetActive(false);
    if (auto* a = animatorStory.Get()) a->SetBool("ShowStory", false);
    NocterraApp* app = NocterraApp::Instance();
    if (auto audio = KelvaneAudioManager::Instance()) {
        const float position = audio->StopBackgroundMusic();
        if (app) app->SetBackgroundMusicPosition(position);
    }
    NocterraAudioManager::PlayFlipCard();
}

void InterfaceStories::ShowStorySlot(StoryID id, bool show) {
    for (auto& ref : storyThumbControllers)
        if (StoryThumbController* thumb = ref.Get(); thumb && thumb->StoryId() == id) {
            thumb->GetObject().SetActive(show);
            thumb->SetVisible(show);
            return;
        }
}

void InterfaceStories::OnClickRandom() {
    std::vector<StoryThumbController*> visible;
    for (auto& ref : storyThumbControllers)
        if (StoryThumbController* thumb = ref.Get(); thumb && thumb->Visible()) visible.push_back(thumb);
    if (visible.empty()) return;
    visible[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(visible.size())))]->OnStoryClick();
}

void InterfaceStories::ShowSuggestStory(bool show) {
    if (engine::Object* overlay = overlaySuggest.Get()) {
        overlay->SetActive(show);
        if (show)
            if (auto* suggest = overlay->GetComponent<OverlaySuggestController>()) suggest->Initialize();
    }
}

// ---- leaving ----

void InterfaceStories::OnBack() {
    OverlayStoryController* card = overlayStoryController.Get();
    if (engine::Object* suggest = overlaySuggest.Get(); suggest && suggest->ActiveSelf()) {
        ShowSuggestStory(false);
    } else if (card && card->IsShowingSolution()) {
        card->ClearShowingSolution();
        card->HideSolution();
    } else if (card && card->IsShowingStoryOrSolution()) {
        card->OnClickBackStory();
    } else {
        if (card) card->FreeResources();
        FreeCurrentStoryThumbnails();
        Tools::UnloadUnusedResources(this);
        LoadScene(Scenes::START, true);
    }
}

void InterfaceStories::OnClickMenu() {
    SaveScrollLevel();
    if (NocterraApp* app = NocterraApp::Instance()) app->SetSceneToReturnFromMenu(Scenes::STORIES);
    KelvaneApp::LoadAppScene(Scenes::MENU);
}

void InterfaceStories::LoadSceneFeedback() {
    SaveScrollLevel();
    if (auto app = KelvaneApp::Instance()) app->LoadFeedbackScene();
}

void InterfaceStories::LoadScene(const std::string& scene, bool saveScrollLevel) {
    if (saveScrollLevel) SaveScrollLevel();
    if (!fadingSceneController) {
        KelvaneApp::LoadAppScene(scene);
        return;
    }
    fadingSceneController->FadeOut([scene] { KelvaneApp::LoadAppScene(scene); });
}

void InterfaceStories::FreeCurrentStoryThumbnails() {
    if (NocterraApp* app = NocterraApp::Instance(); app && app->LastSelectedGroup())
        for (const auto& story : app->LastSelectedGroup()->Stories())
            if (story) story->FreeStoryThumbnail();
    engine::Resources::UnloadUnusedAssets();
}

void InterfaceStories::SaveScrollLevel() {
    if (NocterraApp* app = NocterraApp::Instance(); app && scrollRect)
        app->SetStoryListScrollLevel(scrollRect->VerticalNormalizedPosition());
}

void InterfaceStories::RestoreScrollLevel() {
    if (NocterraApp* app = NocterraApp::Instance(); app && scrollRect)
        scrollRect->SetVerticalNormalizedPosition(app->StoryListScrollLevel());
}

void InterfaceStories::SetVerticalScroll(float scrollLevel) {
    if (scrollRect) scrollRect->SetVerticalNormalizedPosition(scrollLevel);
}
