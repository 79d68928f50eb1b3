#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>

#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/prefs/Prefs.h"
#include "support/FullDisk.h"
#include "support/TestEngine.h"

using engine::PrefStore;
namespace fs = std::filesystem;

using PrefStoreTest = EngineTest;

namespace {
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

// Runs SQL on a database file directly, as another program would.
void Sql(const fs::path& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}

// The first answer of a query on a database file, opened read-only; "" when it fails.
std::string Ask(const fs::path& path, const char* sql) {
    sqlite3* db = nullptr;
    std::string answer;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
            answer = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return answer;
}

std::string Integrity(const fs::path& path) { return Ask(path, "PRAGMA integrity_check;"); }

// Log lines that name the store.
int LinesAbout(const std::string& path) {
    int n = 0;
    for (const auto& line : engine::Log::Lines()) n += line.text.find(path) != std::string::npos;
    return n;
}

// The files moved aside in the folder (their logs and indices not counted).
std::vector<fs::path> Aside(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const std::string& name : Names(folder))
        if (name.find(".damaged-") != std::string::npos && !name.ends_with("-wal") && !name.ends_with("-shm") &&
            !name.ends_with("-journal"))
            found.push_back(folder / name);
    return found;
}

// A store with a player's settings, closed as a run of the app closes it.
void WriteSettings(const std::string& path) {
    PrefStore s(path);
    s.SetInt("misc/numappstarts", 41);
    s.SetString("settings/language", "fr");
    s.SetString("stories/GlassOfWater/alreadychecked", "yes");
}

void ExpectSettings(const PrefStore& s) {
    EXPECT_EQ(s.GetInt("misc/numappstarts"), 41);
    EXPECT_EQ(s.GetString("settings/language"), "fr");
    EXPECT_EQ(s.GetString("stories/GlassOfWater/alreadychecked"), "yes");
}

// Root passes every permission check: while this lives, root's effective ids are nobody's,
// so that a read-only folder is read-only to the test. It does nothing for other users.
class Unprivileged {
public:
    Unprivileged() : root_(geteuid() == 0) { dropped_ = !root_ || (setegid(65534) == 0 && seteuid(65534) == 0); }
    ~Unprivileged() {
        if (root_ && seteuid(0) == 0) (void)setegid(0);
    }
    bool Dropped() const { return dropped_; }

private:
    bool root_, dropped_;
};
} // namespace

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
    EXPECT_FALSE(engine::Log::Contains("moved to"));
    EXPECT_EQ(Integrity(path), "ok");
}

TEST_F(PrefStoreTest, EngineStoreLivesInTheDataFolder) {
    engine::Prefs::SetString("settings/sound", "no");
    Restart();
    EXPECT_EQ(engine::Prefs::GetString("settings/sound", "yes"), "no");
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(engine::Application::PersistentDataPath()) / "prefs.sqlite"));
}

// ---- values of other kinds ----

TEST_F(PrefStoreTest, StoredValuesOfOtherKindsReadAsAbsentAndTheStoreStaysWhole) {
    const fs::path path = dir.path / "p.sqlite";
    { PrefStore s(path.string()); s.SetString("kept", "text"); }
    Sql(path, "INSERT INTO prefs VALUES ('blob', X'00ff'), ('real', 1.5), ('null', NULL), "
              "('big', 9999999999), ('small', -9999999999);");
    PrefStore s(path.string());
    EXPECT_EQ(s.GetString("kept"), "text");
    for (const char* key : {"blob", "real", "null", "big", "small"}) EXPECT_FALSE(s.HasKey(key)) << key;
    EXPECT_EQ(s.GetInt("big", 7), 7);
    s.SetInt("big", 3);
    EXPECT_EQ(PrefStore(path.string()).GetInt("big"), 3);
    EXPECT_FALSE(engine::Log::Contains("moved to"));
    EXPECT_EQ(Integrity(path), "ok");
}

// ---- a full disk ----

// The disk fills up between two runs: the store's file layer can read but not grow anything.
// The run reads the stored settings and keeps its writes in memory; every file stays as it
// was, so once there is room again the next run has all its settings.
TEST_F(PrefStoreTest, AFullDiskLeavesTheStoreAsItIsAndTheRunGoesOnWithItsValuesInMemory) {
    const std::string path = (dir.path / "p.sqlite").string();
    WriteSettings(path);
    const std::string before = ReadAll(path);
    engine::Log::Clear();
    {
        FullDisk full;
        PrefStore s(path);
        ExpectSettings(s);
        s.SetInt("misc/numappstarts", 42);
        EXPECT_EQ(s.GetInt("misc/numappstarts"), 42);
    }
    EXPECT_EQ(LinesAbout(path), 1);
    EXPECT_TRUE(engine::Log::Contains("in memory only"));
    EXPECT_FALSE(engine::Log::Contains("moved"));
    EXPECT_TRUE(ReadAll(path) == before) << "the store changed";
    EXPECT_TRUE(Aside(dir.path).empty());

    PrefStore later(path);
    ExpectSettings(later);
    EXPECT_EQ(Integrity(path), "ok");
}

TEST_F(PrefStoreTest, AFullDiskWithNoStoreYetStartsFromDefaultsAndSaysSoOnce) {
    const std::string path = (dir.path / "p.sqlite").string();
    {
        FullDisk full;
        PrefStore s(path);
        EXPECT_FALSE(s.HasKey("misc/numappstarts"));
        s.SetInt("misc/numappstarts", 1);
        EXPECT_EQ(s.GetInt("misc/numappstarts"), 1);
    }
    EXPECT_EQ(LinesAbout(path), 1);
    EXPECT_TRUE(engine::Log::Contains("in memory only"));
    EXPECT_FALSE(engine::Log::Contains("moved"));
    PrefStore later(path);
    later.SetInt("misc/numappstarts", 1);
    EXPECT_EQ(PrefStore(path).GetInt("misc/numappstarts"), 1);
    EXPECT_EQ(Integrity(path), "ok");
}

// ---- damaged files ----

// Four damaged starts within a second: each damaged store goes to a name of its own with its
// write-ahead log beside it, so no copy replaces an earlier one and no log is lost.
TEST_F(PrefStoreTest, EachDamagedStoreGoesAsideUnderANewNameWithItsLog) {
    const fs::path path = dir.path / "p.sqlite";
    for (int start = 0; start < 4; ++start) {
        WriteAll(path, "damaged store " + std::to_string(start) + std::string(5000, '\x7f'));
        WriteAll(path.string() + "-wal", "log of store " + std::to_string(start));
        PrefStore s(path.string());
        EXPECT_FALSE(s.HasKey("start"));
        s.SetInt("start", start);
    }
    const std::vector<fs::path> aside = Aside(dir.path);
    ASSERT_EQ(aside.size(), 4u);
    std::set<std::string> stores, logs;
    for (const fs::path& p : aside) {
        stores.insert(ReadAll(p).substr(0, 15));
        logs.insert(ReadAll(p.string() + "-wal"));
        EXPECT_EQ(ReadAll(p).substr(14, 1), ReadAll(p.string() + "-wal").substr(13)) << p;   // the store's own log
    }
    EXPECT_EQ(stores, (std::set<std::string>{"damaged store 0", "damaged store 1", "damaged store 2", "damaged store 3"}));
    EXPECT_EQ(logs.size(), 4u);
    EXPECT_EQ(PrefStore(path.string()).GetInt("start", -1), 3);
    EXPECT_EQ(Integrity(path), "ok");
}

// ---- foreign files ----

// What another program left at the store's name, or a link to it: moved aside exactly as it
// was, never opened for writing, and a new store of the engine's own is made.
TEST_F(PrefStoreTest, AnotherProgramsDatabaseOrALinkIsMovedAsideUnchanged) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& store, const fs::path& other)> plant;
    };
    auto foreign = [](const fs::path& p) {
        Sql(p, "CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT); INSERT INTO notes (body) VALUES ('mine');");
    };
    const Case cases[] = {
        {"a link to another program's database", [&](const fs::path& store, const fs::path& other) {
             foreign(other);
             fs::create_symlink(other, store);
         }},
        {"another program's database", [&](const fs::path& store, const fs::path&) { foreign(store); }},
        {"a database with another application id", [](const fs::path& store, const fs::path&) {
             Sql(store, "PRAGMA application_id = 1234; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                        "INSERT INTO prefs VALUES ('misc/numappstarts', 9);");
         }},
        {"a link to a store of the engine's", [](const fs::path& store, const fs::path& other) {
             WriteSettings(other.string());
             fs::create_symlink(other, store);
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        const fs::path folder = dir.path / std::to_string(n++);
        fs::create_directories(folder);
        const fs::path store = folder / "p.sqlite", other = folder / "other.sqlite";
        c.plant(store, other);
        const bool link = fs::is_symlink(store);
        const std::string before = ReadAll(store);
        engine::Log::Clear();
        {
            PrefStore s(store.string());
            EXPECT_FALSE(s.HasKey("misc/numappstarts")) << c.what;
            s.SetString("after", "works");
        }
        EXPECT_TRUE(engine::Log::Contains("moved to")) << c.what;
        const std::vector<fs::path> aside = Aside(folder);
        ASSERT_EQ(aside.size(), 1u) << c.what;
        EXPECT_EQ(fs::is_symlink(aside[0]), link) << c.what;
        EXPECT_TRUE(ReadAll(aside[0]) == before) << c.what;   // through the link: the other file, unchanged
        if (link) {
            EXPECT_EQ(fs::read_symlink(aside[0]), other) << c.what;
            for (const char* suffix : {"-wal", "-shm"})   // never opened through the link
                EXPECT_FALSE(fs::exists(other.string() + suffix)) << c.what << suffix;
        }
        EXPECT_FALSE(fs::is_symlink(store)) << c.what;
        EXPECT_EQ(PrefStore(store.string()).GetString("after"), "works") << c.what;
        EXPECT_EQ(Integrity(store), "ok") << c.what;
    }
}

// A new store is marked as the engine's; one made before stores were marked (the store's
// table alone, no application id) is the engine's too: read, kept and marked.
TEST_F(PrefStoreTest, AStoreIsMarkedAsTheEnginesAndAnUnmarkedStoreOfItsTableIsKept) {
    const fs::path fresh = dir.path / "fresh.sqlite", old = dir.path / "old.sqlite";
    { PrefStore s(fresh.string()); }
    EXPECT_NE(Ask(fresh, "PRAGMA application_id;"), "0");
    EXPECT_NE(Ask(fresh, "PRAGMA application_id;"), "");

    Sql(old, "PRAGMA journal_mode = WAL; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
             "INSERT INTO prefs VALUES ('misc/numappstarts', 41);");
    {
        PrefStore s(old.string());
        EXPECT_EQ(s.GetInt("misc/numappstarts"), 41);
    }
    EXPECT_TRUE(Aside(dir.path).empty());
    EXPECT_EQ(Ask(old, "PRAGMA application_id;"), Ask(fresh, "PRAGMA application_id;"));
    EXPECT_EQ(Integrity(old), "ok");
}

// ---- a read-only folder ----

// The data folder and the store are read-only to the app: the store is read, this run keeps
// its writes in memory, the one log line says exactly that, and nothing is moved or made.
TEST_F(PrefStoreTest, AReadOnlyFolderIsReadAndThisRunKeepsItsWritesInMemory) {
    const fs::path folder = dir.path / "ro", path = folder / "p.sqlite";
    fs::create_directories(folder);
    WriteSettings(path.string());
    const std::string before = ReadAll(path);
    const std::set<std::string> names = Names(folder);
    fs::permissions(dir.path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    engine::Log::Clear();
    {
        Unprivileged as;
        ASSERT_TRUE(as.Dropped());
        PrefStore s(path.string());
        ExpectSettings(s);
        s.SetInt("misc/numappstarts", 42);
        EXPECT_EQ(s.GetInt("misc/numappstarts"), 42);
    }
    fs::permissions(folder, fs::perms::owner_all);
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(LinesAbout(path.string()), 1);
    EXPECT_TRUE(engine::Log::Contains("its values were read, and this run keeps changes in memory only"));
    EXPECT_FALSE(engine::Log::Contains("moved"));
    EXPECT_EQ(Names(folder), names);
    EXPECT_TRUE(ReadAll(path) == before) << "the store changed";
    PrefStore later(path.string());
    ExpectSettings(later);
}
