// The game's --help: every option the program takes, one line each, on a machine with or
// without a display.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/TestEngine.h"

extern char** environ;

namespace {
struct Printed {
    int status = -1;
    std::string out, errors;
};

// Runs the game with the arguments and no display, its settings under `home`.
Printed RunGame(const std::vector<std::string>& args, const std::filesystem::path& home) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        if (name != "DISPLAY" && name != "WAYLAND_DISPLAY" && name != "XDG_DATA_HOME") env.push_back(entry);
    }
    env.push_back("XDG_DATA_HOME=" + home.string());
    std::vector<char*> argv{const_cast<char*>(NOCTERRA_APP)}, envp;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        close(out[0]);
        close(err[0]);
        execve(NOCTERRA_APP, argv.data(), envp.data());
        _exit(127);
    }
    close(out[1]);
    close(err[1]);
    auto readAll = [](int fd) {
        std::string text;
        char buffer[4096];
        for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
        close(fd);
        return text;
    };
    Printed printed;
    printed.out = readAll(out[0]);   // what goes to stderr here is a few lines at most
    printed.errors = readAll(err[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) printed.status = WEXITSTATUS(status);
    return printed;
}
} // namespace

// The help goes to standard output with status 0 and names each option the program takes on
// a line of its own; each option it lists is one the program runs with.
TEST(ProgramHelp, ListsEveryOptionOnALineOfItsOwnAndExits0) {
    TempDir home;
    const Printed help = RunGame({"--help"}, home.path);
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
        const Printed run = RunGame(o.run, home.path);
        EXPECT_EQ(run.status, 0) << o.line << "\n" << run.errors;
    }
    // The help comes before any check of the other arguments or of the display.
    EXPECT_EQ(RunGame({"--help", "--frames", "abc"}, home.path).status, 0);
    EXPECT_EQ(RunGame({"--frames", "abc"}, home.path).status, 2);
}
