// The how-to guide, the about screen, the feedback screen and the other-apps screen, built
// from their real scenes and driven through their buttons (taps) and the back key.
#include <gtest/gtest.h>

#include <any>
#include <ctime>
#include <optional>
#include <set>

#include "android/KelvaneShare.h"
#include "core/AppInfo.h"
#include "core/KelvaneTools.h"
#include "core/StartCover.h"
#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/platform/android/Bridge.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"
#include "engine/ui/PointerTools.h"
#include "product/NocterraApp.h"
#include "screens/secondary/ExternalLink.h"
#include "screens/secondary/InfoScenes.h"
#include "screens/secondary/InterfaceAbout.h"
#include "screens/secondary/InterfaceApps.h"
#include "screens/secondary/InterfaceFeedback.h"
#include "screens/secondary/InterfaceHowTo.h"
#include "screens/stories/InterfaceStart.h"
#include "screens/stories/InterfaceStories.h"
#include "screens/stories/StoryScenes.h"
#include "stories/Story.h"
#include "support/TestProduct.h"
#include "texts/TextProvider.h"

using engine::Prefs;

namespace {

// Stands in for the screens that other parts of the app build.
void EmptyScene(engine::Scene&) { engine::Object::Create("Screen")->AddComponent<TestScreen>(); }

// The product with some of its hooks switched to other answers, for the framework's paths
// that this product does not take.
class ProbeApp : public NocterraApp {
public:
    bool debugLog = false;
    bool frameworkFeedbackBack = false;
    std::optional<std::vector<std::any>> appList;   // none: the product's list
    std::optional<std::string> aboutReturn;          // none: the product's scene

    bool IsDebugLogEnabled() override { return debugLog; }
    void OnFeedbackClickBack() override {
        if (frameworkFeedbackBack)
            KelvaneApp::OnFeedbackClickBack();
        else
            NocterraApp::OnFeedbackClickBack();
    }
    std::vector<std::any> GetAppList() override { return appList ? *appList : NocterraApp::GetAppList(); }
    std::string GetSceneToReturnFromAbout() override {
        return aboutReturn ? *aboutReturn : NocterraApp::GetSceneToReturnFromAbout();
    }
};

// A first scene with the probe product and what the screens need of a first scene.
void ProbeFirstScene(engine::Scene&) {
    engine::Object* appObject = engine::Object::Create("App");
    auto* app = appObject->AddComponent<ProbeApp>();
    app->imageFeedback = engine::Resources::Load<engine::Sprite>("UI/feedback");
    engine::Object::Create("ClickCorrector")->AddComponent<ClickCorrector>();
    engine::Object::Create("Toast")->AddComponent<KelvaneToast>();
    if (!engine::FindFirst<engine::EventSystem>(true)) {
        engine::Object* events = engine::Object::Create("EventSystem");
        events->AddComponent<engine::EventSystem>();
        engine::Object::KeepAcrossLoads(events);
    }
    engine::Object::Create("Screen")->AddComponent<TestScreen>();
}

// A direct child path under an object, nullptr when a step is missing.
engine::Object* Child(engine::Object* from, std::initializer_list<std::string_view> path) {
    for (std::string_view name : path) {
        if (!from) return nullptr;
        from = from->FindChild(name);
    }
    return from;
}

int CurrentYear() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_year + 1900;
}

} // namespace

class InfoScreens : public EngineTest {
protected:
    void SetUp() override {
        ++run;
        engine::Log::SetEcho(false);
        engine::Engine::Create(Config());
        Register();
    }
    // The same data in a new run of the app.
    void Restart() override {
        EngineTest::Restart();
        Register();
    }
    // A new engine on data of its own, as on a newly installed app.
    void Fresh() {
        ++run;
        Restart();
    }
    void Register() {
        auto& scenes = engine::Engine::Current().Scenes();
        if (probe)
            scenes.Register("Start", ProbeFirstScene);
        else
            scenes.Register("Start", BuildStartScene);
        scenes.Register("Stories", BuildStoriesScene);
        scenes.Register("HowTo", BuildHowToScene);
        scenes.Register("About", BuildAboutScene);
        scenes.Register("Feedback", BuildFeedbackScene);
        scenes.Register("Apps", BuildAppsScene);
        for (const char* name : {"Menu", "Language"}) scenes.Register(name, EmptyScene);
    }
    // Starts the app (on a second start unless told otherwise) and steps past the start cover.
    void Boot(bool firstStart = false) {
        if (!firstStart) Prefs::SetInt("misc/numappstarts", 1);
        engine::Engine::Current().Scenes().Load("Start");
        Step(4);
    }
    void Open(const std::string& scene) {
        KelvaneApp::LoadAppScene(scene);
        Step(2);
        ASSERT_EQ(Scene(), scene);
    }
    std::string Scene() const { return std::string(engine::Engine::Current().Scenes().ActiveSceneName()); }
    NocterraApp& App() { return *NocterraApp::Instance(); }
    ProbeApp& Probe() { return *static_cast<ProbeApp*>(NocterraApp::Instance()); }
    void Back(int frames = 2) {
        engine::Input::InjectKeyUp(engine::Key::Back);
        Step(frames);
    }
    // Taps an element as the player would; false when it is not shown.
    bool Tap(engine::Object* element, int frames = 2) {
        if (!element || !engine::InjectTap(*element)) return false;
        Step(frames);
        return true;
    }
    // The top bar's back button of the current screen.
    engine::Object* TopBack() {
        InterfaceScene* screen = KelvaneApp::Instance()->CurrentInterfaceScene();
        return Child(&screen->GetMainCanvas()->GetObject(), {"SafeAreaPanel", "TopBar", "Back"});
    }
    const std::vector<std::string>& Urls() { return engine::Application::OpenedUrls(); }

    bool probe = false;
};

class InfoScreensProbe : public InfoScreens {
protected:
    void SetUp() override {
        probe = true;
        InfoScreens::SetUp();
    }
};

// ---- how-to guide ----

class HowToGuide : public InfoScreens {
protected:
    HelpController& Help() { return *engine::FindFirst<InterfaceHowTo>()->helpController.Get(); }
    // Page n of the guide on screen; nullptr once the guide has gone.
    engine::Object* Page(int n) {
        auto* screen = engine::FindFirst<InterfaceHowTo>();
        HelpController* h = screen ? screen->helpController.Get() : nullptr;
        if (!h) return nullptr;
        const engine::Ref<engine::Object>* pages[] = {&h->overlayHelp1, &h->overlayHelp2, &h->overlayHelp3, &h->overlayHelp4};
        return pages[n - 1]->Get();
    }
    std::vector<int> ShownPages() {
        std::vector<int> shown;
        for (int n = 1; n <= 4; ++n)
            if (engine::Object* page = Page(n); page && page->ActiveSelf()) shown.push_back(n);
        return shown;
    }
    // The one page shown, or minus the number of pages shown when that is not one.
    int OnlyPage() {
        const auto shown = ShownPages();
        return shown.size() == 1 ? shown[0] : -static_cast<int>(shown.size());
    }
    engine::Object* PageButton(const char* name) {
        const int page = OnlyPage();
        return page > 0 ? Page(page)->FindChild(name) : nullptr;
    }
};

enum class Act { BackKey, TapBack, TapNext };

struct HowToCase {
    const char* name;
    bool due;                  // the guide is still due (the app's first start)
    const char* returnScene;   // what the opener stored; "" for nothing
    std::vector<Act> acts;
    const char* scene;         // the scene afterwards
    int page;                  // the page shown afterwards, when the guide is still open
};

TEST_F(HowToGuide, ModesDecideHowTheGuideCanBeLeft) {
    using A = Act;
    const std::vector<HowToCase> cases = {
        {"first time: back key on page 1 stays", true, "", {A::BackKey, A::BackKey}, "HowTo", 1},
        {"first time: the hidden back button cannot be tapped", true, "", {A::TapBack}, "HowTo", 1},
        {"first time: back key on page 3 shows page 2", true, "", {A::TapNext, A::TapNext, A::BackKey}, "HowTo", 2},
        {"first time: paging past page 4 goes back to the group list", true, "",
         {A::TapNext, A::TapNext, A::TapNext, A::TapNext}, "Start", 0},
        {"first time, opened from the menu: finishing returns there", true, "Menu",
         {A::TapNext, A::TapNext, A::TapNext, A::TapNext}, "Menu", 0},
        {"on request: back key on page 1 leaves", false, "Menu", {A::BackKey}, "Menu", 0},
        {"on request: back button on page 1 leaves", false, "Menu", {A::TapBack}, "Menu", 0},
        {"on request: no return scene stored means the group list", false, "", {A::BackKey}, "Start", 0},
        {"on request: back button on page 2 shows page 1", false, "Menu", {A::TapNext, A::TapBack}, "HowTo", 1},
        {"on request: back key on page 4 shows page 3", false, "Menu", {A::TapNext, A::TapNext, A::TapNext, A::BackKey},
         "HowTo", 3},
    };
    for (const HowToCase& c : cases) {
        SCOPED_TRACE(c.name);
        Boot(c.due);
        ASSERT_EQ(App().ShowHowTo(), c.due);
        App().SetSceneToReturnFromHowTo(c.returnScene);
        Open("HowTo");
        EXPECT_EQ(Help().AllowBack, !c.due);
        for (Act act : c.acts) {
            if (act == A::BackKey)
                Back();
            else
                Tap(PageButton(act == A::TapBack ? "Back" : "Next"));
        }
        EXPECT_EQ(Scene(), c.scene);
        const bool left = std::string(c.scene) != "HowTo";
        if (!left) {
            EXPECT_EQ(OnlyPage(), c.page);
        }
        // Leaving stores the guide as done; staying leaves it due.
        EXPECT_EQ(Prefs::GetString("misc/showhowto", ""), left ? "no" : "");
        EXPECT_EQ(App().ShowHowTo(), c.due && !left);
        Fresh();
    }
}

TEST_F(HowToGuide, PagesShowOneAtATimeForwardsAndBack) {
    Boot();
    Open("HowTo");
    // The scene holds all four pages shown; the start leaves page 1 alone.
    EXPECT_EQ(OnlyPage(), 1);
    for (int n = 1; n <= 4; ++n) EXPECT_TRUE(Page(n)->FindChild("Back")->ActiveSelf()) << n;
    for (int expected = 2; expected <= 4; ++expected) {
        ASSERT_TRUE(Tap(PageButton("Next")));
        EXPECT_EQ(OnlyPage(), expected);
    }
    for (int expected = 3; expected >= 1; --expected) {
        ASSERT_TRUE(Tap(PageButton("Back")));
        EXPECT_EQ(OnlyPage(), expected);
    }
    EXPECT_EQ(Scene(), "HowTo");
    // The difficulty samples take the story cards' colours.
    EXPECT_EQ(Help().imageHelpEasy->color, Story::GetDifficultyColor(Story::Difficulty::Easy));
    EXPECT_EQ(Help().imageHelpMedium->color, Story::GetDifficultyColor(Story::Difficulty::Medium));
    EXPECT_EQ(Help().imageHelpHard->color, Story::GetDifficultyColor(Story::Difficulty::Hard));
}

TEST_F(HowToGuide, FirstTimeModeHidesEveryBackButtonAndShowsThePagesTexts) {
    Boot(true);
    Open("HowTo");
    for (int n = 1; n <= 4; ++n) EXPECT_FALSE(Page(n)->FindChild("Back")->ActiveSelf()) << n;
    Help().OnClickBack1();   // even called directly, page 1's back does nothing in this mode
    EXPECT_EQ(OnlyPage(), 1);
    Step();
    EXPECT_EQ(Scene(), "HowTo");
    auto* title = Child(Page(1), {"TopBar", "Title"})->GetComponent<engine::Label>();
    EXPECT_EQ(title->text, "How to play (1/4)");
    EXPECT_EQ(Page(1)->FindChild("Body")->GetComponent<engine::Label>()->text, TextProvider::GetText("Help1"));
    EXPECT_EQ(KelvaneApp::Instance()->CurrentInterfaceScene(), engine::FindFirst<InterfaceHowTo>());
}

TEST_F(HowToGuide, GroupListSendsTheFirstStartThereAndNotAfterFinishing) {
    Boot(true);
    ASSERT_EQ(Scene(), "Start");   // the start cover was showing
    KelvaneApp::LoadAppScene("Start");   // its next start in the run opens the guide at once
    Step(4);
    ASSERT_EQ(Scene(), "HowTo");
    for (int i = 0; i < 4; ++i) Tap(PageButton("Next"));
    Step(4);
    EXPECT_EQ(Scene(), "Start");   // and the group list no longer redirects
    EXPECT_EQ(Prefs::GetString("misc/showhowto", ""), "no");
}

// ---- about ----

class AboutScreen : public InfoScreens {
protected:
    AboutBlockManager& Manager() { return *engine::FindFirst<InterfaceAbout>()->aboutBlockManager.Get(); }
    std::vector<std::string> RowTexts() {
        std::vector<std::string> texts;
        for (const auto& block : Manager().Blocks()) texts.push_back(block->text->text);
        return texts;
    }
    engine::Object* Row(size_t i) { return &Manager().Blocks().at(i)->GetObject(); }
};

TEST_F(AboutScreen, RowsInTheCurrentLanguage) {
    const std::string details = " - <color=aqua>(view details)</color>";
    struct Case {
        KelvaneLanguage language;
        bool thanks;
    };
    for (const Case& c : {Case{KelvaneLanguage::English, true}, Case{KelvaneLanguage::Spanish, false},
                          Case{KelvaneLanguage::Croatian, false}, Case{KelvaneLanguage::French, true}}) {
        SCOPED_TRACE(static_cast<int>(c.language));
        Boot();
        App().SetLanguage(c.language);
        App().InitializeRepository();
        Open("About");
        std::vector<std::string> expected = {TextProvider::GetText("AboutCopyright")};
        if (c.thanks) expected.push_back(TextProvider::GetText("AboutThanks"));
        for (const char* id : {"AboutHelpUs", "AboutThisAppUses"}) expected.push_back(TextProvider::GetText(id));
        for (const char* id : {"AboutContentOpenSans", "AboutContentSarabun", "AboutContentRoboto"})
            expected.push_back(TextProvider::GetText(id) + " - " + TextProvider::FormatLink(TextProvider::GetText("AboutViewDetails")));
        for (const char* id : {"AboutWarranty", "AboutConflict"}) expected.push_back(TextProvider::GetText(id));
        EXPECT_EQ(RowTexts(), expected);
        Fresh();
    }
    // English in words: the app's name with the running version and this year, the licence
    // rows with their link, an empty language clause at the end.
    Boot();
    Open("About");
    const auto rows = RowTexts();
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_TRUE(rows[0].starts_with("Nocterra " + engine::Application::Version() + "\n")) << rows[0];
    EXPECT_NE(rows[0].find("© " + std::to_string(CurrentYear()) + " "), std::string::npos) << rows[0];
    EXPECT_EQ(rows[2], "Found a bug? Please help us fix it at\n" + TextProvider::GetText("AppEmail"));
    EXPECT_EQ(rows[3], "This app uses:");
    EXPECT_EQ(rows[4], "· Open Sans font" + details);
    EXPECT_EQ(rows[6], "· Roboto font" + details);
    EXPECT_FALSE(rows[7].ends_with(details));
    EXPECT_EQ(rows[8], "");
    EXPECT_TRUE(Manager().Blocks()[4]->text->richText);   // the link shows as a coloured run
}

TEST_F(AboutScreen, DetailsOverlayAndTheBackKeyOrder) {
    Boot();
    Open("About");
    EXPECT_FALSE(Manager().IsShowingDetailsOverlay());
    ASSERT_TRUE(Tap(Row(0)));   // the copyright row has neither details nor an address
    EXPECT_FALSE(Manager().IsShowingDetailsOverlay());
    EXPECT_TRUE(Urls().empty());

    ASSERT_TRUE(Tap(Row(4)));   // Open Sans: the Apache licence
    ASSERT_TRUE(Manager().IsShowingDetailsOverlay());
    EXPECT_EQ(Manager().textDetails->text, TextProvider::GetApache20LicenseText(TextProvider::APACHE_COPYRIGHT_PLACEHOLDER));
    Back();
    ASSERT_EQ(Scene(), "About");   // the back key closed only the overlay
    EXPECT_FALSE(Manager().IsShowingDetailsOverlay());

    ASSERT_TRUE(Tap(Row(5)));   // Sarabun: the Open Font licence, closed by its button
    EXPECT_EQ(Manager().textDetails->text, TextProvider::GetOpenFontLicenseText());
    ASSERT_TRUE(Tap(Manager().buttonCloseDetails.Get() ? &Manager().buttonCloseDetails->GetObject() : nullptr));
    EXPECT_FALSE(Manager().IsShowingDetailsOverlay());
    EXPECT_TRUE(Urls().empty());

    Back();
    EXPECT_EQ(Scene(), "Menu");
}

TEST_F(AboutScreen, BackButtonReturnsToTheHooksScene) {
    Boot();
    Open("About");
    ASSERT_TRUE(Tap(TopBack()));
    EXPECT_EQ(Scene(), App().GetSceneToReturnFromAbout());
    EXPECT_EQ(Scene(), "Menu");
}

TEST_F(AboutScreen, ARowOpensItsDetailsOrItsAddress) {
    Boot();
    struct Case {
        const char* name;
        std::string details, url;
        bool callback;
        std::vector<std::string> shown, opened;
        bool refused;
    };
    const std::vector<Case> cases = {
        {"details", "Licence", "", true, {"Licence"}, {}, false},
        {"details without a callback", "Licence", "", false, {}, {}, false},
        {"web address", "", "https://kelvane.example/about", true, {}, {"https://kelvane.example/about"}, false},
        {"details win over an address", "Licence", "https://kelvane.example", true, {"Licence"}, {}, false},
        {"a file address is refused", "", "file:///etc/passwd", true, {}, {}, true},
        {"a script address is refused", "", "javascript:alert(1)", true, {}, {}, true},
        {"a bare word is refused", "", "settings", true, {}, {}, true},
        {"neither", "", "", true, {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Log::Clear();
        const size_t before = Urls().size();
        auto* row = engine::Object::Create("Row")->AddComponent<AboutBlockController>();
        std::vector<std::string> shown;
        std::function<void(const std::string&)> callback;
        if (c.callback) callback = [&shown](const std::string& d) { shown.push_back(d); };
        row->InitializeBlock(AboutBlock("Row", c.details, c.url), callback);
        row->OnClick();
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(std::vector<std::string>(Urls().begin() + static_cast<long>(before), Urls().end()), c.opened);
        EXPECT_EQ(engine::Log::Contains("Not opening an address"), c.refused);
    }
}

TEST_F(InfoScreensProbe, CopyLogRowCopiesTheDebugLinesOnlyWhileTheLogIsOn) {
    Boot();
    Probe().debugLog = true;
    Probe().AddLineToLog("second line");
    Open("About");
    auto& manager = *engine::FindFirst<InterfaceAbout>()->aboutBlockManager.Get();
    const auto& blocks = manager.Blocks();
    ASSERT_EQ(blocks.size(), 10u);
    EXPECT_EQ(blocks[2]->aboutBlock.Text, TextProvider::GetText("AboutHelpUs"));
    EXPECT_EQ(blocks[3]->aboutBlock.DetailsText, "{link/log}");
    EXPECT_EQ(blocks[3]->text->text, TextProvider::GetText("CopyLogToClipboard"));   // no details link after it
    ASSERT_TRUE(Tap(&blocks[3]->GetObject()));
    EXPECT_FALSE(manager.IsShowingDetailsOverlay());
    auto& model = engine::android::Model::Current();
    ASSERT_EQ(model.clipboard.size(), 1u);
    EXPECT_EQ(model.clipboard[0], Probe().GetLogContents());
    EXPECT_NE(model.clipboard[0].find("\r\nsecond line"), std::string::npos);
    engine::android::WaitForUiThread();
    const auto toasts = model.Toasts();
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0].text, "The debug information has been copied to the clipboard");
    EXPECT_EQ(toasts[0].duration, 0);   // short

    // The token reaching the screen while the product keeps no debug log copies nothing.
    Probe().debugLog = false;
    manager.OnShowDetails("{link/log}");
    engine::android::WaitForUiThread();
    EXPECT_EQ(model.clipboard.size(), 1u);
    EXPECT_EQ(model.Toasts().size(), 1u);
    EXPECT_FALSE(manager.IsShowingDetailsOverlay());
}

TEST_F(InfoScreensProbe, AnAboutHookNamingNoSceneReturnsToTheGroupList) {
    Boot();
    Probe().aboutReturn = "";
    Open("About");
    Back();
    EXPECT_EQ(Scene(), "Start");
}

// ---- feedback ----

class FeedbackScreen : public InfoScreens {
protected:
    // A fifth start: the prompt is due and the first group's list offers it.
    void BootToFeedback() {
        Prefs::SetInt("misc/numappstarts", 4);
        Prefs::SetString("misc/showaskfeedback", "yes");
        engine::Engine::Current().Scenes().Load("Start");
        Step(4);
        ASSERT_TRUE(App().ShouldShowFeedbackHeart());
        engine::FindFirst<InterfaceStart>()->LoadGroup(0);
        Step(60);   // the group list's fade-out, the load and the list's fade-in
        ASSERT_EQ(Scene(), "Stories");
        ASSERT_TRUE(Tap(engine::FindFirst<InterfaceStories>()->feedbackThumb.Get()));
        ASSERT_EQ(Scene(), "Feedback");
    }
    engine::Object* Action(const char* panel) {
        InterfaceScene* screen = KelvaneApp::Instance()->CurrentInterfaceScene();
        return Child(&screen->GetMainCanvas()->GetObject(), {"SafeAreaPanel", panel, "Button"});
    }
    bool FeedbackEntryShown() {
        auto* stories = engine::FindFirst<InterfaceStories>();
        return stories && stories->feedbackThumb;
    }
};

TEST_F(FeedbackScreen, EveryWayOutReturnsToTheStoryList) {
    enum class Way { BackKey, BackButton, Rate, Write };
    struct Case {
        const char* name;
        Way way;
        const char* stored;
        std::vector<std::string> opened;
    };
    const std::string rate = "https://play.google.com/store/apps/details?id=org.nocterra.riddles";
    const std::string mail = "mailto:" + TextProvider::GetText("AppEmail") + "?subject=About%20Nocterra&body=";
    const std::vector<Case> cases = {
        {"back key", Way::BackKey, "yes", {}},
        {"back button", Way::BackButton, "yes", {}},
        {"rate", Way::Rate, "no", {rate}},
        {"write", Way::Write, "no", {mail}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BootToFeedback();
        auto* screen = engine::FindFirst<InterfaceFeedback>();
        EXPECT_EQ(screen->imageFeedback->sprite, App().imageFeedback);
        EXPECT_NE(screen->imageFeedback->sprite, nullptr);
        switch (c.way) {
        case Way::BackKey: Back(); break;
        case Way::BackButton: ASSERT_TRUE(Tap(TopBack())); break;
        case Way::Rate: ASSERT_TRUE(Tap(Action("Rate"))); break;
        case Way::Write: ASSERT_TRUE(Tap(Action("Contact"))); break;
        }
        Step(2);
        EXPECT_EQ(Scene(), "Stories");
        EXPECT_EQ(Urls(), c.opened);
        EXPECT_EQ(Prefs::GetString("misc/showaskfeedback", ""), c.stored);
        // The story list offers the prompt again only when it is still wanted.
        EXPECT_EQ(FeedbackEntryShown(), std::string(c.stored) == "yes");
        Fresh();
    }
}

TEST_F(FeedbackScreen, ThePromptStaysOffInTheNextRun) {
    BootToFeedback();
    ASSERT_TRUE(Tap(Action("Rate")));
    Restart();
    Prefs::SetInt("misc/numappstarts", 9);
    engine::Engine::Current().Scenes().Load("Start");
    Step(4);
    EXPECT_FALSE(App().ShowAskFeedback());
    EXPECT_FALSE(App().ShouldShowFeedbackHeart());
}

TEST_F(InfoScreensProbe, FrameworkFeedbackHookReturnsToTheGroupList) {
    for (int way = 0; way < 4; ++way) {
        SCOPED_TRACE(way);
        Boot();
        Probe().frameworkFeedbackBack = true;
        Open("Feedback");
        auto* screen = engine::FindFirst<InterfaceFeedback>();
        if (way == 0) Back();
        if (way == 1) screen->OnClickBack();
        if (way == 2) screen->OnRate();
        if (way == 3) screen->OnContact();
        Step(2);
        EXPECT_EQ(Scene(), "Start");
        Fresh();
    }
}

class FeedbackMail : public EngineTest {};

TEST_F(FeedbackMail, SubjectAndBodyAreEscapedForAddresses) {
    // The feedback mail's subject goes through this escaping; checked on texts with the
    // characters a mail link must not carry as they are.
    struct Case {
        const char* subject;
        const char* body;
        const char* link;
    };
    const Case cases[] = {
        {"About Nocterra", "", "mailto:a@b.example?subject=About%20Nocterra&body="},
        {"Why? 1+1 & more", "line\r\nnext", "mailto:a@b.example?subject=Why%3F%201%2B1%20%26%20more&body=line%0D%0Anext"},
        {"Über", "", "mailto:a@b.example?subject=%C3%9Cber&body="},
    };
    for (const Case& c : cases) KelvaneTools::RequestSendEmail("a@b.example", c.subject, c.body);
    const auto& urls = engine::Application::OpenedUrls();
    ASSERT_EQ(urls.size(), std::size(cases));
    for (size_t i = 0; i < urls.size(); ++i) EXPECT_EQ(urls[i], cases[i].link);
}

// ---- other apps ----

class AppsScreen : public InfoScreens {
protected:
    InterfaceApps& Apps() { return *engine::FindFirst<InterfaceApps>(); }
};

TEST_F(AppsScreen, HeadingsAndAppsInTheHooksOrderEachOpeningItsStorePage) {
    Boot();
    App().LoadKnowOurAppsScene("Menu");
    Step(2);
    ASSERT_EQ(Scene(), "Apps");
    const auto& rows = Apps().Rows();
    ASSERT_EQ(rows.size(), 5u);
    const std::vector<std::string> names = {"SlotText", "SlotApp", "SlotText", "SlotApp", "SlotApp"};
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]->Name(), names[i]) << i;
        EXPECT_EQ(rows[i]->Parent(), Apps().content.Get());
    }
    EXPECT_EQ(rows[0]->GetComponent<SlotTextController>()->text->text, "PLAY IN GROUP");
    EXPECT_EQ(rows[2]->GetComponent<SlotTextController>()->text->text, "CREATE RAFFLES, MAKE DECISIONS...");

    struct AppRow {
        size_t row;
        const char* name;
        const std::shared_ptr<engine::Sprite>& icon;
        const char* package;
    };
    const AppRow apps[] = {{1, "Gorseway", Apps().iconGorseway, "org.kelvane.gorseway"},
                           {3, "Sablewind", Apps().iconSablewind, "org.kelvane.sablewind"},
                           {4, "Marlpit", Apps().iconMarlpit, "org.kelvane.marlpit"}};
    for (const AppRow& a : apps) {
        SCOPED_TRACE(a.name);
        auto* slot = rows[a.row]->GetComponent<SlotAppController>();
        EXPECT_EQ(slot->textName->text, a.name);
        EXPECT_EQ(slot->textDescription->text, TextProvider::GetText(std::string("AppDesc") + a.name));
        EXPECT_FALSE(slot->textDescription->text.empty());
        ASSERT_NE(a.icon, nullptr);
        EXPECT_EQ(slot->imageIcon->sprite, a.icon);
        const size_t before = Urls().size();
        ASSERT_TRUE(Tap(rows[a.row].Get()));
        ASSERT_EQ(Urls().size(), before + 1);
        EXPECT_EQ(Urls().back(), std::string("https://play.google.com/store/apps/details?id=") + a.package);
        EXPECT_EQ(Scene(), "Apps");   // the screen stays
    }
}

TEST_F(AppsScreen, BackReturnsToTheStoredSceneOrTheGroupList) {
    struct Case {
        bool fromMenu;
        bool key;
        const char* scene;
    };
    for (const Case& c : {Case{true, true, "Menu"}, Case{true, false, "Menu"}, Case{false, true, "Start"},
                          Case{false, false, "Start"}}) {
        SCOPED_TRACE(std::string(c.fromMenu ? "from the menu" : "nothing stored") + (c.key ? ", key" : ", button"));
        Boot();
        if (c.fromMenu)
            App().LoadKnowOurAppsScene("Menu");
        else
            KelvaneApp::LoadAppScene("Apps");
        Step(2);
        ASSERT_EQ(Scene(), "Apps");
        if (c.key)
            Back();
        else
            ASSERT_TRUE(Tap(TopBack()));
        EXPECT_EQ(Scene(), c.scene);
        Fresh();
    }
}

TEST_F(AppsScreen, RecordsOfEveryApp) {
    Boot();
    Open("Apps");
    struct Case {
        AppInfo::AppId id;
        const char* member;
        const char* package;
        bool ios;
    };
    using Id = AppInfo::AppId;
    const Case cases[] = {
        {Id::Sablewind, "Sablewind", "org.kelvane.sablewind", true},  {Id::Nocterra, "Nocterra", "org.nocterra.riddles", true},
        {Id::Marlpit, "Marlpit", "org.kelvane.marlpit", true},        {Id::Gorseway, "Gorseway", "org.kelvane.gorseway", true},
        {Id::Kestrelon, "Kestrelon", "org.kelvane.kestrelon", true},  {Id::Wrenfold, "Wrenfold", "org.kelvane.wrenfold", false},
        {Id::Oxbowline, "Oxbowline", "org.kelvane.oxbowline", false}, {Id::Quillmark, "Quillmark", "org.kelvane.quillmark", false},
        {Id::Rookery, "Rookery", "org.kelvane.rookery", false},       {Id::Velloria, "Velloria", "org.kelvane.velloria", true},
    };
    std::set<std::string> addresses;
    std::set<engine::Sprite*> icons;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        auto info = AppInfo::Create(c.id, &Apps());
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->Name, TextProvider::GetText(std::string("AppName") + c.member));
        EXPECT_EQ(info->Description, TextProvider::GetText(std::string("AppDesc") + c.member));
        EXPECT_FALSE(info->Name.empty());
        EXPECT_EQ(info->IsInIos(), c.ios);
        EXPECT_TRUE(info->IsInAndroid());
        EXPECT_EQ(info->AndroidUrl, std::string("https://play.google.com/store/apps/details?id=") + c.package);
        if (c.ios) {
            EXPECT_TRUE(info->IosUrl.starts_with("https://apps.apple.com/app/id")) << info->IosUrl;
            EXPECT_TRUE(addresses.insert(info->IosUrl).second);
        }
        EXPECT_NE(info->Image, nullptr);
        EXPECT_TRUE(icons.insert(info->Image.get()).second);   // each app its own icon
        EXPECT_TRUE(addresses.insert(info->AndroidUrl).second);
        EXPECT_EQ(AppInfo::Create(c.id, nullptr)->Image, nullptr);
    }
    // This app's own page is the one it is rated on.
    EXPECT_EQ(AppInfo::Create(Id::Nocterra, &Apps())->AndroidUrl, App().GetAppRateLink());
    EXPECT_TRUE(AppInfo::Create(Id::Nocterra, &Apps())->IosUrl.ends_with("id" + App().GetIosAppId()));
    EXPECT_EQ(AppInfo::Create(static_cast<Id>(10), &Apps()), nullptr);
    EXPECT_EQ(AppInfo::Create(static_cast<Id>(-1), &Apps()), nullptr);

    const AppInfo record("android", "", "Name", "Description", nullptr);   // the Android address first
    EXPECT_EQ(record.AndroidUrl, "android");
    EXPECT_FALSE(record.IsInIos());
}

TEST_F(InfoScreensProbe, AppListsOfOtherProductsGiveTheirRowsOnly) {
    Boot();
    Probe().appList = std::vector<std::any>{};   // the framework's answer: nothing
    Open("Apps");
    EXPECT_TRUE(engine::FindFirst<InterfaceApps>()->Rows().empty());
    EXPECT_EQ(engine::FindFirst<InterfaceApps>()->content->ChildCount(), 0u);
    Fresh();

    Boot();
    Probe().appList = std::vector<std::any>{std::string("HEADING"), static_cast<AppInfo::AppId>(42), 7, std::any(),
                                            AppInfo::AppId::Velloria, std::string()};
    Open("Apps");
    const auto& rows = engine::FindFirst<InterfaceApps>()->Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->GetComponent<SlotTextController>()->text->text, "HEADING");
    EXPECT_EQ(rows[1]->GetComponent<SlotAppController>()->textName->text, "Velloria");
    EXPECT_EQ(rows[2]->Name(), "SlotText");
}

TEST(ExternalLinks, OnlyWebAndMailAddressesAreHandedOn) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {{"https://kelvane.example", true}, {"HTTP://kelvane.example", true},
                          {"mailto:a@b.example", true},      {"file:///etc/passwd", false},
                          {"intent://scan#Intent;end", false}, {"javascript:alert(1)", false},
                          {"", false},                        {"no scheme", false}};
    for (const Case& c : cases) EXPECT_EQ(ExternalLink::IsAllowed(c.url), c.allowed) << c.url;
}
