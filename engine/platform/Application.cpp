#include "engine/platform/Application.h"

#include <glib.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"

#ifndef APP_VERSION
#define APP_VERSION "0.0.0"
#endif

namespace engine {

namespace {
struct ApplicationState {
    std::optional<engine::SystemLanguage> language;
    std::string dataPath;
    std::vector<std::string> openedUrls;
};
ApplicationState& State() { return Engine::Current().Service<ApplicationState>(); }

Backend* CurrentBackend() { return Engine::Current().Config().backend.get(); }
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
std::string Application::ProductName() { return Engine::Current().Config().productName; }

SystemLanguage Application::GetSystemLanguage() {
    auto& s = State();
    if (!s.language) {
        // Headless engines do not look at the machine: tests set the device language.
        const Backend* backend = CurrentBackend();
        const std::optional<std::string> locale = backend ? backend->MachineLocale() : std::nullopt;
        s.language = locale ? SystemLanguageFromLocale(*locale) : engine::SystemLanguage::English;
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
    if (Backend* backend = CurrentBackend()) backend->OpenLink(url);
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
