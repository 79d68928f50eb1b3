// Links opened by a window engine go to the desktop's handler, found on PATH; one that cannot
// be opened leaves the reason in the log.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/backends/WindowBackend.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "support/TestEngine.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// A window engine (no window is opened) whose PATH holds only the folder `bin`.
class OpenLink : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Shutdown();
        EngineConfig config = Config();
        config.backend = std::make_shared<WindowBackend>();
        Engine::Create(config);
        if (const char* path = std::getenv("PATH")) savedPath = path;
        fs::create_directories(bin);
        setenv("PATH", bin.c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", savedPath.c_str(), 1);
        EngineTest::TearDown();
    }

    // A stand-in xdg-open that writes its arguments, one a line, to `args`, prints a line of its
    // own on standard output and error, then runs `then`.
    void InstallHandler(const std::string& then) {
        const fs::path script = bin / "xdg-open";
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << args.string()
                              << "'\necho handler talk\necho handler talk >&2\n" << then << "\n";
        chmod(script.c_str(), 0755);
    }

    // Steps frames, 10 ms apart, until `done` or `limit` has passed.
    void StepUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    std::string Args() const {
        std::ifstream in(args);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path bin = dir.path / "bin";
    fs::path args = dir.path / "args";
    std::string savedPath;
};
} // namespace

TEST_F(OpenLink, WithoutAHandlerOnPathTheLogSaysNoneIsInstalled) {
    Application::OpenURL("mailto:me@x.org?subject=Hi&body=secret");
    EXPECT_EQ(Application::OpenedUrls().size(), 1u);
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_EQ(Log::Lines()[0].level, LogLevel::Error);
    EXPECT_EQ(Log::Lines()[0].text,
              "Cannot open the mailto link: no desktop link handler is installed (xdg-open, from the xdg-utils package)");
}

// The address reaches the handler as its one argument, untouched by any shell; an ending that
// opened nothing is logged with what the handler's status means, and only that: what the
// handler prints itself never reaches standard error.
TEST_F(OpenLink, TheHandlerGetsTheAddressWholeAndItsFailureIsExplained) {
    const fs::path printed = dir.path / "stderr";
    // The standard error goes to `printed` until the end of the test, whichever way it ends.
    struct ErrorTo {
        explicit ErrorTo(const fs::path& path) : saved(dup(STDERR_FILENO)) {
            std::fflush(stderr);
            const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (file >= 0) dup2(file, STDERR_FILENO), close(file);
        }
        ~ErrorTo() { Restore(); }
        void Restore() {
            if (saved < 0) return;
            std::fflush(stderr);
            dup2(saved, STDERR_FILENO);
            close(saved);
            saved = -1;
        }
        int saved;
    } redirected(printed);
    ASSERT_TRUE(fs::exists(printed));
    const std::string url = "https://x.org/a b?q='1'&r=$(touch pwned);`id`";
    struct Case {
        int status;
        const char* logged;   // nullptr: nothing
    };
    const Case cases[] = {
        {0, nullptr},
        {1, "Cannot open the https link: the link handler refused the address"},
        {3, "Cannot open the https link: no program is set up to open it (no browser or mail program was found)"},
        {4, "Cannot open the https link: the program that should open it failed"},
        {9, "Cannot open the https link: the link handler ended with status 9"},
    };
    for (const Case& c : cases) {
        Log::Clear();
        fs::remove(args);
        InstallHandler("exit " + std::to_string(c.status));
        Application::OpenURL(url);
        if (c.logged) {
            StepUntil([] { return !Log::Lines().empty(); });
        } else {
            StepUntil([&] { return !Args().empty(); });
            StepUntil([] { return false; }, std::chrono::milliseconds(300));   // it has ended by now
        }
        EXPECT_EQ(Args(), url + "\n") << c.status;
        if (c.logged) {
            ASSERT_EQ(Log::Lines().size(), 1u) << c.status;
            EXPECT_EQ(Log::Lines()[0].text, c.logged);
        } else {
            EXPECT_TRUE(Log::Lines().empty()) << Log::Lines()[0].text;
        }
    }
    redirected.Restore();
    EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
    std::ifstream in(printed);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "");
}

// A handler that waits for the program it started holds up no frame; its failure comes
// when it ends.
TEST_F(OpenLink, ASlowHandlerDoesNotHoldTheFrame) {
    InstallHandler("/bin/sleep 1\nexit 3");
    const auto start = std::chrono::steady_clock::now();
    Application::OpenURL("https://x.org");
    Step();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_TRUE(Log::Lines().empty());
    StepUntil([] { return !Log::Lines().empty(); });
    EXPECT_TRUE(Log::Contains("Cannot open the https link: no program is set up to open it"));
}

// A handler that has handed the link on may wait for the program it started: the loop looks
// at it often while its failure could still come, then only now and then, so a sleeping window
// is not woken ten times a second for as long as a browser stays open.
TEST_F(OpenLink, AHandlerStillRunningIsLookedAtLessOftenAfterItsFirstSeconds) {
    InstallHandler("/bin/sleep 5");   // alive for the whole test: its frames are stepped at once
    Application::OpenURL("https://x.org");
    Engine& e = Engine::Current();
    Step();
    EXPECT_NEAR(e.FrameWantedAt() - e.realtime, 0.1, 1e-6) << "soon after the start";
    for (int i = 0; i < 4 * 60; ++i) Step();   // four seconds of frames
    EXPECT_NEAR(e.FrameWantedAt() - e.realtime, 2.0, 1e-6) << "after its first seconds";
    EXPECT_TRUE(Log::Lines().empty()) << "still running, nothing to report";
}

TEST(OpenLinkHeadless, AHeadlessEngineOnlyRecordsTheAddress) {
    TempDir data;
    EngineConfig config;
    config.dataDir = data.path.string();
    Engine::Create(config);
    Log::SetEcho(false);
    const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", data.path.c_str(), 1);   // no handler: a window engine would log that
    Application::OpenURL("https://x.org");
    setenv("PATH", savedPath.c_str(), 1);
    EXPECT_EQ(Application::OpenedUrls(), std::vector<std::string>{"https://x.org"});
    EXPECT_TRUE(Log::Lines().empty());
    Engine::Shutdown();
}
