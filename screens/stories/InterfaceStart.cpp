#include "screens/stories/InterfaceStart.h"

#include "core/StartCover.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "kit/SceneKit.h"
#include "product/NocterraApp.h"
#include "product/Tools.h"
#include "screens/stories/FadingSceneController.h"
#include "stories/StoryFilter.h"
#include "stories/StoryGroup.h"
#include "stories/StoryRepository.h"
#include "texts/AppTextProvider.h"

// ---- previews and slots ----

void StoryGroupPreviewController::InitializeStoryGroupPreview(const StoryPreviewInfo& info, Story& story) {
    if (auto* bg = imageBackgroundColor.Get()) bg->color = kit::FromBytes(story.BackgroundColor());
    if (auto* image = imageStoryPreview.Get()) image->sprite = story.GetStoryThumbnail();
    if (auto* rect = GetComponent<engine::RectTransform>()) {
        rect->anchoredPosition = {info.Position().x, info.Position().y};
        rect->rotation = info.Angle();
    }
}

void GroupSlotController::InitializeGroupSlot(std::shared_ptr<StoryGroup> group, const engine::Template& templateStoryPreview,
                                              std::function<void()> onClick) {
    storyGroup = std::move(group);
    onClickCallback = std::move(onClick);
    if (auto* l = textName.Get()) l->text = std::to_string(storyGroup->GroupIndex() + 1);
    if (auto* l = textNumTotalStories.Get())
        l->text = AppTextProvider::GetNumberOfStories(static_cast<int>(storyGroup->Stories().size()));
    NocterraApp* app = NocterraApp::Instance();
    const bool filtering = app && app->Filter() && app->Filter()->IsFiltering();
    if (auto* wrapper = storiesToShowWithCurrentFilterWrapper.Get()) wrapper->SetActive(filtering);
    if (filtering)
        if (auto* l = textNumStoriesToShowWithCurrentFilter.Get())
            l->text = std::to_string(storyGroup->GetNumStoriesToShowWithCurrentFilters());
    if (auto* bg = background.Get()) bg->color = storyGroup->BackgroundColor();
    engine::Object* container = storyPreviewContainer.Get();
    if (!container || !app || !app->Repository()) return;
    // From the last preview to the first: each new element draws over the earlier ones.
    const auto& previews = storyGroup->Previews();
    for (auto it = previews.rbegin(); it != previews.rend(); ++it) {
        auto story = app->Repository()->GetStory(it->StoryId());
        if (!story) continue;
        engine::Object* element = engine::Instantiate(templateStoryPreview, container);
        if (!element) continue;
        if (auto* r = element->GetComponent<engine::RectTransform>()) r->scale = {1, 1};
        if (auto* preview = element->GetComponent<StoryGroupPreviewController>()) preview->InitializeStoryGroupPreview(*it, *story);
    }
}

void GroupSlotController::OnClick() {
    if (onClickCallback) onClickCallback();
}

// ---- the screen ----

void InterfaceStart::Start() {
    InterfaceScene::Start();
    NocterraApp* app = NocterraApp::Instance();
    if (app && app->Repository()) {
        const auto groups = app->Repository()->GetStoryGroups();
        for (size_t i = 0; i < groups.size(); ++i) {
            const engine::Template& tmpl = (i % 2 == 0) ? templateGroupSlotLeft : templateGroupSlotRight;
            engine::Object* element = engine::Instantiate(tmpl, panelGroups.Get());
            if (!element) continue;
            if (auto* r = element->GetComponent<engine::RectTransform>()) r->scale = {1, 1};
            if (auto* slot = element->GetComponent<GroupSlotController>()) {
                const int index = static_cast<int>(i);
                engine::Ref<InterfaceStart> self(this);
                slot->InitializeGroupSlot(std::make_shared<StoryGroup>(groups[i]), templateStoryPreview, [self, index] {
                    if (self) self->LoadGroup(index);
                });
                slots.emplace_back(slot);
            }
        }
    }
    if (auto* badge = filterBadgeInMenu.Get()) badge->SetActive(app && app->Filter() && app->Filter()->IsFiltering());
    UpdateSoundsInOverlays();
    RestoreScrollLevel();
    if (auto kelvane = KelvaneApp::Instance()) {
        kelvane->OnSceneStarted(this);
        engine::Ref<InterfaceStart> self(this);
        kelvane->ManageStartCover([self](StartCoverController* cover) {
            if (self) self->ProcessInitialRedirects(cover);
        });
    }
    InitialSceneStartChecks();
}

void InterfaceStart::Update() {
    InterfaceScene::Update();
    if (engine::Input::GetKeyUp(engine::Key::Back)) engine::Application::Quit();
}

void InterfaceStart::UpdateSoundsInOverlays() {
    auto app = KelvaneApp::Instance();
    const bool on = app && app->SoundEnabled();
    for (auto& source : audioSourceAnimations)
        if (source) source->enabled = on;
}

void InterfaceStart::LoadGroup(int index) {
    NocterraApp* app = NocterraApp::Instance();
    if (!app || !app->Repository()) return;
    auto groups = app->Repository()->GetStoryGroups();
    if (groups.empty()) return;
    const size_t i = (index >= 0 && static_cast<size_t>(index) < groups.size()) ? static_cast<size_t>(index) : 0;
    app->SetLastSelectedGroup(std::make_shared<StoryGroup>(groups[i]));
    app->SetStoryListScrollLevel(1.f);
    LoadScene(Scenes::STORIES, true, true);
}

void InterfaceStart::OnClickMenu() {
    if (NocterraApp* app = NocterraApp::Instance()) app->SetSceneToReturnFromMenu(Scenes::START);
    LoadScene(Scenes::MENU, true, true);
}

void InterfaceStart::LoadScene(const std::string& scene, bool saveScrollLevel, bool fade) {
    if (saveScrollLevel) SaveScrollLevel();
    if (!fade || !fadingSceneController) {
        KelvaneApp::LoadAppScene(scene);
        return;
    }
    fadingSceneController->FadeOut([scene] { KelvaneApp::LoadAppScene(scene); });
}

void InterfaceStart::ProcessInitialRedirects(StartCoverController* startCoverController) {
    if (startCoverController) startCoverController->Hide();
}

void InterfaceStart::InitialSceneStartChecks() {
    auto kelvane = KelvaneApp::Instance();
    if (kelvane && kelvane->startCover && kelvane->startCover->GetObject().ActiveInHierarchy()) return;
    NocterraApp* app = NocterraApp::Instance();
    if (app && app->ShowHowTo()) LoadScene(Scenes::HOWTO, false, false);
}

void InterfaceStart::SaveScrollLevel() {
    if (NocterraApp* app = NocterraApp::Instance(); app && scrollRect)
        app->SetStoryGroupListScrollLevel(scrollRect->VerticalNormalizedPosition());
}

void InterfaceStart::RestoreScrollLevel() {
    if (NocterraApp* app = NocterraApp::Instance(); app && scrollRect)
        scrollRect->SetVerticalNormalizedPosition(app->StoryGroupListScrollLevel());
}

void InterfaceStart::SetVerticalScroll(float scrollLevel) {
    if (scrollRect) scrollRect->SetVerticalNormalizedPosition(scrollLevel);
}
