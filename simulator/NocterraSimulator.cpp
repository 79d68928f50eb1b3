#include "simulator/NocterraSimulator.h"

#include <string>

#include "core/KelvaneHooks.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "product/NocterraApp.h"
#include "screens/secondary/HelpController.h"
#include "screens/secondary/InterfaceHowTo.h"
#include "screens/secondary/InterfaceLanguage.h"
#include "screens/secondary/InterfaceMenu.h"
#include "screens/stories/InterfaceStart.h"
#include "screens/stories/InterfaceStories.h"
#include "screens/stories/OverlayStoryController.h"
#include "stories/Story.h"
#include "stories/StoryFilter.h"
#include "stories/StoryRepository.h"
#include "texts/TextProvider.h"

namespace {

// The label's text component, added when the scene gave it none, so that the band's texts
// follow the language like every other fixed label.
TextProvider* TextComponentOf(engine::Label* label) {
    if (!label) return nullptr;
    auto* provider = label->GetObject().GetComponent<TextProvider>();
    if (!provider) provider = label->GetObject().AddComponent<TextProvider>();
    provider->textComponent = engine::Ref<engine::Label>(label);
    return provider;
}

void ShowBand(engine::Object* band, engine::Label* title, engine::Label* desc, bool show, int index) {
    if (show) {
        const std::string number = std::to_string(index + 1);
        if (TextProvider* t = TextComponentOf(title)) {
            t->idText = "TextBand" + number + "title";
            t->UpdateText();
        }
        if (TextProvider* d = TextComponentOf(desc)) {
            d->idText = "TextBand" + number + "desc";
            d->UpdateText();
        }
    }
    if (!band) return;
    // Over everything the screen shows, the story card included.
    if (show) band->SetAsLastSibling();
    band->SetActive(show);
}

void StepFailed(int step, const std::string& why) {
    engine::Log::Error("Simulator: the screenshot tour stops at step " + std::to_string(step) + ": " + why);
}

} // namespace

void ShowTextBand(InterfaceStart& screen, bool show, int index) {
    ShowBand(screen.textBand.Get(), screen.textBandTitle.Get(), screen.textBandDesc.Get(), show, index);
}

void ShowTextBand(InterfaceStories& screen, bool show, int index) {
    ShowBand(screen.textBand.Get(), screen.textBandTitle.Get(), screen.textBandDesc.Get(), show, index);
}

void NocterraSimulator::ResetSimulator() {
    KelvaneSimulator::ResetSimulator();
    NocterraApp* app = NocterraApp::Instance();
    if (!app) return;
    if (StoryRepository* repository = app->Repository())
        for (int i = 0; i < repository->GetNumberOfStories(); ++i)
            if (auto story = repository->GetStory(i)) story->SetAlreadyChecked(false);
    if (!IsScreenshotMode()) return;
    if (StoryFilter* filter = app->Filter()) {
        filter->SetEasy(true);
        filter->SetMedium(true);
        filter->SetHard(true);
        filter->SetSolved(true);
        filter->SetUnsolved(true);
        filter->SetChild(false);
    }
    app->SetShowHowTo(false);
    app->SetShowAskFeedback(false);
    app->SetSoundEnabled(false);
}

engine::Task NocterraSimulator::WaitSeconds(float seconds) {
    co_await engine::WaitSeconds(static_cast<double>(seconds) * engine::Time::TimeScale());
}

template <typename Screen>
Screen* NocterraSimulator::CurrentScreenOfKind(int step, const char* kind) const {
    auto* screen = dynamic_cast<Screen*>(SceneInterface());
    if (!screen) StepFailed(step, std::string("the current screen is not the ") + kind);
    return screen;
}

engine::Task NocterraSimulator::DoScreenshotsSimulation() {
    // The screens the tour last found, reused by the steps that follow. A screen goes away
    // with its scene, so every use tests that the kept one is still there.
    engine::Ref<InterfaceStart> start;
    engine::Ref<InterfaceStories> stories;
    engine::Ref<InterfaceHowTo> howTo;
    const auto keptGone = [](int step, const char* kind) {
        StepFailed(step, std::string("the ") + kind + " found earlier is gone");
    };

    // 0
    KELVANE_AWAIT(WaitSeconds(1.f));
    // 1: the group list opens the menu.
    if (auto* s = CurrentScreenOfKind<InterfaceStart>(1, "group list")) s->OnClickMenu();
    else co_return;
    KELVANE_AWAIT(WaitForNextScene());
    // 2: the menu opens the language screen.
    if (auto* m = CurrentScreenOfKind<InterfaceMenu>(2, "menu")) m->OnClickLanguage();
    else co_return;
    KELVANE_AWAIT(WaitForNextScene());
    // 3: the stories of the run's language, then back to the menu.
    if (auto* l = CurrentScreenOfKind<InterfaceLanguage>(3, "language screen")) {
        l->OnChangeLanguage();
        l->ClickBack();
    } else {
        co_return;
    }
    KELVANE_AWAIT(WaitForNextScene());
    // 4: the menu leads back to the group list.
    if (auto* m = CurrentScreenOfKind<InterfaceMenu>(4, "menu")) m->OnClickBack();
    else co_return;
    KELVANE_AWAIT(WaitForNextScene());
    // 5, 6: the group list with band 1.
    start = engine::Ref<InterfaceStart>(CurrentScreenOfKind<InterfaceStart>(5, "group list"));
    if (!start) co_return;
    ShowTextBand(*start, true, 0);
    KELVANE_AWAIT(WaitSeconds(1.5f));
    KELVANE_AWAIT(TakeScreenshot(""));
    // 7: the third group.
    if (!start) {
        keptGone(7, "group list");
        co_return;
    }
    ShowTextBand(*start, false, 0);
    start->LoadGroup(2);
    KELVANE_AWAIT(WaitForNextScene());
    // 8 to 10: the card of story 37 with band 2.
    stories = engine::Ref<InterfaceStories>(CurrentScreenOfKind<InterfaceStories>(8, "story list"));
    if (!stories) co_return;
    stories->ShowBigStory(StoryID::EmployeeOfTheMonth);
    ShowTextBand(*stories, true, 1);
    KELVANE_AWAIT(WaitSeconds(1.5f));
    KELVANE_AWAIT(WaitSeconds(1.5f));
    KELVANE_AWAIT(TakeScreenshot(""));
    KELVANE_AWAIT(WaitSeconds(0.5f));
    // 12, 13: its solution, blurred, with band 3.
    OverlayStoryController* card = stories ? stories->overlayStoryController.Get() : nullptr;
    if (!card) {
        if (stories) StepFailed(12, "the story list has no story card");
        else keptGone(12, "story list");
        co_return;
    }
    ShowTextBand(*stories, false, 0);
    card->OnClickSolution();
    if (engine::Object* blur = card->blurSolution.Get()) blur->SetActive(true);
    ShowTextBand(*stories, true, 2);
    KELVANE_AWAIT(WaitSeconds(1.5f));
    KELVANE_AWAIT(TakeScreenshot(""));
    KELVANE_AWAIT(WaitSeconds(0.5f));
    // 15 to 18: the card turned back and closed, then the story list.
    if (!stories) {
        keptGone(15, "story list");
        co_return;
    }
    if (auto* c = stories->overlayStoryController.Get())
        if (engine::Object* blur = c->blurSolution.Get()) blur->SetActive(false);
    ShowTextBand(*stories, false, 0);
    stories->OnBack();
    KELVANE_AWAIT(WaitSeconds(1.5f));
    if (!stories) {
        keptGone(16, "story list");
        co_return;
    }
    stories->OnBack();
    KELVANE_AWAIT(WaitSeconds(1.5f));
    KELVANE_AWAIT(WaitSeconds(1.5f));
    KELVANE_AWAIT(TakeScreenshot(""));
    // 19: the menu from the story list.
    if (!stories) {
        keptGone(19, "story list");
        co_return;
    }
    stories->OnClickMenu();
    KELVANE_AWAIT(WaitForNextScene());
    // 20: the how-to guide.
    if (auto* m = CurrentScreenOfKind<InterfaceMenu>(20, "menu")) m->OnClickHowTo();
    else co_return;
    KELVANE_AWAIT(WaitForNextScene());
    // 21 to 24: the guide's first page, then back to the menu.
    howTo = engine::Ref<InterfaceHowTo>(CurrentScreenOfKind<InterfaceHowTo>(21, "how-to guide"));
    if (!howTo) co_return;
    KELVANE_AWAIT(WaitSeconds(0.5f));
    if (AndroidScreenshots()) {
        KELVANE_AWAIT(WaitSeconds(1.5f));
        KELVANE_AWAIT(TakeScreenshot(""));
    }
    HelpController* help = howTo ? howTo->helpController.Get() : nullptr;
    if (!help) {
        if (howTo) StepFailed(24, "the how-to guide has no pager");
        else keptGone(24, "how-to guide");
        co_return;
    }
    help->OnGenericBack();
    KELVANE_AWAIT(WaitForNextScene());
    // 25: back to the story list.
    if (auto* m = CurrentScreenOfKind<InterfaceMenu>(25, "menu")) m->OnClickBack();
    else co_return;
    KELVANE_AWAIT(WaitForNextScene());
    // 26: back to the group list.
    if (auto* s = CurrentScreenOfKind<InterfaceStories>(26, "story list")) s->OnBack();
    else co_return;
    KELVANE_AWAIT(WaitForNextScene());
    // 27: the first group.
    start = engine::Ref<InterfaceStart>(CurrentScreenOfKind<InterfaceStart>(27, "group list"));
    if (!start) co_return;
    start->LoadGroup(0);
    KELVANE_AWAIT(WaitForNextScene());
    // 28 to 31: the card of story 0, then back to the group list.
    stories = engine::Ref<InterfaceStories>(CurrentScreenOfKind<InterfaceStories>(28, "story list"));
    if (!stories) co_return;
    stories->ShowBigStory(StoryID::GlassOfWater);
    if (AndroidScreenshots()) {
        KELVANE_AWAIT(WaitSeconds(1.5f));
        KELVANE_AWAIT(TakeScreenshot(""));
    }
    if (!stories) {
        keptGone(30, "story list");
        co_return;
    }
    stories->OnBack();
    KELVANE_AWAIT(WaitSeconds(1.5f));
    if (!stories) {
        keptGone(31, "story list");
        co_return;
    }
    stories->OnBack();
    KELVANE_AWAIT(WaitForNextScene());
    // 32: the second group.
    start = engine::Ref<InterfaceStart>(CurrentScreenOfKind<InterfaceStart>(32, "group list"));
    if (!start) co_return;
    start->LoadGroup(1);
    KELVANE_AWAIT(WaitForNextScene());
    // 33, 34: the card of story 19.
    stories = engine::Ref<InterfaceStories>(CurrentScreenOfKind<InterfaceStories>(33, "story list"));
    if (!stories) co_return;
    stories->ShowBigStory(StoryID::LethalDiner);
    KELVANE_AWAIT(WaitSeconds(1.5f));
    KELVANE_AWAIT(TakeScreenshot(""));
    // 35 to 39: the card of story 21, then back to the group list.
    if (!stories) {
        keptGone(35, "story list");
        co_return;
    }
    stories->OnBack();
    stories->ShowBigStory(StoryID::Fire);
    KELVANE_AWAIT(WaitSeconds(1.5f));
    if (AndroidScreenshots()) {
        KELVANE_AWAIT(WaitSeconds(1.5f));
        KELVANE_AWAIT(TakeScreenshot(""));
    }
    if (!stories) {
        keptGone(38, "story list");
        co_return;
    }
    stories->OnBack();
    KELVANE_AWAIT(WaitSeconds(1.5f));
    if (!stories) {
        keptGone(39, "story list");
        co_return;
    }
    stories->OnBack();
    KELVANE_AWAIT(WaitForNextScene());
    // 40: the tour ends on the group list.
    if (auto* s = dynamic_cast<InterfaceStart*>(SceneInterface())) start = engine::Ref<InterfaceStart>(s);
}

namespace {
// The first scene puts this product's simulator on an object of its own, once per run.
[[maybe_unused]] const bool kCreateHookRegistered = [] {
    KelvaneHooks::Register().createSimulator = [] {
        if (!KelvaneSimulator::Instance()) engine::Object::Create("Simulator")->AddComponent<NocterraSimulator>();
    };
    return true;
}();
} // namespace
