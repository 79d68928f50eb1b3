#include "engine/platform/Application.h"

#include <fcntl.h>
#include <glib.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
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
// A link handler that has not ended yet: its process and the scheme of the address it was given.
struct RunningHandler {
    pid_t pid = 0;
    std::string scheme;
};

struct ApplicationState {
    std::optional<engine::SystemLanguage> language;
    std::string dataPath;
    std::vector<std::string> openedUrls;
    std::vector<RunningHandler> handlers;
    bool watchingHandlers = false;
    // Handlers that ended unwatched are reaped; those still running (a browser that xdg-open
    // waits for) are left to go on.
    ~ApplicationState() {
        for (const RunningHandler& h : handlers) waitpid(h.pid, nullptr, WNOHANG);
    }
};
ApplicationState& State() { return Engine::Current().Service<ApplicationState>(); }

// The desktop's link handler: it opens web addresses in the browser and mail links in the
// mail program the desktop has chosen.
constexpr const char* kLinkHandler = "xdg-open";

// The file a search of PATH finds for the program, as exec does; empty when there is none.
std::string FindOnPath(std::string_view program) {
    const char* path = std::getenv("PATH");
    std::string_view dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    for (;;) {
        const size_t colon = dirs.find(':');
        std::string dir(dirs.substr(0, colon));
        if (dir.empty()) dir = ".";
        const std::string candidate = dir + "/" + std::string(program);
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec) && access(candidate.c_str(), X_OK) == 0) return candidate;
        if (colon == std::string_view::npos) return "";
        dirs.remove_prefix(colon + 1);
    }
}

// Why the handler did not open the address, from xdg-open's exit statuses.
std::string HandlerFailure(int status) {
    switch (status) {
    case 1: return "the link handler refused the address";
    case 2: return "the link handler found no such file";
    case 3: return "no program is set up to open it (no browser or mail program was found)";
    case 4: return "the program that should open it failed";
    default: return "the link handler ended with status " + std::to_string(status);
    }
}

std::string CannotOpen(std::string_view scheme, std::string_view why) {
    return "Cannot open the " + std::string(scheme) + " link: " + std::string(why);
}

// Each frame: reports the handlers that ended without opening their address.
void WatchHandlers() {
    std::erase_if(State().handlers, [](const RunningHandler& h) {
        int status = 0;
        const pid_t ended = waitpid(h.pid, &status, WNOHANG);
        if (ended == 0) return false;   // still running
        if (ended < 0) return true;     // not ours to wait for any more
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
        Log::Error(CannotOpen(h.scheme, WIFEXITED(status) ? HandlerFailure(WEXITSTATUS(status))
                                                            : "the link handler was stopped by a signal"));
        return true;
    });
    // A handler still running is looked at again a little later.
    if (!State().handlers.empty()) Engine::Current().RequestFrameAt(Engine::Current().realtime + 0.1);
}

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
    auto& s = State();
    s.openedUrls.emplace_back(url);
    if (Engine::Current().Config().backend != Backend::Window) return;
    const std::string text(url);
    // The scheme alone names the link in the log: a mail link's body is the user's.
    const std::string scheme = text.substr(0, text.find(':'));
    const std::string handler = FindOnPath(kLinkHandler);
    if (handler.empty()) {
        Log::Error(CannotOpen(scheme, "no desktop link handler is installed (xdg-open, from the xdg-utils package)"));
        return;
    }
    // The address is the handler's one argument, never a shell's input. The handler may wait
    // for the program it starts, so the frame goes on and its outcome is read in later frames.
    // Its own output (on a desktop without a browser, a line for each browser it tried and one
    // with the whole address) is dropped: the log says why it failed.
    char* argv[] = {const_cast<char*>(kLinkHandler), const_cast<char*>(text.c_str()), nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, handler.c_str(), &quiet, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (error != 0) {
        Log::Error(CannotOpen(scheme, "cannot start " + handler + ": " + std::strerror(error)));
        return;
    }
    s.handlers.push_back({pid, scheme});
    if (!s.watchingHandlers) {
        s.watchingHandlers = true;
        Engine::Current().AddPhaseHook(Phase::Input, [] { WatchHandlers(); });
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
