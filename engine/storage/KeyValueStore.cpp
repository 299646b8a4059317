#include "engine/storage/KeyValueStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/core/DebugLog.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// One table; the value column has no declared type, so SQLite keeps integers as integers and text
// as text (no affinity conversion of "12" into 12).
constexpr const char* CREATE_TABLE =
    "CREATE TABLE IF NOT EXISTS store (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) "
    "WITHOUT ROWID";
constexpr const char* SELECT_VALUE = "SELECT value FROM store WHERE key = ?1";
constexpr const char* UPSERT_VALUE =
    "INSERT INTO store (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* DELETE_KEY = "DELETE FROM store WHERE key = ?1";
constexpr const char* DELETE_ALL = "DELETE FROM store";

// A second instance of the game may hold a write lock for a moment; wait this long (ms) before a
// write gives up.
constexpr int BUSY_TIMEOUT_MS = 2000;

bool IsCorruption(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string Quoted(std::string_view text) {
    std::string out = "\"";
    out += text;
    out += '"';
    return out;
}

// Runs a statement that may return rows; the first column of the first row lands in `firstRow`.
int Execute(sqlite3* db, const char* sql, std::string* firstRow = nullptr) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    bool first = true;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (first && firstRow) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            *firstRow = text ? reinterpret_cast<const char*>(text) : "";
        }
        first = false;
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Binds without copying: every statement runs and is reset before the text goes away. An empty
// view may have no data pointer, which SQLite would bind as NULL instead of "".
void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    sqlite3_bind_text(stmt, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                      SQLITE_STATIC);
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &utc);
    return buffer;
}

}  // namespace

struct KeyValueStore::Impl {
    sqlite3* db = nullptr;
    std::string path;  // empty in memory
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* deleteKey = nullptr;
    sqlite3_stmt* deleteAll = nullptr;

    ~Impl() { Close(); }

    void Close() {
        for (sqlite3_stmt** s : {&select, &upsert, &deleteKey, &deleteAll}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        if (db)
            sqlite3_close_v2(db);
        db = nullptr;
    }

    std::string Describe() const { return path.empty() ? "key-value store (memory)" : path; }
    std::string LastError() const { return db ? sqlite3_errmsg(db) : "no database"; }

    // Opens `file` (":memory:" for memory) and checks it. On failure `rc` tells corruption apart
    // from other trouble and `why` says what happened.
    bool Open(const std::string& file, int& rc, std::string& why) {
        const bool memory = file == ":memory:";
        rc =
            sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            why = LastError();
            Close();
            return false;
        }
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
        auto fail = [&](int code, std::string reason) {
            rc = code;
            why = std::move(reason);
            Close();
            return false;
        };
        if (!memory) {
            // Reading the header happens here: a file that is not a database fails now.
            std::string verdict;
            rc = Execute(db, "PRAGMA integrity_check", &verdict);
            if (rc != SQLITE_OK)
                return fail(rc, LastError());
            if (verdict != "ok")
                return fail(SQLITE_CORRUPT, "integrity check failed: " + verdict);
            std::string mode;
            rc = Execute(db, "PRAGMA journal_mode=WAL", &mode);
            if (rc != SQLITE_OK)
                return fail(rc, LastError());
            if (mode != "wal")
                return fail(SQLITE_CANTOPEN,
                            "the file refuses the WAL journal (mode " + mode + ")");
            // FULL: a commit is on disk (WAL synced) before the setter returns, so even a power
            // cut after a write keeps it, not just a crash of the process.
            rc = Execute(db, "PRAGMA synchronous=FULL");
            if (rc != SQLITE_OK)
                return fail(rc, LastError());
        }
        rc = Execute(db, CREATE_TABLE);
        if (rc != SQLITE_OK)
            return fail(rc, LastError());
        for (auto [sql, stmt] :
             {std::pair{SELECT_VALUE, &select}, std::pair{UPSERT_VALUE, &upsert},
              std::pair{DELETE_KEY, &deleteKey}, std::pair{DELETE_ALL, &deleteAll}}) {
            rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
            if (rc != SQLITE_OK)
                return fail(rc, LastError());
        }
        path = memory ? std::string() : file;
        return true;
    }

    // Runs a prepared write to completion (autocommit: it is its own transaction); logs and
    // returns false on failure. `what` builds the description only when it is needed.
    template <class What>
    bool Commit(sqlite3_stmt* stmt, What what) {
        const int rc = sqlite3_step(stmt);
        const std::string error = rc == SQLITE_DONE ? std::string() : LastError();
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        if (rc == SQLITE_DONE)
            return true;
        DebugLog::Error(Describe() + ": cannot " + what() + ": " + error);
        return false;
    }

    // Steps the select for `key`; true with the row ready to read when the key exists. The caller
    // resets the statement.
    bool Find(std::string_view key) const {
        BindText(select, 1, key);
        const int rc = sqlite3_step(select);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            DebugLog::Error(Describe() + ": cannot read key " + Quoted(key) + ": " + LastError());
        return false;
    }

    void DoneReading() const {
        sqlite3_reset(select);
        sqlite3_clear_bindings(select);
    }
};

namespace {

// Moves `path` (and its WAL and shared-memory companions, which belong to it) to
// "<path>.corrupt-<timestamp>"; returns the new name, empty when the move failed.
std::string MoveAside(const std::string& path) {
    std::string target = path + ".corrupt-" + Timestamp();
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec) && n < 1000; ++n)
        target = path + ".corrupt-" + Timestamp() + "-" + std::to_string(n);
    fs::rename(path, target, ec);
    if (ec) {
        DebugLog::Error(path + ": cannot move the damaged store aside to " + target + ": " +
                        ec.message());
        return {};
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::error_code companion;
        if (fs::exists(path + suffix, companion))
            fs::rename(path + suffix, target + suffix, companion);
    }
    return target;
}

// True for a missing or empty file (SQLite starts a database in it) and for a file that starts
// with the SQLite header.
bool HasDatabaseHeader(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) == 0 || ec)
        return true;  // nothing to protect, or SQLite reports what is wrong
    static constexpr char MAGIC[] = "SQLite format 3";  // 16 bytes with the terminating zero
    char header[sizeof MAGIC] = {};
    std::ifstream in(path, std::ios::binary);
    in.read(header, sizeof header);
    return in.gcount() == sizeof header && std::equal(header, header + sizeof header, MAGIC);
}

}  // namespace

KeyValueStore::KeyValueStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

KeyValueStore::~KeyValueStore() = default;

std::unique_ptr<KeyValueStore> KeyValueStore::OpenInMemory() {
    auto impl = std::make_unique<Impl>();
    int rc = SQLITE_OK;
    std::string why;
    // Failing to open an in-memory database means SQLite itself is broken (out of memory).
    [[maybe_unused]] const bool ok = impl->Open(":memory:", rc, why);
    assert(ok && "SQLite cannot open an in-memory database");
    return std::unique_ptr<KeyValueStore>(new KeyValueStore(std::move(impl)));
}

std::unique_ptr<KeyValueStore> KeyValueStore::OpenFile(const std::string& path) {
    assert(!path.empty());
    std::error_code ec;
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty())
        fs::create_directories(parent, ec);
    if (ec) {
        DebugLog::Error(path + ": cannot create the store's directory " + parent.string() + ": " +
                        ec.message() + "; progress is kept in memory only for this run");
        return OpenInMemory();
    }
    auto impl = std::make_unique<Impl>();
    int rc = SQLITE_OK;
    std::string why;
    // A foreign file is recognised before SQLite opens it: SQLite would otherwise reset the
    // journal files next to it before it notices that the file is no database.
    if (!HasDatabaseHeader(path)) {
        rc = SQLITE_NOTADB;
        why = "file is not a database";
    } else if (impl->Open(path, rc, why)) {
        return std::unique_ptr<KeyValueStore>(new KeyValueStore(std::move(impl)));
    }
    if (!IsCorruption(rc)) {
        DebugLog::Error(path + ": cannot open the key-value store (" + why +
                        "); the file is left as it is and progress is kept in memory only for "
                        "this run");
        return OpenInMemory();
    }
    const std::string aside = MoveAside(path);
    if (aside.empty()) {
        DebugLog::Error(path + ": the key-value store is damaged (" + why +
                        ") and could not be moved aside; progress is kept in memory only for "
                        "this run");
        return OpenInMemory();
    }
    DebugLog::Error(path + ": the key-value store is damaged (" + why + "); it was moved to " +
                    aside + " and a fresh store was started");
    if (impl->Open(path, rc, why))
        return std::unique_ptr<KeyValueStore>(new KeyValueStore(std::move(impl)));
    DebugLog::Error(path + ": cannot start a fresh key-value store (" + why +
                    "); progress is kept in memory only for this run");
    return OpenInMemory();
}

std::unique_ptr<KeyValueStore> KeyValueStore::OpenDefault(std::string_view dataDirOption) {
    return OpenFile((fs::path(DefaultDirectory(dataDirOption)) / FILE_NAME).string());
}

std::string KeyValueStore::DefaultDirectory(std::string_view dataDirOption) {
    if (!dataDirOption.empty())
        return std::string(dataDirOption);
    auto variable = [](const char* name) -> std::string {
        const char* value = std::getenv(name);
        return value ? value : "";
    };
    if (std::string dir = variable(DIRECTORY_VARIABLE); !dir.empty())
        return dir;
    // Relative XDG paths are invalid by the base-directory rules and are ignored.
    if (std::string xdg = variable("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/')
        return (fs::path(xdg) / "tarnwick").string();
    if (std::string home = variable("HOME"); !home.empty())
        return (fs::path(home) / ".local" / "share" / "tarnwick").string();
    return "tarnwick-data";
}

std::string KeyValueStore::DataDirArgument(int argc, char** argv) {
    constexpr std::string_view OPTION = "--data-dir";
    for (int i = 0; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == OPTION && i + 1 < argc)
            return argv[i + 1];
        if (arg.size() > OPTION.size() && arg.starts_with(OPTION) && arg[OPTION.size()] == '=')
            return std::string(arg.substr(OPTION.size() + 1));
    }
    return {};
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
    int result = defaultValue;
    if (impl_->Find(key) && sqlite3_column_type(impl_->select, 0) == SQLITE_INTEGER) {
        const sqlite3_int64 value = sqlite3_column_int64(impl_->select, 0);
        if (value >= INT_MIN && value <= INT_MAX) {
            result = static_cast<int>(value);
        } else {
            DebugLog::Warning(impl_->Describe() + ": key " + Quoted(key) + " holds " +
                              std::to_string(value) + ", outside the int range; read as " +
                              std::to_string(defaultValue));
        }
    }
    impl_->DoneReading();
    return result;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::string result(defaultValue);
    if (impl_->Find(key) && sqlite3_column_type(impl_->select, 0) == SQLITE_TEXT) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(impl_->select, 0));
        result.assign(text, static_cast<std::size_t>(sqlite3_column_bytes(impl_->select, 0)));
    }
    impl_->DoneReading();
    return result;
}

bool KeyValueStore::HasKey(std::string_view key) const {
    const bool found = impl_->Find(key);
    impl_->DoneReading();
    return found;
}

bool KeyValueStore::SetInt(std::string_view key, int value) {
    BindText(impl_->upsert, 1, key);
    sqlite3_bind_int64(impl_->upsert, 2, value);
    return impl_->Commit(impl_->upsert,
                         [&] { return "write " + Quoted(key) + " = " + std::to_string(value); });
}

bool KeyValueStore::SetString(std::string_view key, std::string_view value) {
    BindText(impl_->upsert, 1, key);
    BindText(impl_->upsert, 2, value);
    return impl_->Commit(impl_->upsert,
                         [&] { return "write " + Quoted(key) + " = " + Quoted(value); });
}

bool KeyValueStore::DeleteKey(std::string_view key) {
    BindText(impl_->deleteKey, 1, key);
    return impl_->Commit(impl_->deleteKey, [&] { return "delete " + Quoted(key); });
}

bool KeyValueStore::DeleteAll() {
    return impl_->Commit(impl_->deleteAll, [] { return std::string("delete every key"); });
}

const std::string& KeyValueStore::Path() const {
    return impl_->path;
}

namespace {
std::unique_ptr<KeyValueStore>& Installed() {
    static std::unique_ptr<KeyValueStore> store;
    return store;
}
}  // namespace

KeyValueStore& KeyValueStore::Instance() {
    auto& store = Installed();
    if (!store)
        store = OpenInMemory();
    return *store;
}

std::unique_ptr<KeyValueStore> KeyValueStore::SetInstance(std::unique_ptr<KeyValueStore> store) {
    std::unique_ptr<KeyValueStore> previous = std::move(Installed());
    Installed() = std::move(store);
    return previous;
}

}  // namespace engine
