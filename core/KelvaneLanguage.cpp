#include "core/KelvaneLanguage.h"

namespace {
constexpr int kLanguageCount = 32;

// Indexed by the language's value; nullptr: the caller's default.
constexpr const char* kCodes[kLanguageCount] = {
    "bn", "bg", "ca", "zhHans", "zhHant", "hr", "cs", "nl", nullptr, "fr", "de", "el", "hi", "hu", "id", "it",
    "ja", "ko", nullptr, "no", "pl", "pt", "ro", "ru", "sr", "sk", "es", "th", "tr", "uk", nullptr, "vi",
};

constexpr const char* kPListCodes[kLanguageCount] = {
    "bn", "", "ca", "zh-Hans", "zh-Hant", "hr", "cs", "nl", "en", "fr", "de", "el", "hi", "hu", "id", "it",
    "ja", "ko", "", "nb", "pl", "pt", "ro", "ru", "", "sk", "es", "th", "tr", "uk", "", "vi",
};

int Index(KelvaneLanguage language) { return static_cast<int>(language); }
} // namespace

std::string KelvaneLanguageCodes::LanguageToString(KelvaneLanguage language, std::string_view defaultValue) {
    const int i = Index(language);
    if (i < 0 || i >= kLanguageCount || !kCodes[i]) return std::string(defaultValue);
    return kCodes[i];
}

KelvaneLanguage KelvaneLanguageCodes::StringToLanguage(std::string_view code, KelvaneLanguage defaultLanguage) {
    if (code == "zh") return KelvaneLanguage::SimplifiedChinese;
    for (int i = 0; i < kLanguageCount; ++i)
        if (kCodes[i] && code == kCodes[i]) return static_cast<KelvaneLanguage>(i);
    return defaultLanguage;
}

KelvaneLanguage KelvaneLanguageCodes::Convert(engine::SystemLanguage language) {
    using S = engine::SystemLanguage;
    using K = KelvaneLanguage;
    switch (language) {
    case S::Bulgarian: return K::Bulgarian;
    case S::Catalan: return K::Catalan;
    case S::Czech: return K::Czech;
    case S::Dutch: return K::Dutch;
    case S::English: return K::English;
    case S::French: return K::French;
    case S::German: return K::German;
    case S::Greek: return K::Greek;
    case S::Hungarian: return K::Hungarian;
    case S::Indonesian: return K::Indonesian;
    case S::Italian: return K::Italian;
    case S::Japanese: return K::Japanese;
    case S::Korean: return K::Korean;
    case S::Latvian: return K::Latvian;
    case S::Norwegian: return K::Norwegian;
    case S::Polish: return K::Polish;
    case S::Portuguese: return K::Portuguese;
    case S::Romanian: return K::Romanian;
    case S::Russian: return K::Russian;
    case S::Slovak: return K::Slovak;
    case S::Spanish: return K::Spanish;
    case S::Thai: return K::Thai;
    case S::Turkish: return K::Turkish;
    case S::Ukrainian: return K::Ukrainian;
    case S::Vietnamese: return K::Vietnamese;
    case S::Chinese:
    case S::ChineseSimplified: return K::SimplifiedChinese;
    case S::ChineseTraditional: return K::TraditionalChinese;
    case S::SerboCroatian: return K::Serbian;
    default: return K::Unknown;
    }
}

std::string KelvaneLanguageCodes::GetPListLanguageCode(KelvaneLanguage language) {
    const int i = Index(language);
    return (i < 0 || i >= kLanguageCount) ? std::string() : std::string(kPListCodes[i]);
}
