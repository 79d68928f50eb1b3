// engine/platform/Application.h
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Languages the platform can name. Languages it cannot tell are Unknown.
enum class SystemLanguage {
    Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish, Dutch,
    English, Estonian, Faroese, Finnish, French, German, Greek, Hebrew, Hungarian, Icelandic,
    Indonesian, Italian, Japanese, Korean, Latvian, Lithuanian, Norwegian, Polish, Portuguese,
    Romanian, Russian, SerboCroatian, Slovak, Slovenian, Spanish, Swedish, Thai, Turkish,
    Ukrainian, Vietnamese, ChineseSimplified, ChineseTraditional, Hindi, Unknown
};

// Maps a POSIX locale name ("fr_FR.UTF-8", "zh_TW", "C") to a SystemLanguage.
SystemLanguage SystemLanguageFromLocale(std::string_view locale);

class Application {
public:
    static std::string Version();            // the build's version text
    static std::string ProductName();        // from the engine's configuration
    // From the machine's locale where the backend reads the machine (the window's); else English.
    static engine::SystemLanguage GetSystemLanguage();
    static std::string PersistentDataPath(); // created on first use
    // Records the address and hands it to the backend: the window's opens it with the
    // desktop's handler; headless engines only record it.
    static void OpenURL(std::string_view url);
    static const std::vector<std::string>& OpenedUrls();
    static void Quit();
    static bool QuitRequested();

    static void SetSystemLanguage(engine::SystemLanguage language);   // headless and tests
};

// Form-style URL escaping of UTF-8 text: unreserved characters stay, a space becomes "+",
// everything else a percent escape with upper-case digits.
std::string EscapeURL(std::string_view text);

} // namespace engine
