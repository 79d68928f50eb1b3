// The game's --help: every option the program takes, one line each, on a machine with or
// without a display.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/TestEngine.h"

namespace {
// Runs the game with the arguments and no display, its settings under `home`.
ChildOutput RunGame(const std::vector<std::string>& args, const std::filesystem::path& home) {
    return RunChild(NOCTERRA_APP, args,
                    CurrentEnvironment({"DISPLAY", "WAYLAND_DISPLAY"}, {"XDG_DATA_HOME=" + home.string()}));
}
} // namespace

// The help goes to standard output with status 0 and names each option the program takes on
// a line of its own; each option it lists is one the program runs with.
TEST(ProgramHelp, ListsEveryOptionOnALineOfItsOwnAndExits0) {
    TempDir home;
    const ChildOutput help = RunGame({"--help"}, home.path);
    EXPECT_EQ(help.status, 0) << help.errors;
    EXPECT_EQ(help.errors, "");
    EXPECT_EQ(help.out.rfind("usage: nocterra ", 0), 0u) << help.out;
    const std::string shot = (home.path / "shot.png").string();
    struct Option {
        const char* line;                 // how the option's line begins
        std::vector<std::string> run;     // a command line that uses it
    };
    const Option options[] = {
        {"  --headless ", {"--headless", "--frames", "0"}},
        {"  --frames N ", {"--frames", "0"}},
        {"  --screenshot PATH ", {"--frames", "0", "--screenshot", shot}},
        {"  --data-dir DIR ", {"--frames", "0", "--data-dir", (home.path / "data").string()}},
        {"  --help ", {"--frames", "0", "--help"}},
    };
    int optionLines = 0;
    std::istringstream lines(help.out);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("  -")) ++optionLines;
    EXPECT_EQ(optionLines, static_cast<int>(std::size(options))) << help.out;
    for (const Option& o : options) {
        EXPECT_NE(help.out.find(std::string("\n") + o.line), std::string::npos) << o.line << "\n" << help.out;
        const ChildOutput run = RunGame(o.run, home.path);
        EXPECT_EQ(run.status, 0) << o.line << "\n" << run.errors;
    }
    // The help comes before any check of the other arguments or of the display.
    EXPECT_EQ(RunGame({"--help", "--frames", "abc"}, home.path).status, 0);
    EXPECT_EQ(RunGame({"--frames", "abc"}, home.path).status, 2);
}
