#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <optional>

#include "audio/NocterraAudioManager.h"
#include "engine/base/Log.h"
#include "engine/platform/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/PointerTools.h"
#include "product/NocterraApp.h"
#include "screens/secondary/InterfaceMenu.h"
#include "screens/secondary/MenuScenes.h"
#include "screens/stories/InterfaceStart.h"
#include "screens/stories/InterfaceStories.h"
#include "screens/stories/StoryScenes.h"
#include "stories/Story.h"
#include "stories/StoryFilter.h"
#include "stories/StoryGroup.h"
#include "stories/StoryRepository.h"
#include "support/SceneTest.h"
#include "support/TestProduct.h"
#include "texts/TextProvider.h"

using engine::Object;
using engine::Prefs;

namespace {

// Stands in for the screens that other parts of the app build.

constexpr std::array<const char*, 6> kFilterKeys = {"easy", "medium", "hard", "solved", "unsolved", "child"};
using Switches = std::array<bool, 6>;   // easy, medium, hard, solved, unsolved, child

Object* FindIn(Object* o, const std::string& name) {
    if (!o->IsAlive()) return nullptr;
    if (o->Name() == name && o->ActiveInHierarchy()) return o;
    for (Object* child : o->Children())
        if (Object* found = FindIn(child, name)) return found;
    return nullptr;
}

} // namespace

class MenuScreens : public SceneTest {
protected:
    MenuScreens() : SceneTest({"HowTo", "About", "Apps", "Feedback"}) {}
    // Starts the app as on a second start (no how-to guide), on the group list.
    void Boot() {
        Prefs::SetInt("misc/numappstarts", 1);
        engine::Engine::Current().Scenes().Load("Start");
        Step(4);
        ASSERT_EQ(Scene(), "Start");
    }
    // Opens the menu as a screen does that has recorded itself as the return scene.
    void OpenMenu(const std::string& returnScene) {
        App().SetSceneToReturnFromMenu(returnScene);
        KelvaneApp::LoadAppScene("Menu");
        Step(2);
        ASSERT_EQ(Scene(), "Menu");
    }
    std::string Scene() const { return std::string(engine::Engine::Current().Scenes().ActiveSceneName()); }
    NocterraApp& App() { return *NocterraApp::Instance(); }
    InterfaceMenu* Menu() { return engine::FindFirst<InterfaceMenu>(); }
    OverlayMenuController* Overlay() { return Menu()->overlayMenuController.Get(); }
    std::array<engine::Toggle*, 6> Toggles() {
        auto* o = Overlay();
        return {o->toggleEasy.Get(),   o->toggleMedium.Get(),   o->toggleHard.Get(),
                o->toggleSolved.Get(), o->toggleUnsolved.Get(), o->toggleChild.Get()};
    }
    Switches Shown() {
        Switches s{};
        auto toggles = Toggles();
        for (size_t i = 0; i < s.size(); ++i) s[i] = toggles[i]->IsOn();
        return s;
    }
    Switches FilterFlags() {
        const StoryFilter& f = *App().Filter();
        return {f.Easy(), f.Medium(), f.Hard(), f.Solved(), f.Unsolved(), f.Child()};
    }
    Object* Find(const std::string& name) {
        for (Object* root : engine::Engine::Current().Roots())
            if (Object* found = FindIn(root, name)) return found;
        return nullptr;
    }
    // A tap on a named element, routed at the next frame, then a frame for the scene load.
    void Tap(const std::string& name) {
        Object* o = Find(name);
        ASSERT_NE(o, nullptr) << name;
        ASSERT_TRUE(engine::InjectTap(*o)) << name;
        Step(2);
    }
    void Back() {
        engine::Input::InjectKeyUp(engine::Key::Back);
        Step(2);
    }
};

TEST_F(MenuScreens, SwitchesShowTheStoredFilterAndSound) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> stored;
        Switches shown;
        bool sound;
    };
    const std::vector<Case> cases = {
        {"nothing stored: the first start's values", {}, {true, true, true, true, true, false}, true},
        {"stored values",
         {{"settings/filters/easy", "no"}, {"settings/filters/solved", "no"}, {"settings/filters/child", "yes"},
          {"settings/sound", "no"}},
         {false, true, true, false, true, true},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        for (const auto& [key, value] : c.stored) Prefs::SetString(key, value);
        Boot();
        OpenMenu("Start");
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(Overlay()->soundOn->ActiveSelf(), c.sound);
        EXPECT_EQ(Overlay()->soundOff->ActiveSelf(), !c.sound);
        EXPECT_EQ(KelvaneApp::Instance()->CurrentInterfaceScene(), Menu());
    }
}

TEST_F(MenuScreens, CaptionsCarryTheirTextIds) {
    Boot();
    OpenMenu("Start");
    std::map<std::string, std::string> shown;
    for (TextProvider* text : engine::FindAll<TextProvider>())
        if (text->textComponent) shown[text->idText] = text->textComponent->text;
    const std::map<std::string, std::string> expected = {
        {"SettingsTitle", "Settings"},   {"Difficulty", "Difficulty"}, {"Easy", "Easy"},
        {"Normal", "Normal"},            {"Hard", "Hard"},             {"Status", "Status"},
        {"Solved", "Solved"},            {"Unsolved", "Unsolved"},     {"ChildSafe", "Safe for children"},
        {"SettingsLanguage", "Language"}, {"HowToTitle", "How to play"}, {"AboutButton", "About"},
        {"AppsButton", "Know our apps"},
    };
    for (const auto& [id, text] : expected) {
        ASSERT_TRUE(shown.count(id)) << id;
        EXPECT_EQ(shown[id], text) << id;
    }
}

// Every way out copies the six switches into the filter (each key written again, whatever it
// held) and loads its scene; the menu shows the copied switches when it opens again.
TEST_F(MenuScreens, EveryExitCopiesTheSwitchesAndLoadsItsScene) {
    struct Exit {
        const char* what;
        std::string opener;                    // the return scene recorded by the screen that opened the menu
        std::optional<Switches> set;           // none: leave the switches as shown
        std::function<void()> leave;
        std::string scene;
    };
    auto tap = [this](const char* name) { return [this, name] { Tap(name); }; };
    auto key = [this] { Back(); };
    const std::vector<Exit> exits = {
        {"back button, opened from a story list", "Stories", Switches{false, true, true, true, true, true}, tap("Back"), "Stories"},
        {"back key, opened from the group list", "Start", Switches{true, false, true, true, false, true}, key, "Start"},
        {"back key, no return scene recorded", "", Switches{false, false, false, false, false, false}, key, "Start"},
        {"back button, switches untouched", "Start", std::nullopt, tap("Back"), "Start"},
        {"language button", "Stories", Switches{true, true, false, false, true, false}, tap("Language"), "Language"},
        {"how-to button", "Start", Switches{false, true, false, true, false, true}, tap("HowTo"), "HowTo"},
        {"about button", "Start", Switches{true, false, false, true, true, true}, tap("About"), "About"},
        {"other-apps button", "Stories", Switches{false, true, true, false, false, false}, tap("Apps"), "Apps"},
    };
    Boot();
    for (const Exit& e : exits) {
        SCOPED_TRACE(e.what);
        App().SetSceneToReturnFromHowTo("");
        App().SetSceneToReturnFromApps("");
        OpenMenu(e.opener);
        const Switches before = FilterFlags();
        if (e.set) {
            auto toggles = Toggles();
            for (size_t i = 0; i < toggles.size(); ++i) toggles[i]->SetIsOn((*e.set)[i]);
            Step();
            EXPECT_EQ(FilterFlags(), before) << "a switch acts only when the menu is left";
        }
        const Switches expected = e.set ? *e.set : before;
        for (const char* word : kFilterKeys) Prefs::DeleteKey(std::string("settings/filters/") + word);

        e.leave();
        EXPECT_EQ(Scene(), e.scene);
        EXPECT_EQ(FilterFlags(), expected);
        for (size_t i = 0; i < kFilterKeys.size(); ++i) {
            const std::string key = std::string("settings/filters/") + kFilterKeys[i];
            EXPECT_TRUE(Prefs::HasKey(key)) << key;
            EXPECT_EQ(Prefs::GetString(key), expected[i] ? "yes" : "no") << key;
        }
        EXPECT_EQ(App().SceneToReturnFromHowTo(), e.scene == "HowTo" ? "Menu" : "");
        EXPECT_EQ(App().SceneToReturnFromApps(), e.scene == "Apps" ? "Menu" : "");

        OpenMenu("Start");
        EXPECT_EQ(Shown(), expected) << "the menu reads the filter again at its start";
    }
}

TEST_F(MenuScreens, FromAStoryListItReturnsThereWithTheCopiedFilter) {
    Boot();
    App().SetLastSelectedGroup(std::make_shared<StoryGroup>(App().Repository()->GetStoryGroups()[2]));
    KelvaneApp::LoadAppScene("Stories");
    Step(2);
    auto* stories = engine::FindFirst<InterfaceStories>();
    ASSERT_NE(stories, nullptr);
    stories->OnClickMenu();
    Step(2);
    ASSERT_EQ(Scene(), "Menu");
    Overlay()->toggleHard->SetIsOn(false);
    Back();
    ASSERT_EQ(Scene(), "Stories");
    stories = engine::FindFirst<InterfaceStories>();
    EXPECT_EQ(stories->textGroupName->text, "3");
    int shown = 0, hidden = 0;
    for (const auto& thumb : stories->StoryThumbControllers()) {
        auto story = App().Repository()->GetStory(thumb->StoryId());
        ASSERT_TRUE(story);
        if (thumb->Visible()) {
            ++shown;
            EXPECT_NE(story->StoryDifficulty(), Story::Difficulty::Hard) << StoryIDName(thumb->StoryId());
        } else {
            ++hidden;
        }
    }
    EXPECT_GT(shown, 0);
    EXPECT_GT(hidden, 0);
}

TEST_F(MenuScreens, SoundSwitchIsStoredAtTheTapAndStopsNothingThatPlays) {
    Boot();
    auto& audio = *KelvaneAudioManager::Instance();
    NocterraAudioManager::PlayBackgroundMusic(0);
    Step(60);
    ASSERT_EQ(audio.MusicState(), KelvaneAudioManager::BackgroundMusicState::Normal);
    OpenMenu("Start");
    ASSERT_TRUE(Overlay()->soundOn->ActiveSelf());
    NocterraAudioManager::PlayFlipCard();
    ASSERT_TRUE(audio.CommonChannels()[0].IsPlaying());

    Tap("Sound");
    EXPECT_FALSE(KelvaneApp::Instance()->SoundEnabled());
    EXPECT_EQ(Prefs::GetString("settings/sound"), "no");
    EXPECT_FALSE(Overlay()->soundOn->ActiveSelf());
    EXPECT_TRUE(Overlay()->soundOff->ActiveSelf());
    EXPECT_TRUE(audio.CommonChannels()[0].IsPlaying()) << "the flip plays on";
    Step(30);
    EXPECT_EQ(audio.MusicState(), KelvaneAudioManager::BackgroundMusicState::Normal);
    ASSERT_NE(audio.MusicChannel(), nullptr);
    EXPECT_TRUE(audio.MusicChannel()->IsPlaying()) << "the music plays on";

    Tap("About");   // any exit keeps the setting
    EXPECT_EQ(Prefs::GetString("settings/sound"), "no");
    OpenMenu("Start");
    EXPECT_TRUE(Overlay()->soundOff->ActiveSelf());
    EXPECT_FALSE(Overlay()->soundOn->ActiveSelf());
    Tap("Sound");
    EXPECT_TRUE(KelvaneApp::Instance()->SoundEnabled());
    EXPECT_EQ(Prefs::GetString("settings/sound"), "yes");
    EXPECT_TRUE(Overlay()->soundOn->ActiveSelf());
    EXPECT_FALSE(Overlay()->soundOff->ActiveSelf());
}
