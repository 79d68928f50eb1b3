#include "engine/prefs/Prefs.h"

#include <fcntl.h>
#include <glib.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/platform/Application.h"

namespace engine {

namespace {

// Marks a SQLite file as one of this engine's preference stores ("prfs").
constexpr int kApplicationId = 0x70726673;

// What Load answers, beside SQLite's result codes, for a file it will not take as a store.
constexpr int kForeign = -1, kFailsCheck = -2;

// Files SQLite keeps beside a store: its write-ahead log, the log's index, a rollback journal.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

bool Exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    if (err) sqlite3_free(err);
    return rc == SQLITE_OK;
}

std::string ErrnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

// The one integer a statement answers, or the failing result code.
int QueryInt(sqlite3* db, const char* sql, int& value) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            value = sqlite3_column_int(statement, 0);
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(statement);
    return rc;
}

// The path SQLite opens: the folders resolved, the file's own name kept, so that
// SQLITE_OPEN_NOFOLLOW refuses only a link at the store's own name, not a linked data folder.
std::string NoFollowPath(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path p(path);
    std::error_code ec;
    const fs::path folder = fs::canonical(p.has_parent_path() ? p.parent_path() : fs::path("."), ec);
    return ec ? path : (folder / p.filename()).string();
}

// A URI that opens the file read-only as immutable: no locks, no write-ahead log, no index.
std::string ImmutableUri(const std::string& file) {
    // Every byte but the unreserved ones and the folder separators is percent-escaped.
    gchar* escaped = g_uri_escape_string(file.c_str(), "/", FALSE);
    std::string uri = std::string("file:") + escaped + "?immutable=1";
    g_free(escaped);
    return uri;
}

bool HasLoggedWrites(const std::string& file) {
    struct stat st{};
    return ::stat((file + "-wal").c_str(), &st) == 0 && st.st_size > 0;
}

// Renames without ever replacing what is at `to`.
int RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // File systems without that rename: a second name that fails when taken, then the first goes.
    if (::link(from.c_str(), to.c_str()) != 0) return errno;
    ::unlink(from.c_str());
    return 0;
}

bool Exists(const std::string& path) {
    struct stat st{};
    return ::lstat(path.c_str(), &st) == 0;
}

// "<path>.damaged-<UTC time>", then "-2", "-3", ... while that name or a companion's is taken.
std::string FreeAsideName(const std::string& path) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    const std::string base = path + ".damaged-" + stamp;
    for (int n = 1;; ++n) {
        const std::string name = n == 1 ? base : base + "-" + std::to_string(n);
        bool taken = Exists(name);
        for (const char* suffix : kCompanions) taken = taken || Exists(name + suffix);
        if (!taken) return name;
    }
}

} // namespace

// What a look at the store file found.
struct PrefStore::Reading {
    enum Kind { Nothing, Store, Damage, Unreadable } kind;
    std::string why;
};

PrefStore::PrefStore(const std::string& path) : path_(path) {
    if (path_.empty()) return;
    const std::string file = NoFollowPath(path_);
    const Reading reading = Read(file);
    std::string why;
    switch (reading.kind) {
    case Reading::Store:
        if (!OpenForWriting(file, false, why))
            Log::Error("The preference store " + path_ + " cannot be written (" + why +
                       "): its values were read, and this run keeps changes in memory only");
        break;
    case Reading::Nothing:
        if (!OpenForWriting(file, true, why))
            Log::Error("The preference store " + path_ + " cannot be made (" + why +
                       "): the app starts from defaults, and this run keeps changes in memory only");
        break;
    case Reading::Unreadable:
        Log::Error("The preference store " + path_ + " cannot be read (" + reading.why +
                   "); it was left as it is: the app starts from defaults, and this run keeps changes in memory only");
        break;
    case Reading::Damage:
        ReplaceDamaged(file, reading.why);
        break;
    }
}

PrefStore::~PrefStore() { Close(); }

PrefStore::Reading PrefStore::Read(const std::string& file) {
    struct stat st{};
    if (::lstat(file.c_str(), &st) != 0)
        return errno == ENOENT ? Reading{Reading::Nothing, ""} : Reading{Reading::Unreadable, ErrnoText(errno)};
    if (S_ISLNK(st.st_mode)) return {Reading::Damage, "it is a link to another file"};
    if (!S_ISREG(st.st_mode)) return {Reading::Damage, "it is not a plain file"};
    Reading reading = ReadWith(file, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW);
    // A store whose log index cannot be made (a full disk, a read-only folder) still reads as an
    // immutable file, when its write-ahead log holds nothing beyond it.
    if (reading.kind == Reading::Unreadable && !HasLoggedWrites(file)) {
        values_.clear();
        Reading again = ReadWith(ImmutableUri(file), SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_URI);
        if (again.kind != Reading::Unreadable) reading = again;
    }
    if (reading.kind != Reading::Store) values_.clear();
    return reading;
}

PrefStore::Reading PrefStore::ReadWith(const std::string& name, int flags) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, 2000);
        rc = Load(db);
    }
    Reading reading;
    if (rc == SQLITE_OK) {
        reading = {Reading::Store, ""};
    } else if (rc == kForeign) {
        reading = {Reading::Damage, "it is another program's database"};
    } else if (rc == kFailsCheck) {
        reading = {Reading::Damage, "it fails SQLite's quick check"};
    } else {
        const int primary = rc & 0xff;
        const bool damage = primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
        reading = {damage ? Reading::Damage : Reading::Unreadable, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
    }
    sqlite3_close_v2(db);
    return reading;
}

int PrefStore::Load(sqlite3* db) {
    // Another program's database is never read further, let alone checked page by page. An
    // unmarked file of the store's table alone is a store made before stores were marked.
    int id = 0, others = 0;
    int rc = QueryInt(db, "PRAGMA application_id;", id);
    if (rc != SQLITE_OK) return rc;
    if (id != kApplicationId) {
        if (id != 0) return kForeign;
        rc = QueryInt(db, "SELECT count(*) FROM sqlite_master WHERE type <> 'table' OR name <> 'prefs';", others);
        if (rc != SQLITE_OK) return rc;
        if (others != 0) return kForeign;
    }
    // quick_check reads every page: a damaged file fails here, not at a later write.
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA quick_check;", -1, &check, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(check);
    const bool healthy = rc == SQLITE_ROW &&
                         std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return rc;
    if (!healthy) return kFailsCheck;

    int tables = 0;
    rc = QueryInt(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs';", tables);
    if (rc != SQLITE_OK || tables == 0) return rc;   // a new, empty store
    sqlite3_stmt* all = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs;", -1, &all, nullptr);
    if (rc == SQLITE_ERROR) return kForeign;   // a table of that name with other columns
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(all, 0)),
                        static_cast<size_t>(sqlite3_column_bytes(all, 0)));
        if (sqlite3_column_type(all, 1) == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(all, 1);
            if (v >= INT32_MIN && v <= INT32_MAX) values_[key] = static_cast<int32_t>(v);
        } else if (sqlite3_column_type(all, 1) == SQLITE_TEXT) {
            values_[key] = std::string(reinterpret_cast<const char*>(sqlite3_column_text(all, 1)),
                                       static_cast<size_t>(sqlite3_column_bytes(all, 1)));
        }
    }
    sqlite3_finalize(all);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool PrefStore::OpenForWriting(const std::string& file, bool create, std::string& why) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW | (create ? SQLITE_OPEN_CREATE : 0);
    const std::string mark = "BEGIN IMMEDIATE; PRAGMA application_id = " + std::to_string(kApplicationId) +
                             "; CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID; COMMIT;";
    int id = 0;
    const bool ready =
        sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) == SQLITE_OK && sqlite3_busy_timeout(db_, 2000) == SQLITE_OK &&
        Exec(db_, "PRAGMA journal_mode=WAL;") && Exec(db_, "PRAGMA synchronous=NORMAL;") &&
        QueryInt(db_, "PRAGMA application_id;", id) == SQLITE_OK && (id == kApplicationId || Exec(db_, mark.c_str())) &&
        sqlite3_prepare_v2(db_,
                           "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                           "ON CONFLICT(key) DO UPDATE SET value = excluded.value;",
                           -1, &upsert_, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1;", -1, &remove_, nullptr) == SQLITE_OK;
    if (ready) return true;
    why = db_ ? sqlite3_errmsg(db_) : "out of memory";
    if (db_ && sqlite3_get_autocommit(db_) == 0) Exec(db_, "ROLLBACK;");
    Close();
    return false;
}

void PrefStore::ReplaceDamaged(const std::string& file, const std::string& damage) {
    std::string aside, why;
    if (!MoveAside(aside, why)) {
        Log::Error("The preference store " + path_ + " cannot be used (" + damage + ") and cannot be moved aside (" +
                   why + "): the app starts from defaults, and this run keeps changes in memory only");
        return;
    }
    std::string line = "The preference store " + path_ + " cannot be used (" + damage + "); it was moved to " + aside +
                       " and the app starts from defaults";
    if (!OpenForWriting(file, true, why)) line += ", keeping changes in memory only this run (a new store cannot be made: " + why + ")";
    Log::Error(line);
}

bool PrefStore::MoveAside(std::string& aside, std::string& why) {
    aside = FreeAsideName(path_);
    // The log and its index go first: a store moved without them could never be read whole,
    // and a log left behind must not meet the next new store.
    for (const char* suffix : kCompanions) {
        if (!Exists(path_ + suffix)) continue;
        if (const int error = RenameNoReplace(path_ + suffix, aside + suffix)) {
            why = ErrnoText(error);
            return false;
        }
    }
    if (const int error = RenameNoReplace(path_, aside)) {
        why = ErrnoText(error);
        return false;
    }
    return true;
}

void PrefStore::Close() {
    if (upsert_) sqlite3_finalize(upsert_);
    if (remove_) sqlite3_finalize(remove_);
    upsert_ = remove_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

std::string PrefStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it != values_.end())
        if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return std::string(defaultValue);
}

int32_t PrefStore::GetInt(std::string_view key, int32_t defaultValue) const {
    auto it = values_.find(key);
    if (it != values_.end())
        if (auto* i = std::get_if<int32_t>(&it->second)) return *i;
    return defaultValue;
}

bool PrefStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::vector<std::string> PrefStore::KeysStartingWith(std::string_view prefix) const {
    std::vector<std::string> keys;
    for (const auto& entry : values_)
        if (entry.first.starts_with(prefix)) keys.push_back(entry.first);
    return keys;
}

void PrefStore::SetString(std::string_view key, std::string_view value) { Write(key, std::string(value)); }
void PrefStore::SetInt(std::string_view key, int32_t value) { Write(key, value); }

void PrefStore::Write(std::string_view key, const Value& value) {
    auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), value);
    else
        it->second = value;
    if (!upsert_) return;
    sqlite3_reset(upsert_);
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (auto* s = std::get_if<std::string>(&value))
        sqlite3_bind_text(upsert_, 2, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
    else
        sqlite3_bind_int64(upsert_, 2, std::get<int32_t>(value));
    if (sqlite3_step(upsert_) != SQLITE_DONE)
        Log::Error("A preference write failed (" + std::string(key) + "): " + sqlite3_errmsg(db_));
    sqlite3_reset(upsert_);
}

void PrefStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
    if (!remove_) return;
    sqlite3_reset(remove_);
    sqlite3_bind_text(remove_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(remove_) != SQLITE_DONE)
        Log::Error("A preference delete failed (" + std::string(key) + "): " + sqlite3_errmsg(db_));
    sqlite3_reset(remove_);
}

namespace {
struct PrefsState {
    std::unique_ptr<PrefStore> store;
};
} // namespace

PrefStore& Prefs::Store() {
    auto& s = Engine::Current().Service<PrefsState>();
    if (!s.store)
        s.store = std::make_unique<PrefStore>(
            (std::filesystem::path(Application::PersistentDataPath()) / "prefs.sqlite").string());
    return *s.store;
}

std::string Prefs::GetString(std::string_view key, std::string_view def) { return Store().GetString(key, def); }
int32_t Prefs::GetInt(std::string_view key, int32_t def) { return Store().GetInt(key, def); }
bool Prefs::HasKey(std::string_view key) { return Store().HasKey(key); }
std::vector<std::string> Prefs::KeysStartingWith(std::string_view prefix) { return Store().KeysStartingWith(prefix); }
void Prefs::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
void Prefs::SetInt(std::string_view key, int32_t value) { Store().SetInt(key, value); }
void Prefs::DeleteKey(std::string_view key) { Store().DeleteKey(key); }

} // namespace engine
