#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "engine/platform/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/PointerTools.h"
#include "kit/SceneKit.h"
#include "product/NocterraApp.h"
#include "screens/secondary/InterfaceLanguage.h"
#include "screens/secondary/InterfaceMenu.h"
#include "screens/secondary/MenuScenes.h"
#include "screens/stories/InterfaceStart.h"
#include "screens/stories/InterfaceStories.h"
#include "screens/stories/StoryScenes.h"
#include "stories/StoryGroup.h"
#include "stories/StoryRepository.h"
#include "support/SceneTest.h"
#include "support/TestProduct.h"
#include "texts/TextProvider.h"

using engine::Object;
using engine::Prefs;
using L = KelvaneLanguage;

namespace {


// The offered languages in the product's order.
const std::vector<L> kOffered = {
    L::English,   L::Spanish,   L::Portuguese, L::Italian,   L::Polish,    L::French,
    L::Czech,     L::German,    L::Romanian,   L::Serbian,   L::Dutch,     L::Turkish,
    L::Thai,      L::Russian,   L::Hungarian,  L::Ukrainian, L::SimplifiedChinese,
    L::TraditionalChinese,      L::Slovak,     L::Bulgarian, L::Norwegian, L::Japanese,
    L::Croatian,  L::Greek,     L::Indonesian, L::Vietnamese, L::Korean};

// How many stories the app holds in a language, counted on a repository of its own.
int StoriesIn(L language) {
    StoryRepository repository;
    repository.Initialize(language);
    return repository.GetNumberOfStories();
}

} // namespace

class LanguageScreen : public SceneTest {
protected:
    LanguageScreen() : SceneTest({"HowTo", "About", "Apps", "Feedback"}) {}
    // A second start of the app, with the language stored under its code (none: the device's).
    void Boot(const std::string& storedCode = "") {
        Prefs::SetInt("misc/numappstarts", 1);
        if (!storedCode.empty()) Prefs::SetString("settings/language", storedCode);
        engine::Engine::Current().Scenes().Load("Start");
        Step(4);
        ASSERT_EQ(Scene(), "Start");
    }
    void Open(const std::string& scene) {
        KelvaneApp::LoadAppScene(scene);
        Step(2);
        ASSERT_EQ(Scene(), scene);
    }
    std::string Scene() const { return std::string(engine::Engine::Current().Scenes().ActiveSceneName()); }
    NocterraApp& App() { return *NocterraApp::Instance(); }
    InterfaceLanguage* Screen() { return engine::FindFirst<InterfaceLanguage>(); }
    const std::vector<engine::Ref<LanguageToggleController>>& Entries() {
        return Screen()->languageGroupController->toggleControllers;
    }
    LanguageToggleController* Entry(L language) {
        for (const auto& e : Entries())
            if (e->language == language) return e.Get();
        return nullptr;
    }
    std::vector<L> EntriesOn() {
        std::vector<L> on;
        for (const auto& e : Entries())
            if (e->toggle->IsOn()) on.push_back(e->language);
        return on;
    }
    std::vector<std::string> Labels() {
        std::vector<std::string> labels;
        for (const auto& e : Entries()) labels.push_back(e->textLabel->text);
        return labels;
    }
    // Scrolls the list so that the entry is in view.
    void ScrollTo(LanguageToggleController* entry) {
        const auto& entries = Entries();
        const auto at = std::find(entries.begin(), entries.end(), engine::Ref<LanguageToggleController>(entry));
        ASSERT_NE(at, entries.end());
        auto* scroll = Screen()->languageGroupController->GetObject().Parent()->GetComponent<engine::ScrollRect>();
        ASSERT_NE(scroll, nullptr);
        scroll->SetVerticalNormalizedPosition(1.f - static_cast<float>(at - entries.begin()) / static_cast<float>(entries.size() - 1));
        Step();
    }
    void TapAndStep(const Object& element) {
        ASSERT_TRUE(engine::InjectTap(element));
        Step(2);
    }
    void Back() {
        engine::Input::InjectKeyUp(engine::Key::Back);
        Step(2);
    }
    // Every text component of the loaded scenes, hidden ones included, shows its id's text now.
    void ExpectTextsInTheCurrentLanguage() {
        for (TextProvider* text : engine::FindAll<TextProvider>(true)) {
            if (!text->textComponent) continue;
            EXPECT_EQ(text->textComponent->text, TextProvider::GetText(text->idText)) << text->idText;
        }
    }
};

// Opening the screen switches through every offered language to label it, and ends where it
// began: the language and its stored code, a fresh repository of that language, the screen's
// own texts in that language, and exactly its entry on.
TEST_F(LanguageScreen, OpeningLeavesTheLanguageAsItWasWithItsEntryOn) {
    struct Case {
        const char* code;
        L language;
    };
    for (const Case& c : {Case{"en", L::English}, Case{"es", L::Spanish}, Case{"ja", L::Japanese}}) {
        SCOPED_TRACE(c.code);
        Restart();
        Boot(c.code);
        ASSERT_EQ(App().Language(), c.language);
        const auto before = App().RepositoryShared();
        Open("Language");

        EXPECT_EQ(App().Language(), c.language);
        EXPECT_EQ(Prefs::GetString("settings/language"), c.code);
        ASSERT_NE(App().Repository(), nullptr);
        EXPECT_NE(App().RepositoryShared(), before) << "a repository built anew";
        EXPECT_EQ(App().Repository()->GetNumberOfStories(), StoriesIn(c.language));
        StoryRepository own;
        own.Initialize(c.language);
        EXPECT_EQ(App().Repository()->GetStory(0)->Title(), own.GetStory(0)->Title());

        std::vector<L> order;
        for (const auto& e : Entries()) order.push_back(e->language);
        EXPECT_EQ(order, kOffered);
        EXPECT_EQ(EntriesOn(), std::vector<L>{c.language});
        for (const auto& e : Entries()) EXPECT_TRUE(e->isEnabled);
        EXPECT_EQ(Screen()->languageGroupController->GetObject().ChildCount(), kOffered.size());

        ExpectTextsInTheCurrentLanguage();
        EXPECT_EQ(KelvaneApp::Instance()->CurrentInterfaceScene(), Screen());
    }
}

// Each label counts the stories of its own language in that language's words, whatever the
// current language.
TEST_F(LanguageScreen, EachLabelCountsInItsOwnLanguage) {
    Boot("en");
    Open("Language");
    const auto n = [](L language) { return std::to_string(StoriesIn(language)); };
    const int hr = StoriesIn(L::Croatian);
    const char* croatian = hr % 10 == 1 ? " zagonetka" : (hr % 10 >= 2 && hr % 10 <= 4) ? " zagonetke" : " zagonetki";
    const std::map<L, std::string> expected = {
        {L::English, "English (209 stories)"},
        {L::Spanish, "Español (" + n(L::Spanish) + " historias)"},
        {L::German, "Deutsch (" + n(L::German) + " Geschichten)"},
        {L::TraditionalChinese, "中文（正體） (" + n(L::TraditionalChinese) + "個故事)"},
        {L::Japanese, "日本語 (" + n(L::Japanese) + "個のストーリー)"},
        {L::Korean, "한국어 (" + n(L::Korean) + "이야기)"},
        {L::Croatian, "Hrvatski (" + n(L::Croatian) + croatian + ")"},
    };
    for (const auto& [language, label] : expected) {
        ASSERT_NE(Entry(language), nullptr);
        EXPECT_EQ(Entry(language)->textLabel->text, label);
    }
}

// Every offered language has a deck of its own and shows that deck's count.
TEST_F(LanguageScreen, EachDeckOfItsOwnShowsItsOwnCount) {
    Boot("en");
    Open("Language");
    const std::map<L, std::string> expected = {
        {L::Spanish, "Español (211 historias)"}, {L::Romanian, "Română (108 povești)"},
        {L::Portuguese, "Português (208 histórias)"}, {L::Serbian, "Srpski (92 price)"},
        {L::Slovak, "Slovenčina (137 príbehov)"}, {L::Russian, "Русский (209 загадок)"},
        {L::Bulgarian, "Български (180 истории)"}, {L::Ukrainian, "Українська (193 історії)"},
        {L::Greek, "Ελληνική (92 Ιστορίες)"},    {L::Dutch, "Nederlands (123 verhalen)"},
        {L::Czech, "Čeština (123 příběhů)"},      {L::French, "Français (207 histoires)"},
        {L::Italian, "Italiano (210 storie)"},   {L::Polish, "Polski (182 historie)"},
        {L::German, "Deutsch (153 Geschichten)"}, {L::Hungarian, "Magyar (138 történetet)"},
        {L::Turkish, "Türkçe (151 hikaye)"},     {L::Norwegian, "Norsk (121 Historier)"},
        {L::Indonesian, "Bahasa Indonesia (123 cerita)"}, {L::Japanese, "日本語 (91個のストーリー)"},
        {L::SimplifiedChinese, "中文（简体） (122个故事)"}, {L::TraditionalChinese, "中文（正體） (62個故事)"},
        {L::Korean, "한국어 (104이야기)"},     {L::Vietnamese, "Tiếng Việt (63 câu chuyện)"},
        {L::Thai, "ไทย (147 เรื่อง)"},
    };
    for (const auto& [language, label] : expected) {
        ASSERT_NE(Entry(language), nullptr);
        EXPECT_EQ(Entry(language)->textLabel->text, label);
    }
}

// A current language that the app does not offer (taken from the device on a first start):
// no entry is on, and opening the screen changes nothing; a pick works as usual.
TEST_F(LanguageScreen, CurrentLanguageNotOfferedLeavesEveryEntryOff) {
    Boot("ca");
    ASSERT_EQ(App().Language(), L::Catalan);
    Open("Language");
    EXPECT_TRUE(EntriesOn().empty());
    EXPECT_FALSE(Screen()->languageGroupController->toggleGroup->AnyTogglesOn());
    EXPECT_EQ(App().Language(), L::Catalan);
    EXPECT_EQ(Prefs::GetString("settings/language"), "ca");
    EXPECT_EQ(App().Repository()->GetNumberOfStories(), StoriesIn(L::English));
    EXPECT_EQ(Entries().size(), kOffered.size());
    EXPECT_EQ(Entry(L::English)->textLabel->text, "English (209 stories)");
    Step(10);
    EXPECT_EQ(App().Language(), L::Catalan) << "nothing switches an entry on by itself";

    TapAndStep(Entry(L::Spanish)->buttonLabel->GetObject());
    EXPECT_EQ(App().Language(), L::Spanish);
    EXPECT_EQ(Prefs::GetString("settings/language"), "es");
    EXPECT_EQ(EntriesOn(), std::vector<L>{L::Spanish});
}

// A pick, by the entry's toggle or by its label: the language is stored, every text component
// of the loaded scenes is filled again (hidden ones too), the stories are those of the new
// language, the group list goes back to its top and the menu then leads to the group list.
TEST_F(LanguageScreen, PickingAnEntryMakesItsLanguageCurrent) {
    struct Pick {
        const char* what;
        L language;
        const char* code;
        const char* element;   // the child of the entry that is tapped
    };
    const Pick picks[] = {
        {"toggle", L::Spanish, "es", "Toggle"},
        {"label", L::Japanese, "ja", "LabelButton"},
        {"label of a language without a story table of its own yet", L::Vietnamese, "vi", "LabelButton"},
    };
    for (const Pick& p : picks) {
        SCOPED_TRACE(p.what);
        Restart();
        Boot("en");
        App().SetStoryGroupListScrollLevel(0.4f);
        App().SetSceneToReturnFromMenu("Stories");
        Open("Language");
        // A hidden label and a shown one, both holding text of no language.
        Object* hidden = kit::Node(&Screen()->mainCanvas->GetObject(), "Hidden");
        auto* hiddenText = kit::AddText(hidden, "SettingsTitle", 40, kit::kText);
        Step();
        hidden->SetActive(false);
        hiddenText->textComponent->text = "stale";
        std::vector<TextProvider*> texts;
        for (TextProvider* text : engine::FindAll<TextProvider>(true))
            if (text->textComponent) texts.push_back(text);
        ASSERT_GT(texts.size(), 2u);
        for (TextProvider* text : texts) text->textComponent->text = "stale";
        const std::vector<std::string> labels = Labels();

        LanguageToggleController* entry = Entry(p.language);
        ASSERT_NE(entry, nullptr);
        ScrollTo(entry);
        TapAndStep(*entry->GetObject().FindChild(p.element));

        EXPECT_EQ(App().Language(), p.language);
        EXPECT_EQ(Prefs::GetString("settings/language"), p.code);
        EXPECT_EQ(EntriesOn(), std::vector<L>{p.language});
        EXPECT_EQ(Labels(), labels) << "the labels do not depend on the current language";
        for (TextProvider* text : texts) EXPECT_EQ(text->textComponent->text, TextProvider::GetText(text->idText)) << text->idText;
        EXPECT_EQ(hiddenText->textComponent->text, TextProvider::GetText("SettingsTitle"));
        EXPECT_EQ(App().Repository()->GetNumberOfStories(), StoriesIn(p.language));
        EXPECT_FLOAT_EQ(App().StoryGroupListScrollLevel(), 1.f);
        EXPECT_EQ(App().SceneToReturnFromMenu(), "Start");
        EXPECT_EQ(Scene(), "Language");
    }
}

// Picking the entry that is already on runs the same steps again; switching the other entries
// off reports nothing that changes the language.
TEST_F(LanguageScreen, PickingTheCurrentEntryAgainKeepsItsLanguage) {
    Boot("es");
    App().SetStoryGroupListScrollLevel(0.25f);
    Open("Language");
    TapAndStep(*Entry(L::Spanish)->GetObject().FindChild("Toggle"));
    EXPECT_EQ(App().Language(), L::Spanish);
    EXPECT_EQ(Prefs::GetString("settings/language"), "es");
    EXPECT_EQ(EntriesOn(), std::vector<L>{L::Spanish});
    EXPECT_FLOAT_EQ(App().StoryGroupListScrollLevel(), 1.f);
    EXPECT_EQ(App().SceneToReturnFromMenu(), "Start");
}

// The back key and the back button leave alike: back to the menu, the language unchanged, and
// no toggle event after leaving changes it.
TEST_F(LanguageScreen, BackKeyAndBackButtonLeaveAlike) {
    for (bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "back key" : "back button");
        Restart();
        Boot("en");
        App().SetSceneToReturnFromMenu("Stories");
        Open("Language");
        if (byKey) {
            Back();
        } else {
            Object* bar = Screen()->mainCanvas->GetObject().FindChild("SafeAreaPanel")->FindChild("TopBar");
            TapAndStep(*bar->FindChild("Back"));
        }
        EXPECT_EQ(Scene(), "Menu");
        EXPECT_EQ(App().Language(), L::English);
        EXPECT_EQ(Prefs::GetString("settings/language"), "en");
        EXPECT_EQ(App().SceneToReturnFromMenu(), "Stories") << "no language change: the menu returns where it came from";
    }
    // Leaving disables the entries at once, before the menu loads.
    Open("Language");
    Screen()->ClickBack();
    Entry(L::French)->toggle->SetIsOn(true);
    EXPECT_EQ(App().Language(), L::English);
    Step(2);
    EXPECT_EQ(Scene(), "Menu");
    EXPECT_EQ(Prefs::GetString("settings/language"), "en");
}

// The whole road: from a story list to the menu, to the language screen, a pick, back to the
// menu in the new language, and back again to the group list at its top.
TEST_F(LanguageScreen, AfterAChangeTheMenuLeadsToTheTopOfTheGroupList) {
    Boot("en");
    engine::FindFirst<InterfaceStart>()->SetVerticalScroll(0.5f);
    engine::FindFirst<InterfaceStart>()->LoadGroup(1);
    Step(30);
    ASSERT_EQ(Scene(), "Stories");
    ASSERT_LT(App().StoryGroupListScrollLevel(), 1.f);
    engine::FindFirst<InterfaceStories>()->OnClickMenu();
    Step(2);
    ASSERT_EQ(Scene(), "Menu");
    engine::FindFirst<InterfaceMenu>()->OnClickLanguage();
    Step(2);
    ASSERT_EQ(Scene(), "Language");
    TapAndStep(*Entry(L::German)->GetObject().FindChild("LabelButton"));
    Back();
    ASSERT_EQ(Scene(), "Menu");
    EXPECT_EQ(App().Language(), L::German);
    ExpectTextsInTheCurrentLanguage();
    Back();
    ASSERT_EQ(Scene(), "Start");
    auto* start = engine::FindFirst<InterfaceStart>();
    EXPECT_FLOAT_EQ(start->scrollRect->VerticalNormalizedPosition(), 1.f);
    EXPECT_EQ(App().Repository()->GetNumberOfStories(), StoriesIn(L::German));
    EXPECT_EQ(start->Slots().size(), App().Repository()->GetStoryGroups().size());
}
