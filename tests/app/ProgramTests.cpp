// The game's program as a user starts it: its command line, its exit status and what it prints.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/TestEngine.h"

namespace fs = std::filesystem;

namespace {
// Runs the game with the arguments on a machine with no display, whose user's folders are
// inside home; ends it after `seconds`. A file-size limit, when given, makes its writes fail
// past that many bytes of a file, as on a full disk.
ChildOutput RunGame(const std::vector<std::string>& args, const fs::path& home, rlim_t fileLimit = RLIM_INFINITY,
                    int seconds = 20) {
    fs::create_directories(home / "run");
    fs::permissions(home / "run", fs::perms::owner_all);
    const std::vector<std::string> env =
        CurrentEnvironment({"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"},
                           {"HOME=" + home.string(), "XDG_DATA_HOME=" + (home / "data").string(),
                            "XDG_RUNTIME_DIR=" + (home / "run").string()});
    return RunChild(NOCTERRA_APP, args, env, {.time = std::chrono::seconds(seconds), .fileSize = fileLimit});
}

std::string Join(const std::vector<std::string>& args) {
    std::string s;
    for (const std::string& a : args) s += (s.empty() ? "" : " ") + ("'" + a + "'");
    return s;
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
} // namespace

TEST(Program, OnlyWholeDecimalNumbersKnownFlagsAndGivenValuesRunElseUsageAndStatus2) {
    TempDir home;
    const std::string shot = (home.path / "shot.png").string();
    struct Case {
        std::vector<std::string> args;
        int want;
    };
    const Case cases[] = {
        {{"--frames", "0"}, 0},
        {{"--frames", "2", "--screenshot", shot}, 0},
        {{"--headless", "--frames", "1", "--data-dir", (home.path / "other").string()}, 0},
        {{"--frames", "abc"}, 2},
        {{"--frames", "1e3"}, 2},
        {{"--frames", "3x"}, 2},
        {{"--frames", "99999999999"}, 2},        // beyond int: never wrapped round
        {{"--frames", "2147483648"}, 2},
        {{"--frames", "-1"}, 2},
        {{"--frames", "+3"}, 2},
        {{"--frames", " 3"}, 2},
        {{"--frames", "0x10"}, 2},
        {{"--frames", "2.0"}, 2},
        {{"--frames", ""}, 2},
        {{"--frames"}, 2},                       // a flag without its value
        {{"--screenshot"}, 2},
        {{"--data-dir"}, 2},
        {{"--frames", "--headless"}, 2},
        {{"--screenshot", "--frames", "1"}, 2},
        {{"--frames", "1", "--fast"}, 2},        // an unknown flag
        {{"--frames", "1", "extra"}, 2},
    };
    for (const Case& c : cases) {
        const ChildOutput out = RunGame(c.args, home.path);
        EXPECT_FALSE(out.timedOut) << Join(c.args);
        EXPECT_EQ(out.status, c.want) << Join(c.args) << "\n" << out.errors;
        if (c.want == 2) {
            EXPECT_EQ(out.errors.rfind("usage: nocterra ", 0), 0u) << Join(c.args) << "\n" << out.errors;
        }
    }
    EXPECT_TRUE(fs::exists(shot));
}

// With writes failing past a file-size limit, as on a full disk, the screenshot cannot be
// saved: the run says so with its exit status and the old picture stays whole.
TEST(Program, AScreenshotThatCannotBeSavedExits1AndKeepsTheOldPicture) {
    TempDir home;
    const fs::path shot = home.path / "shot.png";
    ASSERT_EQ(RunGame({"--frames", "1", "--screenshot", shot.string()}, home.path).status, 0);
    const std::string before = ReadAll(shot);
    ASSERT_GT(before.size(), 1000u);
    const ChildOutput out = RunGame({"--frames", "1", "--screenshot", shot.string()}, home.path, 512);
    EXPECT_EQ(out.status, 1) << out.errors;
    EXPECT_NE(out.errors.find("cannot write " + shot.string()), std::string::npos) << out.errors;
    EXPECT_TRUE(ReadAll(shot) == before) << "the old picture changed";
}

// The window build on a machine without a display ends at once with one line that says why
// and how to run without one; it never runs on unseen.
TEST(Program, WithoutADisplayTheWindowBuildSaysSoInOneLineAndExits1) {
    TempDir home;
    const ChildOutput out = RunGame({}, home.path, RLIM_INFINITY, 10);
    EXPECT_FALSE(out.timedOut);
    EXPECT_EQ(out.status, 1);
    EXPECT_EQ(std::count(out.errors.begin(), out.errors.end(), '\n'), 1) << out.errors;
    EXPECT_NE(out.errors.find("no display"), std::string::npos) << out.errors;
    EXPECT_NE(out.errors.find("--headless"), std::string::npos) << out.errors;
}
