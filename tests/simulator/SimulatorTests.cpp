#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "audio/KelvaneAudioManager.h"
#include "audio/NocterraAudioManager.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/Prefs.h"
#include "product/NocterraApp.h"
#include "screens/secondary/HelpController.h"
#include "screens/secondary/InfoScenes.h"
#include "screens/secondary/InterfaceHowTo.h"
#include "screens/secondary/MenuScenes.h"
#include "screens/stories/InterfaceStart.h"
#include "screens/stories/InterfaceStories.h"
#include "screens/stories/OverlayStoryController.h"
#include "screens/stories/StoryScenes.h"
#include "simulator/NocterraSimulator.h"
#include "stories/Story.h"
#include "stories/StoryFilter.h"
#include "stories/StoryGroup.h"
#include "stories/StoryRepository.h"
#include "support/TestProduct.h"
#include "texts/KelvaneLanguageTools.h"
#include "texts/TextProvider.h"

namespace fs = std::filesystem;
using engine::Object;
using engine::Prefs;
using L = KelvaneLanguage;
using Kind = SimulationInfo::_Type;

namespace {

void StandInScene(engine::Scene&) { Object::Create("Screen")->AddComponent<TestScreen>(); }

std::string Code(KelvaneLanguage language) { return KelvaneLanguageTools::LanguageToString(language, "en"); }

// A simulator whose kinds record what they see and take a few shots.
class RecordingSimulator : public KelvaneSimulator {
public:
    struct Reset {
        std::string language;
        double time;
        KelvaneAudioManager::BackgroundMusicState musicBefore, musicAfter;
    };
    std::vector<std::string> events;
    std::vector<Reset> resets;
    std::vector<double> videoStarts;
    std::vector<int> videoScreenWidths;
    int shotsPerRun = 2;
    bool revisitGroupList = false;   // the tour loads the group list itself before its shots
    bool restartMusic = false;       // the tour leaves music playing for the next reset

    using KelvaneSimulator::RunCurrentSimulation;

    void ResetSimulator() override {
        auto audio = KelvaneAudioManager::Instance();
        const auto before = audio ? audio->MusicState() : KelvaneAudioManager::BackgroundMusicState::NoMusic;
        KelvaneSimulator::ResetSimulator();
        const auto after = audio ? audio->MusicState() : KelvaneAudioManager::BackgroundMusicState::NoMusic;
        resets.push_back({Language(), engine::Time::Now(), before, after});
    }

protected:
    std::string Language() const { return Code(KelvaneApp::Instance()->Language()); }

    engine::Task DoScreenshotsSimulation() override {
        events.push_back("begin " + Language());
        if (revisitGroupList) {
            KelvaneApp::LoadAppScene("Start");
            KELVANE_AWAIT(WaitForNextScene());
            events.push_back("group list again " + Language());
        }
        for (int i = 0; i < shotsPerRun; ++i) KELVANE_AWAIT(TakeScreenshot(""));
        if (restartMusic) {
            KelvaneApp::Instance()->SetSoundEnabled(true);
            NocterraAudioManager::PlayBackgroundMusic(0.f);
            co_await engine::WaitSeconds(0.8);
        }
        events.push_back("end " + Language());
    }
    engine::Task DoVideoSimulation() override {
        videoStarts.push_back(engine::Time::Now());
        videoScreenWidths.push_back(engine::Screen::Width());
        engine::Screen::SetSize(1080, 1920);
        if (restartMusic) {
            NocterraAudioManager::PlayBackgroundMusic(0.f);
            co_await engine::WaitSeconds(0.8);
        }
        events.push_back("video " + Language());
    }
    engine::Task DoCustom1Simulation() override {
        events.push_back("custom1 " + Language());
        co_await engine::NextFrame();
    }
};

// What a screenshot shows, read in the frame it is taken.
struct Shot {
    std::string language;
    int number = -1;
    std::string scene;
    bool band = false;
    int bandNumber = 0;   // the band whose texts the labels hold in the shot's language
    std::string bandTitle, bandDesc;
    int group = -1;                    // the story list's group
    std::optional<StoryID> card;       // the open story card
    bool solution = false, blur = false;
    bool howToFirstPage = false;
};

bool IsPng(const fs::path& file, int width, int height) {
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 24> head{};
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return false;
    const std::array<unsigned char, 8> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!std::equal(signature.begin(), signature.end(), head.begin())) return false;
    auto be32 = [&](int at) {
        return static_cast<int>((uint32_t(head[at]) << 24) | (uint32_t(head[at + 1]) << 16) |
                                (uint32_t(head[at + 2]) << 8) | uint32_t(head[at + 3]));
    };
    return be32(16) == width && be32(20) == height;
}

std::set<std::string> FilesIn(const fs::path& folder) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file()) names.insert(entry.path().filename().string());
    return names;
}

std::set<std::string> EntriesIn(const fs::path& folder) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) names.insert(entry.path().filename().string());
    return names;
}

std::set<std::string> Numbered(int count) {
    std::set<std::string> names;
    for (int i = 0; i < count; ++i) names.insert(std::to_string(i) + ".png");
    return names;
}

} // namespace

class Simulator : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Register();
    }
    void Register() {
        auto& scenes = engine::Engine::Current().Scenes();
        // The test's simulator comes first in the first scene: it registers, and the one the
        // app's first scene brings removes itself as a second simulator does.
        scenes.Register("Start", [this](engine::Scene& scene) {
            if (!KelvaneSimulator::Instance()) {
                Object* holder = Object::Create("TestSimulator");
                KelvaneSimulator* simulator = makeSimulator(holder);
                simulator->SetSimulations(queue);
            }
            BuildStartScene(scene);
        });
        scenes.Register("Stories", BuildStoriesScene);
        scenes.Register("Menu", BuildMenuScene);
        scenes.Register("Language", BuildLanguageScene);
        scenes.Register("HowTo", BuildHowToScene);
        for (const char* name : {"About", "Apps", "Feedback"}) scenes.Register(name, StandInScene);
    }
    void ReplaceScene(const char* name) { engine::Engine::Current().Scenes().Register(name, StandInScene); }

    // Starts the app as on a second start, with the queue handed to the new simulator.
    void Boot() {
        Prefs::SetInt("misc/numappstarts", 1);
        engine::Engine::Current().Scenes().Load("Start");
        Step(4);
        ASSERT_EQ(Scene(), "Start");
        ASSERT_TRUE(KelvaneSimulator::Instance());
    }
    // Steps until the queue is empty and no run is in progress (at most maxFrames).
    bool RunAll(int maxFrames = 12000) {
        auto sim = KelvaneSimulator::Instance();
        for (int i = 0; i < maxFrames; ++i) {
            if (!sim->HasPendingSimulations() && !sim->CurrentSimulation() && i > 2) {
                Step(5);
                return true;
            }
            Step();
        }
        return false;
    }
    // Records every screenshot as it is taken.
    void WatchShots() {
        engine::Engine::Current().AddPhaseHook(engine::Phase::Audio, [this] {
            auto sim = KelvaneSimulator::Instance();
            if (!sim) return;
            const int counter = sim->ScreenshotCounter();
            if (counter > lastCounter) shots.push_back(Read(counter - 1));
            lastCounter = counter;
        });
    }
    Shot Read(int number) {
        Shot s;
        s.language = Code(App().Language());
        s.number = number;
        s.scene = Scene();
        auto bandOf = [&s](auto* screen) {
            if (!screen) return;
            s.band = screen->textBand->ActiveInHierarchy();
            s.bandTitle = screen->textBandTitle->text;
            s.bandDesc = screen->textBandDesc->text;
            for (int n = 1; n <= 3; ++n)
                if (s.bandTitle == TextProvider::GetText("TextBand" + std::to_string(n) + "title") &&
                    s.bandDesc == TextProvider::GetText("TextBand" + std::to_string(n) + "desc"))
                    s.bandNumber = n;
        };
        if (s.scene == "Start") bandOf(engine::FindFirst<InterfaceStart>());
        if (auto* stories = engine::FindFirst<InterfaceStories>(); stories && s.scene == "Stories") {
            bandOf(stories);
            s.group = App().LastSelectedGroup()->GroupIndex();
            OverlayStoryController* card = stories->overlayStoryController.Get();
            if (card->IsShowingStoryOrSolution() && stories->overlayStory->ActiveInHierarchy())
                s.card = card->CurrentStory()->Id();
            s.solution = card->IsShowingSolution();
            s.blur = card->blurSolution->ActiveInHierarchy();
        }
        if (auto* howTo = engine::FindFirst<InterfaceHowTo>(); howTo && s.scene == "HowTo")
            s.howToFirstPage = howTo->helpController->overlayHelp1->ActiveInHierarchy();
        return s;
    }
    fs::path Folder(KelvaneLanguage language, const std::string& resolution = "1080x1920") {
        return KelvaneSimulator::Instance()->ScreenshotFolder(SimulationInfo(Kind::Screenshots, resolution, language));
    }
    fs::path ScreenshotsRoot() const { return fs::path(engine::Application::PersistentDataPath()) / "screenshots"; }
    std::string Scene() const { return std::string(engine::Engine::Current().Scenes().ActiveSceneName()); }
    NocterraApp& App() { return *NocterraApp::Instance(); }
    std::string Text(const char* id) { return TextProvider::GetText(id); }

    std::function<KelvaneSimulator*(Object*)> makeSimulator = [](Object* o) { return o->AddComponent<NocterraSimulator>(); };
    std::vector<SimulationInfo> queue;
    std::vector<Shot> shots;
    int lastCounter = 0;
};

// ---- availability ----

TEST_F(Simulator, ProductBuildIsNeverAvailableAndNeverStartsARun) {
    EXPECT_FALSE(KelvaneSimulator::IsAvailable());   // no simulator registered
    queue = {SimulationInfo(Kind::Screenshots, "1080x1920", L::Spanish)};
    Boot();
    auto sim = KelvaneSimulator::Instance();
    EXPECT_FALSE(KelvaneSimulator::IsAvailable());
    EXPECT_FALSE(sim->IsRunningSimulation());
    // Back on the group list several times: the queued run still never starts.
    for (int i = 0; i < 3; ++i) {
        KelvaneApp::LoadAppScene("Start");
        Step(120);
    }
    EXPECT_FALSE(sim->CurrentSimulation());
    EXPECT_EQ(sim->PendingSimulations().size(), 1u);
    EXPECT_EQ(App().Language(), L::English);
    EXPECT_FALSE(fs::exists(ScreenshotsRoot()));
}

TEST_F(Simulator, TheTestSwitchAnswersOnlyWithARegisteredSimulatorAndEndsWithTheEngine) {
    KelvaneSimulator::SetAvailableForTests(true);
    EXPECT_FALSE(KelvaneSimulator::IsAvailable());
    Boot();
    EXPECT_TRUE(KelvaneSimulator::IsAvailable());
    EXPECT_FALSE(KelvaneSimulator::Instance()->IsRunningSimulation());   // no run in progress
    Restart();
    Register();
    Boot();
    EXPECT_FALSE(KelvaneSimulator::IsAvailable());
}

TEST_F(Simulator, ASecondSimulatorRemovesItselfAndTheFirstSurvivesSceneLoads) {
    Boot();
    auto first = KelvaneSimulator::Instance();
    Object* second = Object::Create("Second");
    second->AddComponent<NocterraSimulator>();
    EXPECT_FALSE(second->IsAlive());
    KelvaneApp::LoadAppScene("Menu");
    Step(3);
    EXPECT_EQ(KelvaneSimulator::Instance(), first);
    EXPECT_TRUE(first);
}

// ---- the queue and the run sequence ----

TEST_F(Simulator, RunsFollowTheQueueOrderEachInItsOwnFolderCountingFromZero) {
    KelvaneSimulator::SetAvailableForTests(true);
    RecordingSimulator* rec = nullptr;
    makeSimulator = [&rec](Object* o) { return rec = o->AddComponent<RecordingSimulator>(); };
    queue = {SimulationInfo(Kind::Screenshots, "1080:1920", L::Spanish), SimulationInfo(Kind::Custom1, "x", L::French),
             SimulationInfo(Kind::Screenshots, "", L::German)};
    rec = nullptr;
    Boot();
    ASSERT_TRUE(RunAll());
    EXPECT_EQ(rec->events, (std::vector<std::string>{"begin es", "end es", "custom1 fr", "begin de", "end de"}));
    ASSERT_EQ(rec->resets.size(), 3u);
    EXPECT_EQ(rec->resets[0].language, "es");   // the language is set before the reset

    const fs::path spanish = ScreenshotsRoot() / ("v" + App().Version()) / "org.nocterra.riddles" / "es" / "1080~1920";
    EXPECT_EQ(FilesIn(spanish), Numbered(2));
    EXPECT_TRUE(IsPng(spanish / "1.png", 1080, 1920));
    // An empty resolution name: the files are in the language folder itself.
    const fs::path german = ScreenshotsRoot() / ("v" + App().Version()) / "org.nocterra.riddles" / "de";
    EXPECT_EQ(FilesIn(german), Numbered(2));
    EXPECT_FALSE(fs::exists(german.parent_path() / "fr"));   // the custom run captured nothing
    EXPECT_EQ(Scene(), "Start");
    EXPECT_EQ(App().Language(), L::German);
}

TEST_F(Simulator, AQueuedRunNeverStartsInsideTheRunInProgress) {
    KelvaneSimulator::SetAvailableForTests(true);
    RecordingSimulator* rec = nullptr;
    makeSimulator = [&rec](Object* o) {
        rec = o->AddComponent<RecordingSimulator>();
        rec->revisitGroupList = true;
        return rec;
    };
    queue = {SimulationInfo(Kind::Screenshots, "r", L::Italian), SimulationInfo(Kind::Screenshots, "r", L::Polish)};
    Boot();
    ASSERT_TRUE(RunAll());
    EXPECT_EQ(rec->events, (std::vector<std::string>{"begin it", "group list again it", "end it", "begin pl",
                                                     "group list again pl", "end pl"}));
    EXPECT_EQ(FilesIn(Folder(L::Italian, "r")), Numbered(2));
    EXPECT_EQ(FilesIn(Folder(L::Polish, "r")), Numbered(2));
}

TEST_F(Simulator, SetSimulationsReplacesTheQueueAndClearsTheCurrentRun) {
    KelvaneSimulator::SetAvailableForTests(true);
    RecordingSimulator* rec = nullptr;
    makeSimulator = [&rec](Object* o) {
        rec = o->AddComponent<RecordingSimulator>();
        rec->shotsPerRun = 50;
        return rec;
    };
    queue = {SimulationInfo(Kind::Screenshots, "r", L::Italian)};
    Boot();
    ASSERT_TRUE(rec->CurrentSimulation());
    EXPECT_EQ(rec->CurrentSimulation()->Language, L::Italian);
    rec->SetSimulations({SimulationInfo(Kind::Custom1, "", L::Czech), SimulationInfo(Kind::Custom1, "", L::Korean)});
    EXPECT_FALSE(rec->CurrentSimulation());
    EXPECT_EQ(rec->PendingSimulations().size(), 2u);
    EXPECT_EQ(rec->PendingSimulations()[0].Language, L::Czech);
    rec->SetSimulations({SimulationInfo(Kind::Custom1, "", L::Vietnamese)});
    ASSERT_EQ(rec->PendingSimulations().size(), 1u);
    EXPECT_EQ(rec->PendingSimulations()[0].Language, L::Vietnamese);
}

TEST_F(Simulator, AnotherScreenEndsTheWaitButOnlyTheGroupListStartsARun) {
    KelvaneSimulator::SetAvailableForTests(true);
    RecordingSimulator* rec = nullptr;
    makeSimulator = [&rec](Object* o) { return rec = o->AddComponent<RecordingSimulator>(); };
    Boot();
    rec->SetSimulations({SimulationInfo(Kind::Custom1, "", L::Czech)});
    KelvaneApp::LoadAppScene("Menu");
    Step(3);
    ASSERT_EQ(Scene(), "Menu");
    EXPECT_EQ(rec->SceneInterface(), KelvaneApp::Instance()->CurrentInterfaceScene());
    EXPECT_FALSE(rec->CurrentSimulation());
    EXPECT_TRUE(rec->HasPendingSimulations());
    EXPECT_TRUE(rec->events.empty());
    KelvaneApp::LoadAppScene("Start");
    ASSERT_TRUE(RunAll());
    EXPECT_EQ(rec->events, (std::vector<std::string>{"custom1 cs"}));
}

TEST_F(Simulator, OnlyTheFirstVideoRunSwitchesToTheVideoSizeAndWaitsAndNoneFadesTheMusic) {
    KelvaneSimulator::SetAvailableForTests(true);
    RecordingSimulator* rec = nullptr;
    makeSimulator = [&rec](Object* o) {
        rec = o->AddComponent<RecordingSimulator>();
        rec->restartMusic = true;
        rec->shotsPerRun = 0;
        return rec;
    };
    Prefs::SetString("settings/sound", "yes");
    Boot();
    NocterraAudioManager::PlayBackgroundMusic(0.f);
    Step(10);
    ASSERT_TRUE(KelvaneSimulator::IsFirstVideoSimulation());
    rec->SetSimulations({SimulationInfo(Kind::Screenshots, "", L::English), SimulationInfo(Kind::Videos, "", L::Spanish),
                         SimulationInfo(Kind::Videos, "", L::French)});
    KelvaneApp::LoadAppScene("Start");
    ASSERT_TRUE(RunAll());
    ASSERT_EQ(rec->resets.size(), 3u);
    ASSERT_EQ(rec->videoStarts.size(), 2u);
    EXPECT_GE(rec->videoStarts[0] - rec->resets[1].time, 5.0);
    EXPECT_LT(rec->videoStarts[1] - rec->resets[2].time, 0.5);
    EXPECT_EQ(rec->videoScreenWidths, (std::vector<int>{1920, 1080}));   // the kind restores 1080 after each
    EXPECT_FALSE(KelvaneSimulator::IsFirstVideoSimulation());
    using S = KelvaneAudioManager::BackgroundMusicState;
    for (const auto& r : rec->resets) ASSERT_NE(r.musicBefore, S::NoMusic) << r.language;
    EXPECT_EQ(rec->resets[0].musicAfter, S::FadeOut);              // screenshots: faded out
    EXPECT_EQ(rec->resets[1].musicAfter, rec->resets[1].musicBefore);   // videos: untouched
    EXPECT_EQ(rec->resets[2].musicAfter, rec->resets[2].musicBefore);
}

// ---- folders ----

TEST_F(Simulator, FolderNamesAreMadeOfSafeCharactersOnly) {
    struct Case {
        const char* name;
        const char* folder;
    };
    const Case cases[] = {
        {"1080x1920", "1080x1920"}, {"a:b:c", "a~b~c"},   {"", ""},           {"../x", ".._x"},
        {"..", "__"},               {".", "_"},           {"a/b\\c d", "a_b_c_d"}, {"v1.2-rc_3~", "v1.2-rc_3~"},
        {"é", "__"},                {"...", "___"},
    };
    for (const Case& c : cases) EXPECT_EQ(KelvaneSimulator::SafeFolderName(c.name), c.folder) << c.name;
}

TEST_F(Simulator, RunFoldersStayInsideTheScreenshotsTree) {
    Boot();
    const fs::path base = ScreenshotsRoot() / ("v" + App().Version()) / "org.nocterra.riddles";
    struct Case {
        KelvaneLanguage language;
        const char* resolution;
        fs::path folder;
    };
    const Case cases[] = {
        {L::English, "a:b", base / "en" / "a~b"},   {L::Latvian, "r", base / "en" / "r"},
        {L::Unknown, "r", base / "en" / "r"},       {L::Spanish, "", base / "es"},
        {L::French, "../../x", base / "fr" / ".._.._x"}, {L::German, "..", base / "de" / "__"},
    };
    for (const Case& c : cases) EXPECT_EQ(Folder(c.language, c.resolution), c.folder) << c.resolution;
}

// ---- the caption bands ----

TEST_F(Simulator, CaptionBandsShowTheirTextsAndHidingKeepsThem) {
    Boot();
    InterfaceStart* start = engine::FindFirst<InterfaceStart>();
    EXPECT_FALSE(start->textBand->ActiveSelf());   // hidden until shown
    ShowTextBand(*start, true, 2);
    EXPECT_TRUE(start->textBand->ActiveInHierarchy());
    EXPECT_EQ(start->textBandTitle->text, "ANSWER THEIR QUESTIONS");
    EXPECT_EQ(start->textBandDesc->text, Text("TextBand3desc"));
    ShowTextBand(*start, false, 0);
    EXPECT_FALSE(start->textBand->ActiveSelf());
    EXPECT_EQ(start->textBandTitle->text, "ANSWER THEIR QUESTIONS");

    start->LoadGroup(0);
    Step(30);
    ASSERT_EQ(Scene(), "Stories");
    InterfaceStories* stories = engine::FindFirst<InterfaceStories>();
    EXPECT_FALSE(stories->textBand->ActiveSelf());
    stories->ShowBigStory(StoryID::GlassOfWater);
    ShowTextBand(*stories, true, 0);
    // Drawn over the open story card.
    Object* band = stories->textBand.Get();
    EXPECT_EQ(band->SiblingIndex(), static_cast<int>(band->Parent()->ChildCount()) - 1);
    EXPECT_EQ(stories->textBandTitle->text, "IDEAL FOR GROUPS");
    EXPECT_EQ(stories->textBandDesc->text, Text("TextBand1desc"));
    ShowTextBand(*stories, false, 2);
    EXPECT_FALSE(stories->textBand->ActiveSelf());
    EXPECT_EQ(stories->textBandDesc->text, Text("TextBand1desc"));
}

// ---- the screenshot tour ----

TEST_F(Simulator, TourForTwoLanguagesSavesEightShotsOfTheScreensItNames) {
    KelvaneSimulator::SetAvailableForTests(true);
    queue = {SimulationInfo(Kind::Screenshots, "1080x1920", L::English),
             SimulationInfo(Kind::Screenshots, "1080x1920", L::Spanish)};
    WatchShots();
    Boot();
    ASSERT_TRUE(RunAll());
    EXPECT_FALSE(engine::Log::Contains("screenshot tour stops"));

    for (KelvaneLanguage language : {L::English, L::Spanish}) {
        const fs::path folder = Folder(language);
        EXPECT_EQ(FilesIn(folder), Numbered(8)) << folder;
        for (int i = 0; i < 8; ++i) EXPECT_TRUE(IsPng(folder / (std::to_string(i) + ".png"), 1080, 1920)) << i;
    }
    EXPECT_EQ(EntriesIn(ScreenshotsRoot() / ("v" + App().Version()) / "org.nocterra.riddles"),
              (std::set<std::string>{"en", "es"}));
    ASSERT_EQ(shots.size(), 16u);

    struct Expected {
        const char* scene;
        int band;   // 0: no band, else its number
        int group;
        std::optional<StoryID> card;
        bool solution;
    };
    const Expected tour[] = {
        {"Start", 1, -1, std::nullopt, false},
        {"Stories", 2, 2, StoryID::EmployeeOfTheMonth, false},
        {"Stories", 3, 2, StoryID::EmployeeOfTheMonth, true},
        {"Stories", 0, 2, std::nullopt, false},
        {"HowTo", 0, -1, std::nullopt, false},
        {"Stories", 0, 0, StoryID::GlassOfWater, false},
        {"Stories", 0, 1, StoryID::LethalDiner, false},
        {"Stories", 0, 1, StoryID::Fire, false},
    };
    for (size_t i = 0; i < shots.size(); ++i) {
        const Shot& s = shots[i];
        const Expected& e = tour[i % 8];
        SCOPED_TRACE("shot " + std::to_string(i));
        EXPECT_EQ(s.language, i < 8 ? "en" : "es");
        EXPECT_EQ(s.number, static_cast<int>(i % 8));
        EXPECT_EQ(s.scene, e.scene);
        EXPECT_EQ(s.band ? s.bandNumber : 0, e.band);
        EXPECT_EQ(s.group, e.group);
        EXPECT_EQ(s.card, e.card);
        EXPECT_EQ(s.solution, e.solution);
        EXPECT_EQ(s.blur, e.solution);
        EXPECT_EQ(s.howToFirstPage, std::string(e.scene) == "HowTo");
    }
    // The bands carry the texts of the run's language.
    const std::string englishTitle = shots[0].bandTitle;
    EXPECT_EQ(englishTitle, "IDEAL FOR GROUPS");
    EXPECT_EQ(shots[2].bandTitle, "ANSWER THEIR QUESTIONS");
    EXPECT_FALSE(shots[8].bandTitle.empty());
    EXPECT_NE(shots[8].bandTitle, englishTitle);
    EXPECT_EQ(shots[9].bandDesc, Text("TextBand2desc"));   // Spanish is current now
    EXPECT_EQ(Scene(), "Start");
}

TEST_F(Simulator, TourWithoutAdditionalShotsSavesFiveAndTheResetSettingsStay) {
    KelvaneSimulator::SetAvailableForTests(true);
    for (const char* key : {"hard", "solved"}) Prefs::SetString(std::string("settings/filters/") + key, "no");
    Prefs::SetString("settings/filters/child", "yes");
    Prefs::SetString("settings/sound", "yes");
    makeSimulator = [](Object* o) {
        auto* sim = o->AddComponent<NocterraSimulator>();
        sim->SetAndroidScreenshots(false);
        return sim;
    };
    WatchShots();
    Boot();
    App().SetStoryAlreadyChecked(StoryID::Accident, true);
    App().InitializeRepository();
    const auto before = App().RepositoryShared();
    ASSERT_TRUE(before->GetStory(StoryID::Accident)->AlreadyChecked());
    App().SetShowHowTo(true);
    App().SetShowAskFeedback(true);
    KelvaneSimulator::Instance()->SetSimulations({SimulationInfo(Kind::Screenshots, "", L::Spanish)});
    KelvaneApp::LoadAppScene("Start");
    ASSERT_TRUE(RunAll());

    EXPECT_EQ(FilesIn(Folder(L::Spanish, "")), Numbered(5));
    std::vector<std::pair<std::string, std::optional<StoryID>>> seen;
    for (const Shot& s : shots) seen.emplace_back(s.scene, s.card);
    EXPECT_EQ(seen, (decltype(seen){{"Start", std::nullopt},
                                    {"Stories", StoryID::EmployeeOfTheMonth},
                                    {"Stories", StoryID::EmployeeOfTheMonth},
                                    {"Stories", std::nullopt},
                                    {"Stories", StoryID::LethalDiner}}));
    // The reset unmarked the repository of before the tour in memory only.
    EXPECT_FALSE(before->GetStory(StoryID::Accident)->AlreadyChecked());
    EXPECT_TRUE(App().IsStoryAlreadyChecked(StoryID::Accident));
    // The language screen built the run's repository.
    EXPECT_NE(App().RepositoryShared(), before);
    EXPECT_EQ(App().Repository()->GetStory(StoryID::GlassOfWater)->Title(),
              [] {
                  StoryRepository spanish;
                  spanish.Initialize(L::Spanish);
                  return std::string(spanish.GetStory(StoryID::GlassOfWater)->Title());
              }());
    // Everything shown, no guide, no feedback entry, silent: stored and kept after the run.
    StoryFilter* f = App().Filter();
    EXPECT_TRUE(f->Easy() && f->Medium() && f->Hard() && f->Solved() && f->Unsolved());
    EXPECT_FALSE(f->Child());
    for (const char* key : {"easy", "medium", "hard", "solved", "unsolved"})
        EXPECT_EQ(Prefs::GetString(std::string("settings/filters/") + key, ""), "yes") << key;
    EXPECT_EQ(Prefs::GetString("settings/filters/child", ""), "no");
    EXPECT_EQ(Prefs::GetString("settings/sound", ""), "no");
    EXPECT_FALSE(App().ShowHowTo());
    EXPECT_FALSE(App().ShowAskFeedback());
    EXPECT_FALSE(App().SoundEnabled());
}

TEST_F(Simulator, AWrongScreenStopsTheTourWithALogLineAndTheNextRunStillComes) {
    struct Case {
        const char* standIn;   // the scene replaced by an empty screen
        int files;             // shots taken before the failing step
        const char* log;
    };
    const Case cases[] = {
        {"Stories", 1, "step 8: the current screen is not the story list"},
        {"HowTo", 4, "step 21: the current screen is not the how-to guide"},
        {"Language", 0, "step 3: the current screen is not the language screen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.standIn);
        Restart();   // on the same data folder: start without the earlier cases' files
        Register();
        std::error_code ec;
        fs::remove_all(ScreenshotsRoot(), ec);
        ReplaceScene(c.standIn);
        KelvaneSimulator::SetAvailableForTests(true);
        queue = {SimulationInfo(Kind::Screenshots, "a", L::English), SimulationInfo(Kind::Screenshots, "b", L::English)};
        Boot();
        ASSERT_TRUE(RunAll());
        EXPECT_TRUE(engine::Log::Contains(c.log));
        EXPECT_EQ(FilesIn(Folder(L::English, "a")), Numbered(c.files));
        EXPECT_EQ(FilesIn(Folder(L::English, "b")), Numbered(c.files));
        EXPECT_EQ(Scene(), "Start");
    }
}

TEST_F(Simulator, VideoAndCustomRunsOfTheAppCaptureNothing) {
    KelvaneSimulator::SetAvailableForTests(true);
    queue = {SimulationInfo(Kind::Videos, "", L::English), SimulationInfo(Kind::Custom1, "", L::Spanish),
             SimulationInfo(Kind::Custom2, "", L::French)};
    Boot();
    const double start = engine::Time::Now();
    ASSERT_TRUE(RunAll());
    EXPECT_GE(engine::Time::Now() - start, 5.0);   // the first video run's wait
    EXPECT_LT(engine::Time::Now() - start, 7.0);   // and nothing else of length
    EXPECT_FALSE(fs::exists(ScreenshotsRoot()));
    EXPECT_EQ(App().Language(), L::French);
    EXPECT_EQ(engine::Screen::Width(), KelvaneSimulator::RESOLUTION_VIDEO_WIDTH);
    EXPECT_EQ(engine::Screen::Height(), KelvaneSimulator::RESOLUTION_VIDEO_HEIGHT);
}
