#include <gtest/gtest.h>

#include "core/AppInfo.h"
#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/android/Bridge.h"
#include "engine/prefs/Prefs.h"
#include "product/NocterraApp.h"
#include "stories/StoryFilter.h"
#include "stories/StoryRepository.h"
#include "support/NocterraTest.h"
#include "texts/TextProvider.h"

using engine::Prefs;

using ProductApp = NocterraTest;

TEST_F(ProductApp, FreshRunState) {
    NocterraApp& app = Boot();
    EXPECT_EQ(NocterraApp::Instance(), &app);
    EXPECT_FLOAT_EQ(app.StoryGroupListScrollLevel(), 1.f);
    EXPECT_FLOAT_EQ(app.StoryListScrollLevel(), 1.f);
    EXPECT_EQ(app.LastSelectedGroup(), nullptr);
    EXPECT_EQ(app.SceneToReturnFromMenu(), "");
    EXPECT_EQ(app.SceneToReturnFromHowTo(), "");
    EXPECT_FLOAT_EQ(app.BackgroundMusicPosition(), 0.f);
    ASSERT_NE(app.Filter(), nullptr);
    ASSERT_NE(app.Repository(), nullptr);
    EXPECT_EQ(app.Repository()->GetNumberOfStories(), 209);   // English
    EXPECT_TRUE(app.HasBackgroundMusic());
    EXPECT_EQ(app.GetAppColor(), "2F2F2F");
    EXPECT_TRUE(engine::android::Model::Current().fileUriExposureAllowed);
    EXPECT_EQ(KelvaneApp::GetAvailableLanguages().size(), 27u);   // the product's own description
    EXPECT_EQ(KelvaneApp::GetAvailableLanguages()[25].second, KelvaneLanguage::Vietnamese);
}

TEST_F(ProductApp, HowToIsDueOnTheFirstStartOnly) {
    EXPECT_TRUE(Boot().ShowHowTo());
    Restart();
    EXPECT_FALSE(Boot().ShowHowTo());   // "misc/showhowto" still reads yes: the second start decides
    EXPECT_EQ(Prefs::GetString("misc/showhowto", "absent"), "absent");
    NocterraApp::Instance()->SetShowHowTo(false);
    EXPECT_EQ(Prefs::GetString("misc/showhowto"), "no");
}

TEST_F(ProductApp, OldFeedbackKeyMovesOnlyWhenTheNewOneIsEmpty) {
    struct Case { const char* old; const char* current; const char* wantCurrent; bool oldStays; };
    const Case cases[] = {{"yes", nullptr, "yes", false}, {"no", "", "no", false},
                          {"no", "yes", "yes", true},     {"", nullptr, nullptr, true}};
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        Prefs::SetString("misc/showfeedbackstory", c.old);
        if (c.current) Prefs::SetString("misc/showaskfeedback", c.current);
        NocterraApp& app = Boot();
        if (c.wantCurrent)
            EXPECT_EQ(Prefs::GetString("misc/showaskfeedback"), c.wantCurrent) << c.old;
        else
            EXPECT_FALSE(Prefs::HasKey("misc/showaskfeedback"));
        EXPECT_EQ(Prefs::HasKey("misc/showfeedbackstory"), c.oldStays) << c.old;
        EXPECT_EQ(app.ShowAskFeedback(), c.wantCurrent == nullptr || std::string(c.wantCurrent) == "yes");
    }
}

TEST_F(ProductApp, ShareTextAndHooks) {
    NocterraApp& app = Boot();
    std::string text, name;
    app.GetShareInfo("abc", text, name);
    EXPECT_EQ(text, "abc \n" + app.GetAppShareLink());
    EXPECT_TRUE(text.ends_with("?id=" + std::string(NocterraApp::ANDROID_PACKAGE_NAME)));
    EXPECT_EQ(name, TextProvider::GetText("AppName"));
    EXPECT_EQ(app.GetSceneToReturnFromAbout(), "Menu");
    std::string feedback;
    app.GetFeedbackInfo(feedback);
    EXPECT_EQ(feedback, "FeedbackDesc");
    EXPECT_TRUE(app.GetPrivacyPolicyUrl().ends_with("/app/nocterra#privacy"));
    app.OnFeedbackClickBack();
    Step();
    EXPECT_EQ(engine::Engine::Current().Scenes().ActiveSceneName(), "Stories");
}

TEST_F(ProductApp, OtherAppsListHasHeadingsAndThreeApps) {
    NocterraApp& app = Boot();
    const auto list = app.GetAppList();
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(std::any_cast<std::string>(list[0]), TextProvider::GetText("AppsSectionGroup"));
    EXPECT_EQ(std::any_cast<AppInfo::AppId>(list[1]), AppInfo::AppId::Gorseway);
    EXPECT_EQ(std::any_cast<std::string>(list[2]), TextProvider::GetText("AppsSectionTools"));
    EXPECT_EQ(std::any_cast<AppInfo::AppId>(list[3]), AppInfo::AppId::Sablewind);
    EXPECT_EQ(std::any_cast<AppInfo::AppId>(list[4]), AppInfo::AppId::Marlpit);
}

TEST_F(ProductApp, AboutRowsInOrderWithTheRobotoRowBeforeTheWarranty) {
    NocterraApp& app = Boot();
    const auto blocks = app.GetAppAboutBlocks();
    std::vector<std::string> texts;
    for (const auto& b : blocks) texts.push_back(b.Text);
    const std::string details = " - " + TextProvider::FormatLink(TextProvider::GetText("AboutViewDetails"));
    const std::string thanks = TextProvider::GetText("AboutThanks");
    std::vector<std::string> want{TextProvider::GetText("AboutCopyright")};
    if (!thanks.empty()) want.push_back(thanks);
    for (std::string row : {TextProvider::GetText("AboutHelpUs"), TextProvider::GetText("AboutThisAppUses"),
                            TextProvider::GetText("AboutContentOpenSans") + details,
                            TextProvider::GetText("AboutContentSarabun") + details,
                            TextProvider::GetText("AboutContentRoboto") + details, TextProvider::GetText("AboutWarranty"),
                            TextProvider::GetText("AboutConflict")})
        want.push_back(row);
    EXPECT_EQ(texts, want);
    const auto& roboto = blocks[blocks.size() - 3];
    EXPECT_TRUE(roboto.DetailsText.starts_with("Apache License\nVersion 2.0"));
    EXPECT_NE(roboto.DetailsText.find(TextProvider::APACHE_COPYRIGHT_PLACEHOLDER), std::string::npos);
    EXPECT_TRUE(roboto.DetailsText.ends_with("\n\n"));
    EXPECT_TRUE(blocks[blocks.size() - 4].DetailsText.starts_with("SIL OPEN FONT LICENSE"));
    EXPECT_TRUE(roboto.Url.empty());
}

TEST(AboutBlockRecord, DetailsGetALinkAndBothDetailsAndAddressAreReported) {
    engine::Engine::Create();
    engine::Log::SetEcho(false);
    const AboutBlock plain("Row", "", "");
    EXPECT_EQ(plain.Text, "Row");
    const AboutBlock log("Copy", TextProvider::COPY_LOG_TOKEN, "");
    EXPECT_EQ(log.Text, "Copy");
    const AboutBlock both("Both", "details", "https://x.example");
    EXPECT_TRUE(both.Text.starts_with("Both - "));
    EXPECT_EQ(both.Url, "https://x.example");
    EXPECT_TRUE(engine::Log::Contains("AboutBlock. Error for Both"));
    engine::Engine::Shutdown();
}

TEST_F(ProductApp, SolvedMarksUseTheMemberNamesAndAreSharedByLanguages) {
    NocterraApp& app = Boot();
    EXPECT_FALSE(app.IsStoryAlreadyChecked(StoryID::GlassOfWater));
    EXPECT_FALSE(Prefs::HasKey("stories/GlassOfWater/alreadychecked"));   // no key before the first toggle
    app.SetStoryAlreadyChecked(StoryID::GlassOfWater, true);
    EXPECT_EQ(Prefs::GetString("stories/GlassOfWater/alreadychecked"), "yes");
    app.SetStoryAlreadyChecked(StoryID::GlassOfWater, false);
    EXPECT_EQ(Prefs::GetString("stories/GlassOfWater/alreadychecked"), "no");
    app.SetStoryAlreadyChecked(StoryID::NocterraDetective, true);
    EXPECT_TRUE(Prefs::HasKey("stories/NocterraDetective/alreadychecked"));
    app.SetStoryAlreadyChecked(StoryID::MuderManuscript, true);
    EXPECT_TRUE(Prefs::HasKey("stories/MuderManuscript/alreadychecked"));
    app.SetStoryAlreadyChecked(static_cast<StoryID>(211), true);
    EXPECT_TRUE(Prefs::HasKey("stories/211/alreadychecked"));
    Prefs::SetString("stories/LastTrain/alreadychecked", "YES");
    EXPECT_FALSE(app.IsStoryAlreadyChecked(StoryID::LastTrain));

    // A mark follows the story into another language and back.
    app.SetStoryAlreadyChecked(StoryID::Accident, true);
    app.SetLanguage(KelvaneLanguage::Spanish);
    app.InitializeRepository();
    EXPECT_TRUE(app.Repository()->GetStory(StoryID::Accident)->AlreadyChecked());
}
