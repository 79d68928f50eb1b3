#include "engine/prefs/Prefs.h"

#include <sqlite3.h>

#include <ctime>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {
bool Exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    if (err) sqlite3_free(err);
    return rc == SQLITE_OK;
}
} // namespace

PrefStore::PrefStore(const std::string& path) : path_(path) {
    if (Open()) return;
    Close();
    if (!path_.empty()) {
        namespace fs = std::filesystem;
        const std::string aside = path_ + ".damaged-" + std::to_string(std::time(nullptr));
        std::error_code ec;
        fs::rename(path_, aside, ec);
        for (const char* suffix : {"-wal", "-shm"}) fs::remove(path_ + suffix, ec);
        Log::Error("The preference store " + path_ + " could not be read; it was moved to " + aside +
                   " and the app starts from defaults");
    }
    values_.clear();
    if (!Open()) {
        Close();
        Log::Error("The preference store " + path_ + " cannot be opened; settings are kept in memory only");
    }
}

PrefStore::~PrefStore() { Close(); }

bool PrefStore::Open() {
    const std::string file = path_.empty() ? ":memory:" : path_;
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        return false;
    sqlite3_busy_timeout(db_, 2000);
    if (!Exec(db_, "PRAGMA journal_mode=WAL;") || !Exec(db_, "PRAGMA synchronous=NORMAL;")) return false;
    // quick_check reads every page: a damaged or foreign file fails here, not at a later write.
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check;", -1, &check, nullptr) != SQLITE_OK) return false;
    const bool healthy = sqlite3_step(check) == SQLITE_ROW &&
                         std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    sqlite3_finalize(check);
    if (!healthy) return false;
    if (!Exec(db_, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"))
        return false;

    sqlite3_stmt* all = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs;", -1, &all, nullptr) != SQLITE_OK) return false;
    int rc;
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
    if (rc != SQLITE_DONE) return false;

    return sqlite3_prepare_v2(db_,
                              "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                              "ON CONFLICT(key) DO UPDATE SET value = excluded.value;",
                              -1, &upsert_, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1;", -1, &remove_, nullptr) == SQLITE_OK;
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
void Prefs::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
void Prefs::SetInt(std::string_view key, int32_t value) { Store().SetInt(key, value); }
void Prefs::DeleteKey(std::string_view key) { Store().DeleteKey(key); }

} // namespace engine
