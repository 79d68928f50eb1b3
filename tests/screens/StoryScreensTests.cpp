#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "audio/NocterraAudioManager.h"
#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/platform/android/Bridge.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "product/NocterraApp.h"
#include "screens/stories/InterfaceStart.h"
#include "screens/stories/InterfaceStories.h"
#include "screens/stories/OverlayStoryController.h"
#include "screens/stories/StoryScenes.h"
#include "stories/Story.h"
#include "stories/StoryFilter.h"
#include "stories/StoryGroup.h"
#include "stories/StoryRepository.h"
#include "support/SceneTest.h"
#include "support/TestProduct.h"
#include "texts/TextProvider.h"

using engine::Prefs;

class StoryScreens : public SceneTest {
protected:
    StoryScreens() : SceneTest({"Menu", "HowTo", "Feedback"}) {}
    // Starts the app as on a second start (no how-to guide) and steps past the start cover.
    void Boot(bool firstStart = false) {
        if (!firstStart) Prefs::SetInt("misc/numappstarts", 1);
        engine::Engine::Current().Scenes().Load("Start");
        Step(4);
    }
    std::string Scene() const { return std::string(engine::Engine::Current().Scenes().ActiveSceneName()); }
    NocterraApp& App() { return *NocterraApp::Instance(); }
    InterfaceStart* Start() { return engine::FindFirst<InterfaceStart>(); }
    InterfaceStories* Stories() { return engine::FindFirst<InterfaceStories>(); }
    OverlayStoryController* Card() { return Stories()->overlayStoryController.Get(); }
    void OpenGroup(int index) {
        Start()->LoadGroup(index);
        Step(30);   // the fade-out, the load, the start
        ASSERT_EQ(Scene(), "Stories");
    }
    void Back(int frames = 1) {
        engine::Input::InjectKeyUp(engine::Key::Back);
        Step(frames);
    }
    std::vector<std::string> EntryNames() {
        std::vector<std::string> names;
        for (engine::Object* child : Stories()->panelStories->Children())
            if (child->IsAlive()) names.push_back(child->Name());
        return names;
    }
};

TEST_F(StoryScreens, GroupListHasOneSlotPerGroupAlternatingTemplates) {
    Boot();
    const auto& slots = Start()->Slots();
    ASSERT_EQ(slots.size(), 14u);
    for (size_t i = 0; i < slots.size(); ++i)
        EXPECT_EQ(slots[i]->GetObject().Name(), i % 2 == 0 ? "GroupSlotLeft" : "GroupSlotRight") << i;
    EXPECT_EQ(slots[0]->textName->text, "1");
    EXPECT_EQ(slots[0]->textNumTotalStories->text, "15 stories");
    EXPECT_FALSE(slots[0]->storiesToShowWithCurrentFilterWrapper->ActiveSelf());
    EXPECT_FALSE(Start()->filterBadgeInMenu->ActiveSelf());
    // Three previews, the first entry drawn last (on top).
    engine::Object* previews = slots[0]->storyPreviewContainer.Get();
    ASSERT_EQ(previews->ChildCount(), 3u);
    EXPECT_FLOAT_EQ(previews->GetChild(2)->GetComponent<engine::RectTransform>()->rotation, 7.1f);
    EXPECT_EQ(KelvaneApp::Instance()->CurrentInterfaceScene(), Start());
}

TEST_F(StoryScreens, FilteredCountsAndBadgeShowWhileTheFilterFilters) {
    Prefs::SetString("settings/filters/hard", "no");
    Boot();
    const auto& slots = Start()->Slots();
    EXPECT_TRUE(Start()->filterBadgeInMenu->ActiveSelf());
    EXPECT_TRUE(slots[0]->storiesToShowWithCurrentFilterWrapper->ActiveSelf());
    EXPECT_EQ(slots[0]->textNumStoriesToShowWithCurrentFilter->text,
              std::to_string(slots[0]->Group()->GetNumStoriesToShowWithCurrentFilters()));
}

TEST_F(StoryScreens, OpeningAGroupFadesOutThenLoadsItsListAtTheTop) {
    Boot();
    App().SetStoryListScrollLevel(0.3f);
    Start()->LoadGroup(99);   // out of range: the first group
    Step();
    EXPECT_EQ(Scene(), "Start");   // still fading
    Step(30);
    EXPECT_EQ(Scene(), "Stories");
    EXPECT_EQ(App().LastSelectedGroup()->GroupIndex(), 0);
    EXPECT_FLOAT_EQ(App().StoryListScrollLevel(), 1.f);
    EXPECT_EQ(Stories()->textGroupName->text, "1");
}

TEST_F(StoryScreens, LastLeaveRequestDuringAFadeWins) {
    Boot();
    Start()->LoadGroup(2);
    Step();
    Start()->OnClickMenu();
    Step(30);
    EXPECT_EQ(Scene(), "Menu");
    EXPECT_EQ(App().SceneToReturnFromMenu(), "Start");
}

TEST_F(StoryScreens, FirstStartOpensTheGuideOnlyAfterTheStartCover) {
    Boot(true);
    EXPECT_TRUE(App().ShowHowTo());
    EXPECT_EQ(Scene(), "Start");   // the cover was showing at the first start
    EXPECT_FALSE(App().startCover->GetObject().ActiveSelf());
    Start()->LoadGroup(0);
    Step(30);
    Back(40);   // back to the group list, whose next start opens the guide at once
    EXPECT_EQ(Scene(), "HowTo");
}

TEST_F(StoryScreens, ThumbnailsInIdOrderWithFeedbackAndSuggestEntries) {
    Prefs::SetInt("misc/numappstarts", 4);   // this start is the fifth: the prompt is due
    engine::Engine::Current().Scenes().Load("Start");
    Step(4);
    ASSERT_TRUE(App().ShouldShowFeedbackHeart());
    OpenGroup(0);
    auto names = EntryNames();
    ASSERT_EQ(names.size(), 16u);
    EXPECT_EQ(names[3], "FeedbackThumb");
    EXPECT_EQ(Stories()->StoryThumbControllers()[3]->StoryId(), StoryID::Accident);   // English has no story 1
    EXPECT_EQ(std::count(names.begin(), names.end(), "SuggestThumb"), 0);
    Back(40);
    OpenGroup(13);   // the last group of English ends with the suggest entry
    names = EntryNames();
    EXPECT_EQ(names.back(), "SuggestThumb");
}

TEST_F(StoryScreens, FilterHidesThumbnailsAndMarkingSolvedHidesItsThumb) {
    Prefs::SetString("settings/filters/solved", "no");
    Boot();
    OpenGroup(0);
    auto* glass = Stories()->StoryThumbControllers()[0].Get();
    ASSERT_EQ(glass->StoryId(), StoryID::GlassOfWater);
    EXPECT_TRUE(glass->Visible());
    Stories()->ShowBigStory(StoryID::GlassOfWater);
    Step();
    Card()->toggleSolved->SetIsOn(true);
    EXPECT_EQ(Prefs::GetString("stories/GlassOfWater/alreadychecked"), "yes");
    EXPECT_FALSE(glass->Visible());
    EXPECT_FALSE(glass->GetObject().ActiveSelf());
    EXPECT_TRUE(Card()->descriptionSolved->ActiveSelf());
    Card()->toggleSolved->SetIsOn(false);   // clearing it again leaves the thumb hidden
    EXPECT_EQ(Prefs::GetString("stories/GlassOfWater/alreadychecked"), "no");
    EXPECT_FALSE(glass->Visible());
}

TEST_F(StoryScreens, RandomPickOpensOnlyVisibleStories) {
    Prefs::SetString("settings/filters/easy", "no");
    Prefs::SetString("settings/filters/medium", "no");
    Boot();
    OpenGroup(0);
    int visible = 0;
    for (auto& t : Stories()->StoryThumbControllers()) visible += t->Visible();
    ASSERT_GT(visible, 0);
    for (int i = 0; i < 10; ++i) {
        Stories()->OnClickRandom();
        Step();
        ASSERT_TRUE(Card()->IsShowingStoryOrSolution());
        EXPECT_EQ(Card()->CurrentStory()->StoryDifficulty(), Story::Difficulty::Hard);
        Back(20);
    }
    Prefs::SetString("settings/filters/hard", "no");
    App().Filter()->SetHard(false);
    Restart();
    Boot();
    OpenGroup(0);
    Stories()->OnClickRandom();   // nothing visible: nothing opens
    EXPECT_FALSE(Card()->IsShowingStoryOrSolution());
}

TEST_F(StoryScreens, BackChainClosesOverlaysInOrderThenReturnsReleasingPictures) {
    Boot();
    OpenGroup(13);
    Stories()->ShowBigStory(StoryID::ChessTie);
    Step(20);
    Card()->OnClickSolution();
    Stories()->ShowSuggestStory(true);
    Step(20);
    Back(20);
    EXPECT_FALSE(Stories()->overlaySuggest->ActiveSelf());
    EXPECT_TRUE(Card()->IsShowingSolution());
    Back(20);
    EXPECT_FALSE(Card()->IsShowingSolution());
    EXPECT_TRUE(Card()->IsShowingStoryOrSolution());
    EXPECT_FALSE(Stories()->animatorStory->GetBool("ShowSolution"));
    Back(20);
    EXPECT_FALSE(Card()->IsShowingStoryOrSolution());
    EXPECT_FALSE(Stories()->animatorStory->GetBool("ShowStory"));
    EXPECT_TRUE(Card()->storyImage->sprite != nullptr);   // kept until the list goes
    auto story = App().Repository()->GetStory(StoryID::ChessTie);
    Back(40);
    EXPECT_EQ(Scene(), "Start");
    EXPECT_FALSE(engine::Resources::IsLoaded<engine::Texture>("Stories/Big/215"));
}

TEST_F(StoryScreens, AStoryTheLanguageLacksOpensNothing) {
    Boot();
    OpenGroup(0);
    Stories()->ShowBigStory(StoryID::ShockDeath);
    EXPECT_FALSE(Card()->IsShowingStoryOrSolution());
    EXPECT_FALSE(Stories()->overlayStory->ActiveSelf());
}

TEST_F(StoryScreens, MusicResumesWhereThePreviousCardLeftIt) {
    Boot();
    OpenGroup(0);
    auto& audio = *KelvaneAudioManager::Instance();
    Stories()->ShowBigStory(StoryID::GlassOfWater);
    Step(120);   // two seconds of music
    EXPECT_EQ(audio.MusicState(), KelvaneAudioManager::BackgroundMusicState::Normal);
    Card()->OnClickBackStory();
    const float kept = App().BackgroundMusicPosition();
    EXPECT_NEAR(kept, 2.0f, 0.2f);
    Step(60);
    Stories()->ShowBigStory(StoryID::LastTrain);
    Step(2);
    EXPECT_NEAR(audio.MusicChannel()->GetCurrentTime(), kept, 0.1f);
}

TEST_F(StoryScreens, CardSoundsAndSoundOff) {
    Boot();
    OpenGroup(0);
    auto& audio = *KelvaneAudioManager::Instance();
    Stories()->ShowBigStory(StoryID::GlassOfWater);
    EXPECT_TRUE(audio.CommonChannels()[0].IsPlaying());   // the flip
    Step(30);
    Card()->OnClickBackStory();
    Step(60);
    App().SetSoundEnabled(false);
    Stories()->ShowBigStory(StoryID::LastTrain);
    Step(30);
    EXPECT_EQ(audio.MusicState(), KelvaneAudioManager::BackgroundMusicState::NoMusic);
    for (const auto& channel : audio.CommonChannels()) EXPECT_FALSE(channel.IsPlaying());
}

TEST_F(StoryScreens, SharingTheSolutionSendsItsScreenshotAndText) {
    Boot();
    OpenGroup(0);
    Stories()->ShowBigStory(StoryID::GlassOfWater);
    Step(20);
    Card()->OnClickSolution();
    Step(30);
    Card()->OnShareSolution();
    Step(10);
    const auto& started = engine::android::Model::Current().startedActivities;
    ASSERT_EQ(started.size(), 1u);
    const std::string title(App().Repository()->GetStory(StoryID::GlassOfWater)->Title());
    EXPECT_EQ(started[0].extras.at("android.intent.extra.TEXT"),
              "Nocterra - " + title + ": Solution \n" + App().GetAppShareLink());
    EXPECT_EQ(started[0].extras.at("android.intent.extra.SUBJECT"), "Nocterra");
    const std::string shot = engine::Application::PersistentDataPath() + "/screenshot.png";
    EXPECT_EQ(started[0].extras.at("android.intent.extra.STREAM"), "file://" + shot);
    EXPECT_GT(std::filesystem::file_size(shot), 1000u);
    // The desktop's stand-in for the share sheet: a toast with the path and the text.
    engine::android::WaitForUiThread();
    const auto toasts = engine::android::Model::Current().Toasts();
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0].text, "Picture saved to " + shot + "\n" + started[0].extras.at("android.intent.extra.TEXT"));
}

TEST_F(StoryScreens, SuggestOverlayMailsAndCloses) {
    Boot();
    OpenGroup(13);
    Stories()->ShowSuggestStory(true);
    auto* suggest = Stories()->overlaySuggest->GetComponent<OverlaySuggestController>();
    suggest->OnSendStory();
    EXPECT_FALSE(Stories()->overlaySuggest->ActiveSelf());
    ASSERT_EQ(engine::Application::OpenedUrls().size(), 1u);
    const std::string& url = engine::Application::OpenedUrls()[0];
    EXPECT_TRUE(url.starts_with("mailto:" + TextProvider::GetText("AppEmail") + "?subject="));
    EXPECT_NE(url.find("Title%3A%0D%0A%0D%0A"), std::string::npos) << url;
    EXPECT_EQ(url.find('+'), std::string::npos);
}

TEST_F(StoryScreens, BackKeyOnTheGroupListQuits) {
    Boot();
    Back();
    EXPECT_TRUE(engine::Application::QuitRequested());
}

// The Thai stories carry their own line feeds (the card has no word spaces to break Thai at
// the reader's phrases): every written line of every riddle and solution must fit the card, or
// the card breaks it again and leaves a word or two alone on a line.
TEST_F(StoryScreens, EveryWrittenThaiLineFitsTheCard) {
    Prefs::SetString("settings/language", "th");
    Boot();
    ASSERT_EQ(App().Language(), KelvaneLanguage::Thai);
    OpenGroup(0);
    std::vector<std::string> broken;
    auto check = [&](const std::string& name, engine::Label* label) {
        ASSERT_GT(label->GetComponent<engine::RectTransform>()->Size().x, 0.f) << name << ": the text is laid out";
        const size_t written = static_cast<size_t>(std::count(label->text.begin(), label->text.end(), '\n')) + 1;
        if (label->Layout().lines.size() != written)
            broken.push_back(name + ": " + std::to_string(written) + " written lines shown as " +
                             std::to_string(label->Layout().lines.size()));
    };
    for (int i = 0; i < App().Repository()->GetNumberOfStories(); ++i) {
        const auto story = App().Repository()->GetStory(i);
        const std::string name = StoryIDName(story->Id());
        Stories()->ShowBigStory(story->Id());
        Step(2);
        ASSERT_TRUE(Card()->IsShowingStoryOrSolution()) << name;
        check(name + " riddle", Card()->textDescription.Get());
        Card()->OnClickSolution();
        Step(20);
        ASSERT_TRUE(Card()->IsShowingSolution()) << name;
        check(name + " solution", Card()->solutionDescription.Get());
        Back(20);
        Back(20);
    }
    EXPECT_TRUE(broken.empty()) << ::testing::PrintToString(broken);
    EXPECT_EQ(App().Repository()->GetNumberOfStories(), 147);
}
