#include <gtest/gtest.h>

#include "android/KelvaneToolsPlugin.h"
#include "engine/base/Log.h"
#include "engine/platform/android/Bridge.h"
#include "support/TestEngine.h"

#include <thread>

using engine::android::Model;

using Plugin = EngineTest;

TEST_F(Plugin, DeviceLanguageCodes) {
    struct Case { const char* answer; KelvaneLanguage want; };
    const Case cases[] = {{"hin", KelvaneLanguage::Hindi}, {"hrv", KelvaneLanguage::Croatian},
                          {"HIN", KelvaneLanguage::Unknown}, {"hr", KelvaneLanguage::Unknown},
                          {"", KelvaneLanguage::Unknown}};
    for (const auto& c : cases) {
        Model::Current().pluginDeviceLanguage = c.answer;
        EXPECT_EQ(KelvaneToolsPlugin::GetExtendedSystemLanguage(), c.want) << c.answer;
    }
    Model::Current().pluginAnswersNull = true;
    EXPECT_EQ(KelvaneToolsPlugin::GetExtendedSystemLanguage(), KelvaneLanguage::Unknown);
}

TEST_F(Plugin, EachCallMakesItsOwnPluginObjectAndCallsOnlyItsMethod) {
    Model::Current().portrait = true;
    EXPECT_TRUE(KelvaneToolsPlugin::IsCurrentlyPortrait());
    EXPECT_FALSE(KelvaneToolsPlugin::IsCurrentlyLandscape());
    EXPECT_TRUE(KelvaneToolsPlugin::DisableDeathOnFileUriExposure());
    EXPECT_TRUE(Model::Current().fileUriExposureAllowed);
    EXPECT_EQ(Model::Current().pluginCalls,
              (std::vector<std::string>{"IsCurrentlyPortrait", "IsCurrentlyLandscape", "DisableDeathOnFileUriExposure"}));
}

TEST_F(Plugin, MissingPluginClassGivesEveryDefault) {
    Model::Current().RemoveClass(engine::android::kPluginClass);
    EXPECT_EQ(KelvaneToolsPlugin::GetExtendedSystemLanguage(), KelvaneLanguage::Unknown);
    EXPECT_FALSE(KelvaneToolsPlugin::DisableDeathOnFileUriExposure());
    EXPECT_TRUE(KelvaneToolsPlugin::IsAutoRotateEnabledInDevice());
    EXPECT_FALSE(KelvaneToolsPlugin::IsCurrentlyPortrait());
    EXPECT_FALSE(KelvaneToolsPlugin::IsCurrentlyLandscape());
    engine::Log::Clear();
    KelvaneToolsPlugin::Vibrate(20);
    ASSERT_EQ(engine::Log::Lines().size(), 1u);
    EXPECT_EQ(engine::Log::Lines()[0].level, engine::LogLevel::Info);
}

TEST_F(Plugin, ClipboardGetsTheTextAndFailuresReachTheCaller) {
    KelvaneToolsPlugin::CopyToClipboard("line one\r\nline two");
    EXPECT_EQ(Model::Current().clipboard, (std::vector<std::string>{"line one\r\nline two"}));
    Model::Current().Fail("android.content.ClipboardManager.setText");
    EXPECT_THROW(KelvaneToolsPlugin::CopyToClipboard("x"), engine::android::JavaException);
}

TEST_F(Plugin, UiThreadRunsRunnablesOffTheMainThread) {
    std::thread::id main = std::this_thread::get_id(), seen;
    engine::android::RunOnUiThread([&] { seen = std::this_thread::get_id(); });
    engine::android::WaitForUiThread();
    EXPECT_NE(seen, std::thread::id());
    EXPECT_NE(seen, main);
}
