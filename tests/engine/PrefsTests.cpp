#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/prefs/Prefs.h"
#include "support/TestEngine.h"

using engine::PrefStore;

using PrefStoreTest = EngineTest;

TEST_F(PrefStoreTest, ValuesSurviveReopeningAndOtherKindsReadAsDefault) {
    const std::string path = (dir.path / "p.sqlite").string();
    {
        PrefStore s(path);
        s.SetString("misc/version", "1.2.3");
        s.SetInt("misc/numappstarts", 7);
        s.SetString("empty", "");
        s.SetString("long", std::string(5 * 1024 * 1024, 'x'));
        s.SetString("gone", "soon");
        s.DeleteKey("gone");
        s.SetInt("flip", 1);
        s.SetString("flip", "now text");
    }
    PrefStore s(path);
    EXPECT_EQ(s.GetString("misc/version"), "1.2.3");
    EXPECT_EQ(s.GetInt("misc/numappstarts"), 7);
    EXPECT_TRUE(s.HasKey("empty"));
    EXPECT_EQ(s.GetString("empty", "yes"), "");
    EXPECT_EQ(s.GetString("long").size(), 5u * 1024 * 1024);
    EXPECT_FALSE(s.HasKey("gone"));
    EXPECT_EQ(s.GetString("misc/numappstarts", "dflt"), "dflt");   // an integer read as text
    EXPECT_EQ(s.GetInt("misc/version", 42), 42);                    // a text read as integer
    EXPECT_EQ(s.GetString("flip"), "now text");
    EXPECT_EQ(s.GetInt("absent", -3), -3);
}

TEST_F(PrefStoreTest, DamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
    const std::string path = (dir.path / "p.sqlite").string();
    {
        std::ofstream f(path, std::ios::binary);
        f << "this is not a database, just some bytes that happen to be here" << std::string(5000, '\x7f');
    }
    PrefStore s(path);
    EXPECT_FALSE(s.HasKey("anything"));
    EXPECT_TRUE(engine::Log::Contains("moved to"));
    s.SetString("after", "works");
    PrefStore again(path);
    EXPECT_EQ(again.GetString("after"), "works");
    int aside = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path))
        if (e.path().filename().string().find(".damaged-") != std::string::npos) ++aside;
    EXPECT_EQ(aside, 1);
}

// A writer killed with SIGKILL in the middle of its writes loses none that had returned.
TEST_F(PrefStoreTest, WritesThatReturnedSurviveAKill) {
    const std::string path = (dir.path / "killed.sqlite").string();
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        execl(NOCTERRA_TEST_HELPER, NOCTERRA_TEST_HELPER, "write", path.c_str(), "100000", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    FILE* in = fdopen(out[0], "r");
    int last = -1, index = 0;
    while (last < 300 && std::fscanf(in, "%d", &index) == 1) last = index;
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    while (std::fscanf(in, "%d", &index) == 1) last = index;   // writes reported before the kill
    fclose(in);
    ASSERT_GE(last, 300);

    PrefStore s(path);
    for (int i = 0; i <= last; ++i) {
        ASSERT_EQ(s.GetInt("k" + std::to_string(i), -1), i) << i;
        ASSERT_EQ(s.GetString("s" + std::to_string(i)), "value " + std::to_string(i)) << i;
    }
    EXPECT_FALSE(engine::Log::Contains("could not be read"));
}

TEST_F(PrefStoreTest, EngineStoreLivesInTheDataFolder) {
    engine::Prefs::SetString("settings/sound", "no");
    Restart();
    EXPECT_EQ(engine::Prefs::GetString("settings/sound", "yes"), "no");
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(engine::Application::PersistentDataPath()) / "prefs.sqlite"));
}
