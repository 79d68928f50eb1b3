// nocterra: the game.
//   nocterra                      opens a window; with no display, says so and exits 1
//   nocterra --headless           runs without a display (offscreen rendering, no sound device)
//   --frames N                    runs N frames offscreen and exits 0
//   --screenshot PATH             with --frames or --headless, saves the last frame as a PNG;
//                                 exits 1 when it cannot be saved (the old file stays)
//   --data-dir DIR                the folder of the settings (default: $XDG_DATA_HOME/nocterra)
//   --help                        prints the usage line and one line for each option, exits 0
// N is written in decimal digits only, from 0 to 2147483647. Any other number, an unknown
// argument or a flag without its value prints the usage line and exits 2. Relative paths are
// taken from the folder the program is started in.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/backends/HeadlessBackend.h"
#include "engine/backends/WindowBackend.h"
#include "engine/core/Engine.h"
#include "screens/AppScenes.h"

namespace {
constexpr const char* kProductName = "Nocterra";

struct Options {
    bool help = false;
    bool headless = false;
    int frames = -1;   // none asked for
    std::string screenshot, dataDir;
};

std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/nocterra";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/nocterra";
    return (std::filesystem::temp_directory_path() / "nocterra").string();
}

constexpr const char* kUsage = "usage: nocterra [--headless] [--frames N] [--screenshot PATH] [--data-dir DIR] [--help]\n";

int Usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

int Help() {
    std::fputs(kUsage, stdout);
    std::fputs("Opens the game in a 540x960 window that can be resized; the mouse is the finger, Escape the back key.\n"
               "  --headless         runs without a display or sound device: 120 frames (or N) drawn offscreen at 1080x1920, then exits\n"
               "  --frames N         runs N frames offscreen and exits 0; N is 0 to 2147483647, in decimal digits\n"
               "  --screenshot PATH  with --frames or --headless, saves the last frame as a PNG; exits 1 when it cannot\n"
               "  --data-dir DIR     keeps the settings in DIR (default: $XDG_DATA_HOME/nocterra or ~/.local/share/nocterra)\n"
               "  --help             prints this help and exits 0\n",
               stdout);
    return 0;
}

// Decimal digits only (no sign, blank or exponent), within the range of int.
std::optional<int> ParseCount(std::string_view text) {
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The options the arguments give; none when they are not a command line the usage line allows.
std::optional<Options> ParseArguments(int argc, char** argv) {
    Options options;
    options.dataDir = DefaultDataDir();
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // A flag's value is the next argument, unless there is none or it is empty or a flag.
        auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= argc) return std::nullopt;
            const std::string_view next = argv[i + 1];
            if (next.empty() || next.starts_with("--")) return std::nullopt;
            ++i;
            return next;
        };
        if (arg == "--help") {
            options.help = true;
            return options;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--frames") {
            const auto text = value();
            const auto frames = text ? ParseCount(*text) : std::nullopt;
            if (!frames) return std::nullopt;
            options.frames = *frames;
        } else if (arg == "--screenshot" || arg == "--data-dir") {
            const auto text = value();
            if (!text) return std::nullopt;
            (arg == "--screenshot" ? options.screenshot : options.dataDir) = std::string(*text);
        } else {
            return std::nullopt;
        }
    }
    return options;
}
} // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = ParseArguments(argc, argv);
    if (!options) return Usage();
    if (options->help) return Help();
    const bool headless = options->headless || options->frames >= 0;
    if (!headless) {
        if (const std::string why = engine::NoDisplayReason(); !why.empty()) {
            std::fprintf(stderr, "nocterra: no display (%s); --headless runs without one\n", why.c_str());
            return 1;
        }
    }

    engine::EngineConfig config;
    config.productName = kProductName;
    config.dataDir = options->dataDir;
    config.assetDir = NOCTERRA_ASSET_DIR;
    std::shared_ptr<engine::Backend> backend;
    if (headless) {
        engine::HeadlessOptions run;
        run.frames = options->frames >= 0 ? options->frames : 120;
        run.screenshotPath = options->screenshot;
        backend = std::make_shared<engine::HeadlessBackend>(run);
    } else {
        engine::WindowOptions window;
        window.title = kProductName;
        backend = std::make_shared<engine::WindowBackend>(window);
    }
    config.backend = backend;
    engine::Engine::Create(config);
    RegisterScenes();
    engine::Engine::Current().Scenes().Load("Start");

    const int result = backend->Run();
    engine::Engine::Shutdown();
    return result;
}
