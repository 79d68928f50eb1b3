#include <gtest/gtest.h>

#include "texts/KelvaneLanguageTools.h"

using K = KelvaneLanguage;
using T = KelvaneLanguageTools;

TEST(KelvaneLanguageTools, CodesAndTheirInverse) {
    EXPECT_EQ(T::LanguageToString(K::English, "en"), "en");
    EXPECT_EQ(T::LanguageToString(K::Latvian, "x"), "x");
    EXPECT_EQ(T::LanguageToString(K::SimplifiedChinese, "x"), "zhHans");
    EXPECT_EQ(T::LanguageToString(static_cast<K>(32), "d"), "d");
    EXPECT_EQ(T::LanguageToString(static_cast<K>(-1), "d"), "d");
    EXPECT_EQ(T::StringToLanguage("zh", K::English), K::SimplifiedChinese);
    EXPECT_EQ(T::StringToLanguage("zhHans", K::English), K::SimplifiedChinese);
    EXPECT_EQ(T::StringToLanguage("ZH", K::English), K::English);
    EXPECT_EQ(T::StringToLanguage("en", K::Spanish), K::Spanish);
    EXPECT_EQ(T::StringToLanguage("nb", K::English), K::English);
    for (int v = 0; v < 32; ++v) {
        const K l = static_cast<K>(v);
        const K back = T::StringToLanguage(T::LanguageToString(l, "en"), K::English);
        if (l == K::English || l == K::Latvian || l == K::Unknown)
            EXPECT_EQ(back, K::English) << v;
        else
            EXPECT_EQ(back, l) << v;
    }
}

TEST(KelvaneLanguageTools, DeviceLanguagesAndPropertyListCodes) {
    using S = engine::SystemLanguage;
    EXPECT_EQ(T::Convert(S::Chinese), K::SimplifiedChinese);
    EXPECT_EQ(T::Convert(S::ChineseTraditional), K::TraditionalChinese);
    EXPECT_EQ(T::Convert(S::SerboCroatian), K::Serbian);
    EXPECT_EQ(T::Convert(S::Hindi), K::Unknown);
    EXPECT_EQ(T::Convert(S::Swedish), K::Unknown);
    EXPECT_EQ(T::Convert(S::Latvian), K::Latvian);
    EXPECT_EQ(T::GetPListLanguageCode(K::Norwegian), "nb");
    EXPECT_EQ(T::GetPListLanguageCode(K::English), "en");
    EXPECT_EQ(T::GetPListLanguageCode(K::Serbian), "");
    EXPECT_EQ(T::GetPListLanguageCode(static_cast<K>(40)), "");
}

TEST(SystemLanguageFromLocale, ReadsTheLinuxLocale) {
    using S = engine::SystemLanguage;
    EXPECT_EQ(engine::SystemLanguageFromLocale("fr_FR.UTF-8"), S::French);
    EXPECT_EQ(engine::SystemLanguageFromLocale("zh_TW.UTF-8"), S::ChineseTraditional);
    EXPECT_EQ(engine::SystemLanguageFromLocale("zh_CN"), S::ChineseSimplified);
    EXPECT_EQ(engine::SystemLanguageFromLocale("zh"), S::Chinese);
    EXPECT_EQ(engine::SystemLanguageFromLocale("nb_NO"), S::Norwegian);
    EXPECT_EQ(engine::SystemLanguageFromLocale("hr_HR"), S::Unknown);
    EXPECT_EQ(engine::SystemLanguageFromLocale("C"), S::Unknown);
    EXPECT_EQ(engine::SystemLanguageFromLocale(""), S::Unknown);
}
