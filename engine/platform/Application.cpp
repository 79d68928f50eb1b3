#include "engine/platform/Application.h"

#include <SDL.h>
#include <glib.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"

#ifndef APP_VERSION
#define APP_VERSION "0.0.0"
#endif
#ifndef APP_PRODUCT_NAME
#define APP_PRODUCT_NAME "App"
#endif

namespace engine {

namespace {
struct ApplicationState {
    std::optional<engine::SystemLanguage> language;
    std::string dataPath;
    std::vector<std::string> openedUrls;
};
ApplicationState& State() { return Engine::Current().Service<ApplicationState>(); }

std::string LocaleFromEnvironment() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        if (v && *v) return v;
    }
    return "";
}
} // namespace

SystemLanguage SystemLanguageFromLocale(std::string_view locale) {
    using L = engine::SystemLanguage;
    std::string lang, region;
    size_t i = 0;
    while (i < locale.size() && std::isalpha(static_cast<unsigned char>(locale[i])))
        lang += static_cast<char>(std::tolower(static_cast<unsigned char>(locale[i++])));
    if (i < locale.size() && (locale[i] == '_' || locale[i] == '-')) {
        ++i;
        while (i < locale.size() && std::isalnum(static_cast<unsigned char>(locale[i])))
            region += static_cast<char>(std::toupper(static_cast<unsigned char>(locale[i++])));
    }
    if (lang == "zh") {
        if (region == "TW" || region == "HK" || region == "MO" || region == "HANT") return L::ChineseTraditional;
        if (region == "CN" || region == "SG" || region == "HANS") return L::ChineseSimplified;
        return L::Chinese;
    }
    static const std::pair<const char*, L> table[] = {
        {"af", L::Afrikaans}, {"ar", L::Arabic}, {"eu", L::Basque}, {"be", L::Belarusian},
        {"bg", L::Bulgarian}, {"ca", L::Catalan}, {"cs", L::Czech}, {"da", L::Danish},
        {"nl", L::Dutch}, {"en", L::English}, {"et", L::Estonian}, {"fo", L::Faroese},
        {"fi", L::Finnish}, {"fr", L::French}, {"de", L::German}, {"el", L::Greek},
        {"he", L::Hebrew}, {"hu", L::Hungarian}, {"is", L::Icelandic}, {"id", L::Indonesian},
        {"it", L::Italian}, {"ja", L::Japanese}, {"ko", L::Korean}, {"lv", L::Latvian},
        {"lt", L::Lithuanian}, {"nb", L::Norwegian}, {"nn", L::Norwegian}, {"no", L::Norwegian},
        {"pl", L::Polish}, {"pt", L::Portuguese}, {"ro", L::Romanian}, {"ru", L::Russian},
        {"sh", L::SerboCroatian}, {"sr", L::SerboCroatian}, {"sk", L::Slovak}, {"sl", L::Slovenian},
        {"es", L::Spanish}, {"sv", L::Swedish}, {"th", L::Thai}, {"tr", L::Turkish},
        {"uk", L::Ukrainian}, {"vi", L::Vietnamese}, {"hi", L::Hindi},
    };
    for (const auto& [code, value] : table)
        if (lang == code) return value;
    return L::Unknown;
}

std::string Application::Version() { return APP_VERSION; }
std::string Application::ProductName() { return APP_PRODUCT_NAME; }

SystemLanguage Application::GetSystemLanguage() {
    auto& s = State();
    if (!s.language) {
        // Headless engines do not look at the machine: tests set the device language.
        s.language = Engine::Current().Config().backend == Backend::Window
                         ? SystemLanguageFromLocale(LocaleFromEnvironment())
                         : engine::SystemLanguage::English;
    }
    return *s.language;
}

void Application::SetSystemLanguage(engine::SystemLanguage language) { State().language = language; }

std::string Application::PersistentDataPath() {
    auto& s = State();
    if (s.dataPath.empty()) {
        namespace fs = std::filesystem;
        std::string dir = Engine::Current().Config().dataDir;
        if (dir.empty()) {
            std::string tmpl = (fs::temp_directory_path() / "engine-data-XXXXXX").string();
            if (char* made = mkdtemp(tmpl.data())) dir = made;
        }
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec) Log::Error("Cannot create the data folder " + dir + ": " + ec.message());
        s.dataPath = dir;
    }
    return s.dataPath;
}

void Application::OpenURL(std::string_view url) {
    State().openedUrls.emplace_back(url);
    if (Engine::Current().Config().backend == Backend::Window) {
        const std::string text(url);
        if (SDL_OpenURL(text.c_str()) != 0) Log::Error(std::string("Cannot open the address: ") + SDL_GetError());
    }
}

const std::vector<std::string>& Application::OpenedUrls() { return State().openedUrls; }
void Application::Quit() { Engine::Current().quitRequested = true; }
bool Application::QuitRequested() { return Engine::Current().quitRequested; }

std::string EscapeURL(std::string_view text) {
    const std::string input(text);
    gchar* escaped = g_uri_escape_string(input.c_str(), nullptr, FALSE);
    std::string out;
    for (const char* p = escaped; *p; ++p) {
        if (p[0] == '%' && p[1] == '2' && p[2] == '0') {
            out += '+';
            p += 2;
        } else {
            out += *p;
        }
    }
    g_free(escaped);
    return out;
}

} // namespace engine
