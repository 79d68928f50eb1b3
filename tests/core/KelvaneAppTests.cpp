#include <gtest/gtest.h>

#include <climits>

#include "core/KelvaneApp.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/platform/android/Bridge.h"
#include "engine/prefs/Prefs.h"
#include "support/TestProduct.h"

using engine::Prefs;

using KelvaneAppStart = CoreTest;

TEST_F(KelvaneAppStart, FirstStartStoresTheDefaultsAndCountsOneStart) {
    TestApp& app = Boot();
    EXPECT_TRUE(app.IsInitialized());
    EXPECT_TRUE(app.updates.empty());
    EXPECT_EQ(Prefs::GetString("misc/version"), engine::Application::Version());
    EXPECT_EQ(Prefs::GetInt("misc/numappstarts"), 1);
    EXPECT_EQ(app.NumAppStarts(), 1);
    EXPECT_TRUE(app.SoundEnabled());
    EXPECT_TRUE(app.ShowAskFeedback());
    EXPECT_EQ(app.NumExternalAddedSounds(), 0);
    EXPECT_FALSE(app.ShouldShowFeedbackHeart());
    EXPECT_EQ(app.specificInits, 1);
    EXPECT_EQ(app.GetLogContents(), "[KelvaneApp.Awake] Enters");
    ASSERT_TRUE(app.FadeSceneTransitions().has_value());
    EXPECT_TRUE(app.FadeSceneTransitions()->empty());
}

TEST_F(KelvaneAppStart, VersionChangeCallsTheUpdateHookOnceAndIsReplaced) {
    Prefs::SetString("misc/version", "0.9");
    TestApp& app = Boot();
    ASSERT_EQ(app.updates.size(), 1u);
    EXPECT_EQ(app.updates[0], std::make_pair(std::string("0.9"), engine::Application::Version()));
    EXPECT_EQ(Prefs::GetString("misc/version"), engine::Application::Version());
    Restart();
    EXPECT_TRUE(Boot().updates.empty());
}

TEST_F(KelvaneAppStart, FeedbackHeartFromTheFifthStartWhileTheFlagIsYes) {
    struct Case { int storedStarts; const char* flag; bool heart; };
    const Case cases[] = {{0, nullptr, false}, {3, nullptr, false}, {4, nullptr, true}, {4, "yes", true},
                          {10, "no", false}, {10, "YES", false}, {10, "", false}};
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        Prefs::SetInt("misc/numappstarts", c.storedStarts);
        if (c.flag) Prefs::SetString("misc/showaskfeedback", c.flag);
        EXPECT_EQ(Boot().ShouldShowFeedbackHeart(), c.heart) << c.storedStarts << " " << (c.flag ? c.flag : "-");
    }
}

TEST_F(KelvaneAppStart, GarbageInEveryKeyStillStartsWithDefaults) {
    Prefs::SetString("misc/numappstarts", "abc");
    Prefs::SetString("settings/language", "xx");
    Prefs::SetInt("settings/sound", 5);
    Prefs::SetString("misc/showaskfeedback", std::string(5 * 1024 * 1024, 'y'));
    Prefs::SetString("misc/numexternaladdedsounds", "-");
    Prefs::SetInt("misc/version", 3);
    TestApp& app = Boot();
    EXPECT_EQ(app.NumAppStarts(), 1);
    EXPECT_EQ(app.Language(), KelvaneLanguage::English);
    EXPECT_EQ(Prefs::GetString("settings/language"), "en");
    EXPECT_TRUE(app.SoundEnabled());         // an integer where a text is stored reads as absent
    EXPECT_FALSE(app.ShowAskFeedback());     // present and not "yes"
    EXPECT_EQ(app.NumExternalAddedSounds(), 0);
    EXPECT_TRUE(app.updates.empty());
}

TEST_F(KelvaneAppStart, StartCounterStopsAtTheLargestInteger) {
    Prefs::SetInt("misc/numappstarts", INT_MAX);
    EXPECT_EQ(Boot().NumAppStarts(), INT_MAX);
    EXPECT_EQ(Prefs::GetInt("misc/numappstarts"), INT_MAX);
}

TEST_F(KelvaneAppStart, ReloadingTheFirstSceneDestroysTheSecondAppObject) {
    TestApp& app = Boot();
    Load("Stories");
    Load("Start");
    EXPECT_EQ(&App(), &app);
    EXPECT_EQ(engine::FindAll<KelvaneApp>().size(), 1u);
    EXPECT_EQ(engine::FindAll<ClickCorrector>().size(), 1u);
    EXPECT_EQ(app.DebugLogLines().size(), 1u);
    EXPECT_EQ(Prefs::GetInt("misc/numappstarts"), 1);
    EXPECT_EQ(app.specificInits, 1);
}

TEST_F(KelvaneAppStart, TaskColourGoesToTheAndroidTaskDescription) {
    Boot();
    const auto& records = engine::android::Model::Current().taskDescriptions;
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(static_cast<unsigned>(records[0].color), 0xFF2F2F2Fu);
    EXPECT_EQ(records[0].label, engine::Application::ProductName());
    EXPECT_TRUE(records[0].hasIcon);
}

TEST_F(KelvaneAppStart, TaskColourFailureIsIgnored) {
    engine::android::Model::Current().Fail("android.graphics.BitmapFactory");
    TestApp& app = Boot();
    EXPECT_TRUE(app.IsInitialized());
    EXPECT_TRUE(engine::android::Model::Current().taskDescriptions.empty());
}

TEST_F(KelvaneAppStart, LinksAndLog) {
    TestApp& app = Boot();
    EXPECT_TRUE(app.GetAppShareLink().ends_with("/store/apps/details?id=abc"));
    EXPECT_EQ(app.GetAppShareLink(), app.GetAppRateLink());
    EXPECT_TRUE(app.GetPrivacyPolicyUrl().ends_with("/app/test#privacy"));
    app.AddLineToLog("second");
    EXPECT_EQ(app.GetLogContents(), "[KelvaneApp.Awake] Enters\r\nsecond");
}

TEST_F(KelvaneAppStart, WidthChangeCallsTheResolutionHookOnce) {
    Boot();
    TestScreen* screen = Screen();
    engine::Screen::SetSize(1200, 1920);
    Step(3);
    EXPECT_EQ(screen->resolutionChanges, 1);
    engine::Screen::SetSize(1200, 2000);   // height alone: nothing
    Step();
    EXPECT_EQ(screen->resolutionChanges, 1);
}


using LanguageChoice = CoreTest;

TEST_F(LanguageChoice, DeviceLanguageOnFirstStart) {
    using S = engine::SystemLanguage;
    using K = KelvaneLanguage;
    struct Case { S device; const char* plugin; K want; const char* stored; };
    const Case cases[] = {
        {S::English, "", K::English, "en"},
        {S::French, "", K::French, "fr"},
        {S::Latvian, "", K::English, "en"},
        {S::Catalan, "", K::Catalan, "ca"},
        {S::SerboCroatian, "", K::Serbian, "sr"},
        {S::Chinese, "", K::SimplifiedChinese, "zhHans"},
        {S::ChineseTraditional, "", K::TraditionalChinese, "zhHant"},
        {S::Swedish, "hin", K::Hindi, "hi"},
        {S::Unknown, "hrv", K::Croatian, "hr"},
        {S::Danish, "HRV", K::English, "en"},
        {S::Finnish, "", K::English, "en"},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        engine::Application::SetSystemLanguage(c.device);
        engine::android::Model::Current().pluginDeviceLanguage = c.plugin;
        TestApp& app = Boot();
        EXPECT_EQ(app.Language(), c.want) << c.stored;
        EXPECT_EQ(Prefs::GetString("settings/language"), c.stored);
    }
}

TEST_F(LanguageChoice, PluginFailureGivesEnglish) {
    engine::Application::SetSystemLanguage(engine::SystemLanguage::Arabic);
    engine::android::Model::Current().Fail(engine::android::kPluginClass);
    EXPECT_EQ(Boot().Language(), KelvaneLanguage::English);
}

TEST_F(LanguageChoice, StoredCodeWinsAndIsRewrittenInItsNormalForm) {
    struct Case { const char* stored; KelvaneLanguage want; const char* after; };
    const Case cases[] = {{"zh", KelvaneLanguage::SimplifiedChinese, "zhHans"}, {"ES", KelvaneLanguage::English, "en"},
                          {"de", KelvaneLanguage::German, "de"},           {"bn", KelvaneLanguage::Bengali, "bn"},
                          {"", KelvaneLanguage::English, "en"}};
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        engine::Application::SetSystemLanguage(engine::SystemLanguage::Korean);
        Prefs::SetString("settings/language", c.stored);
        EXPECT_EQ(Boot().Language(), c.want) << c.stored;
        EXPECT_EQ(Prefs::GetString("settings/language"), c.after);
    }
}

TEST_F(LanguageChoice, OfferedListAndSetter) {
    TestApp& app = Boot();
    ASSERT_EQ(KelvaneApp::GetAvailableLanguages().size(), 27u);
    EXPECT_EQ(KelvaneApp::GetAvailableLanguages().front(), std::make_pair(std::string("en"), KelvaneLanguage::English));
    EXPECT_EQ(KelvaneApp::GetAvailableLanguages()[16].first, "zhHans");
    EXPECT_TRUE(KelvaneApp::IsLanguageSupported(KelvaneLanguage::English));
    EXPECT_FALSE(KelvaneApp::IsLanguageSupported(KelvaneLanguage::Catalan));
    app.SetLanguage(KelvaneLanguage::Latvian);
    EXPECT_EQ(app.Language(), KelvaneLanguage::Latvian);
    EXPECT_EQ(Prefs::GetString("settings/language"), "en");
}

TEST_F(LanguageChoice, ChineseFormFallsBackToTheOfferedOne) {
    struct OnlySimplified : Kelvane::AppFeatures {
        std::vector<KelvaneLanguage> GetAvailableLanguages() override {
            return {KelvaneLanguage::English, KelvaneLanguage::SimplifiedChinese};
        }
    };
    Kelvane::AppFeaturesRegistry::Entries() = {[] { return std::unique_ptr<Kelvane::AppFeatures>(new OnlySimplified()); }};
    engine::Application::SetSystemLanguage(engine::SystemLanguage::ChineseTraditional);
    EXPECT_EQ(Boot().Language(), KelvaneLanguage::SimplifiedChinese);
    EXPECT_EQ(Prefs::GetString("settings/language"), "zhHans");
}

TEST_F(LanguageChoice, NoFeatureDescriptionOffersNothingAndStillStarts) {
    Kelvane::AppFeaturesRegistry::Entries().clear();
    TestApp& app = Boot();
    EXPECT_TRUE(app.IsInitialized());
    EXPECT_TRUE(KelvaneApp::GetAvailableLanguages().empty());
}
