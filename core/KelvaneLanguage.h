// core/KelvaneLanguage.h
//
// The languages the framework knows, and the tables that turn them into codes and back.
#pragma once

#include <string>
#include <string_view>

#include "engine/platform/Application.h"

enum class KelvaneLanguage : int {
    Bengali = 0, Bulgarian = 1, Catalan = 2, SimplifiedChinese = 3, TraditionalChinese = 4,
    Croatian = 5, Czech = 6, Dutch = 7, English = 8, French = 9, German = 10, Greek = 11,
    Hindi = 12, Hungarian = 13, Indonesian = 14, Italian = 15, Japanese = 16, Korean = 17,
    Latvian = 18, Norwegian = 19, Polish = 20, Portuguese = 21, Romanian = 22, Russian = 23,
    Serbian = 24, Slovak = 25, Spanish = 26, Thai = 27, Turkish = 28, Ukrainian = 29,
    Unknown = 30, Vietnamese = 31,
};

class KelvaneLanguageCodes {
public:
    // The stored code of a language; English, Latvian, Unknown and values outside the
    // enumeration give defaultValue.
    static std::string LanguageToString(KelvaneLanguage language, std::string_view defaultValue);
    // The inverse, by exact comparison; "zh" also gives SimplifiedChinese; anything else gives
    // defaultLanguage.
    static KelvaneLanguage StringToLanguage(std::string_view code, KelvaneLanguage defaultLanguage);
    // The device language as the engine reports it.
    static KelvaneLanguage Convert(engine::SystemLanguage language);
    // The localisation code of an iOS property list; empty where there is none.
    static std::string GetPListLanguageCode(KelvaneLanguage language);
};
