#include "engine/storage/KeyValueStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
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

// Stamped into the header of every store file this program creates ("TRNW"), so that a
// database of another program is never taken for a store, let alone moved aside. Stores made
// before the stamp existed have 0 there and are recognised by their one table.
constexpr std::uint32_t APPLICATION_ID = 0x54524E57;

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
    std::string path;    // empty in memory
    std::string notice;  // why this store is not the file it was asked for; empty when it is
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
            // Someone else's database is not ours to change (not even its journal mode).
            std::string id, tables;
            rc = Execute(db, "PRAGMA application_id", &id);
            if (rc == SQLITE_OK)
                rc = Execute(db,
                             "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
                             "name <> 'store'",
                             &tables);
            if (rc != SQLITE_OK)
                return fail(rc, LastError());
            const long long stamp = std::atoll(id.c_str());
            if (stamp != 0 && stamp != APPLICATION_ID)
                return fail(SQLITE_FORMAT, "it is a database of another program");
            if (stamp == 0 && tables != "0")
                return fail(SQLITE_FORMAT,
                            "it is a database of another program (its tables "
                            "are not a key-value store's)");
            // The file may not be written: reading works, but nothing of this run would be
            // kept. The caller copies it into memory and says so.
            if (sqlite3_db_readonly(db, "main") == 1)
                return fail(SQLITE_READONLY, "the file is read-only");
            if (stamp == 0) {
                rc = Execute(db,
                             ("PRAGMA application_id = " + std::to_string(APPLICATION_ID)).c_str());
                if (rc != SQLITE_OK)
                    return fail(rc, LastError());
            }
            std::string mode;
            rc = Execute(db, "PRAGMA journal_mode=WAL", &mode);
            if (rc != SQLITE_OK)
                return fail(rc, LastError());
            if (mode != "wal")
                return fail(SQLITE_CANTOPEN, "the file refuses the WAL journal (mode " + mode +
                                                 "; is its folder read-only?)");
            // FULL: a commit is on disk (WAL synced) before the setter returns, so even a power
            // cut after a write keeps it, not just a crash of the process.
            rc = Execute(db, "PRAGMA synchronous=FULL");
            if (rc != SQLITE_OK)
                return fail(rc, LastError());
            // A write lock, taken and given back at once, shows now (not at the first save) that
            // writes would fail, as in a folder where the journal cannot be made.
            rc = Execute(db, "BEGIN IMMEDIATE");
            if (rc == SQLITE_OK)
                rc = Execute(db, "COMMIT");
            if (rc != SQLITE_OK)
                return fail(rc, "cannot write it: " + LastError());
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

    // Copies the whole database at `file`, opened read-only, into this (in-memory) one.
    bool CopyFrom(const std::string& file, std::string& why) {
        sqlite3* source = nullptr;
        int rc = sqlite3_open_v2(file.c_str(), &source, SQLITE_OPEN_READONLY, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_backup* backup = sqlite3_backup_init(db, "main", source, "main");
            if (backup) {
                sqlite3_backup_step(backup, -1);
                rc = sqlite3_backup_finish(backup);
            } else {
                rc = sqlite3_errcode(db);
            }
        }
        if (rc != SQLITE_OK)
            why = source ? sqlite3_errmsg(source) : sqlite3_errstr(rc);
        sqlite3_close_v2(source);
        return rc == SQLITE_OK;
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

// What lies at the store's path before SQLite is let near it. SQLite would start a database in
// any file it is given (and reset the journal files next to it), so a file is opened only when
// it is missing, empty, or an SQLite database.
struct FileProbe {
    enum class Kind {
        Absent,      // missing or empty: a fresh store is started in it
        Database,    // starts with the SQLite header
        Foreign,     // readable, but no SQLite database: someone else's file
        Unreadable,  // exists but cannot be read (`why` says why: permission, ...)
        NotAFile,    // a directory or another kind of entry
    };
    Kind kind = Kind::Absent;
    std::uint32_t applicationId = 0;  // of a database: the stamp of the program that made it
    std::string why;
};

FileProbe Probe(const std::string& path) {
    FileProbe probe;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (status.type() == fs::file_type::not_found)
        return probe;
    if (ec) {
        probe.kind = FileProbe::Kind::Unreadable;
        probe.why = ec.message();
        return probe;
    }
    if (status.type() != fs::file_type::regular) {
        probe.kind = FileProbe::Kind::NotAFile;
        probe.why = status.type() == fs::file_type::directory ? "it is a directory"
                                                              : "it is not a regular file";
        return probe;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        probe.kind = FileProbe::Kind::Unreadable;
        probe.why = std::strerror(errno);
        if (errno == EACCES || errno == EPERM)
            probe.why = "permission denied: the file may not be read";
        return probe;
    }
    // The 100-byte database header: the magic text, and the application id at offset 68
    // (big-endian).
    unsigned char header[100] = {};
    const std::size_t got = std::fread(header, 1, sizeof header, file);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    static constexpr char MAGIC[] = "SQLite format 3";  // 16 bytes with the terminating zero
    if (failed) {
        probe.kind = FileProbe::Kind::Unreadable;
        probe.why = "the file cannot be read";
    } else if (got == 0) {
        probe.kind = FileProbe::Kind::Absent;
    } else if (got >= sizeof MAGIC && std::equal(MAGIC, MAGIC + sizeof MAGIC, header)) {
        probe.kind = FileProbe::Kind::Database;
        if (got >= 72)
            probe.applicationId = (std::uint32_t{header[68]} << 24) |
                                  (std::uint32_t{header[69]} << 16) |
                                  (std::uint32_t{header[70]} << 8) | std::uint32_t{header[71]};
    } else {
        probe.kind = FileProbe::Kind::Foreign;
    }
    return probe;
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

std::unique_ptr<KeyValueStore> KeyValueStore::InMemoryBecause(std::string notice, LogLevel level) {
    auto store = OpenInMemory();
    DebugLog::Write(level, notice);
    store->impl_->notice = std::move(notice);
    return store;
}

std::unique_ptr<KeyValueStore> KeyValueStore::OpenFile(const std::string& path) {
    assert(!path.empty());
    constexpr const char* IN_MEMORY = "; progress is kept in memory only for this run";
    constexpr const char* LEFT_ALONE = "; the file is left as it is";
    std::error_code ec;
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty())
        fs::create_directories(parent, ec);
    if (ec) {
        const bool denied = ec == std::errc::permission_denied;
        return InMemoryBecause(path + ": cannot create the store's directory " + parent.string() +
                               ": " + (denied ? std::string("permission denied") : ec.message()) +
                               IN_MEMORY);
    }
    const FileProbe probe = Probe(path);
    switch (probe.kind) {
        case FileProbe::Kind::Unreadable:
            return InMemoryBecause(path + ": cannot read the key-value store (" + probe.why + ")" +
                                   LEFT_ALONE + IN_MEMORY);
        case FileProbe::Kind::NotAFile:
            return InMemoryBecause(path + ": cannot use it as the key-value store (" + probe.why +
                                   ")" + LEFT_ALONE + IN_MEMORY);
        case FileProbe::Kind::Foreign:
            // Not a store of ours: never moved, never overwritten.
            return InMemoryBecause(path +
                                   ": this file is not a key-value store (not an SQLite "
                                   "database)" +
                                   LEFT_ALONE + IN_MEMORY);
        case FileProbe::Kind::Database:
        case FileProbe::Kind::Absent:
            break;
    }
    if (probe.kind == FileProbe::Kind::Database && probe.applicationId != 0 &&
        probe.applicationId != APPLICATION_ID)
        return InMemoryBecause(path + ": this file is a database of another program" + LEFT_ALONE +
                               IN_MEMORY);

    auto impl = std::make_unique<Impl>();
    int rc = SQLITE_OK;
    std::string why;
    if (impl->Open(path, rc, why))
        return std::unique_ptr<KeyValueStore>(new KeyValueStore(std::move(impl)));
    // SQLite writes its journal next to the file.
    const std::string folder = parent.empty() ? std::string(".") : parent.string();
    const bool folderLocked =
        access(folder.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS);
    if ((rc & 0xff) == SQLITE_READONLY) {
        // Progress so far is read from the file; what this run changes lives in memory.
        auto store = InMemoryBecause(
            path + ": the key-value store cannot be written (" +
                (folderLocked ? "permission denied: the folder " + folder + " may not be written"
                              : std::string("the file is read-only")) +
                "): saved progress is read, but nothing of this run is saved",
            LogLevel::Warning);
        if (!store->impl_->CopyFrom(path, why))
            DebugLog::Error(path + ": cannot read the read-only store (" + why +
                            "); starting from an empty store in memory");
        return store;
    }
    // Only a damaged store of our own is moved aside: its header carries our stamp. A damaged
    // file that cannot be told apart from someone else's stays where it is.
    const bool ours = probe.applicationId == APPLICATION_ID;
    if (!IsCorruption(rc) || !ours) {
        if (folderLocked)
            why += "; permission denied: the folder " + folder + " may not be written";
        return InMemoryBecause(path + ": cannot open the key-value store (" + why + ")" +
                               LEFT_ALONE + IN_MEMORY);
    }
    const std::string aside = MoveAside(path);
    if (aside.empty())
        return InMemoryBecause(path + ": the key-value store is damaged (" + why +
                               ") and could not be moved aside" + IN_MEMORY);
    DebugLog::Error(path + ": the key-value store is damaged (" + why + "); it was moved to " +
                    aside + " and a fresh store was started");
    if (impl->Open(path, rc, why))
        return std::unique_ptr<KeyValueStore>(new KeyValueStore(std::move(impl)));
    return InMemoryBecause(path + ": cannot start a fresh key-value store (" + why + ")" +
                           IN_MEMORY);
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

const std::string& KeyValueStore::Notice() const {
    return impl_->notice;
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
