#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/DebugLog.h"

namespace engine {

// The player's persistent state: integers and strings by key, in one SQLite file. Every setter
// commits before it returns, so a crash (or a killed process) right after a write loses nothing.
// Keys are data: any text, quotes and SQL keywords included, is stored and read back unchanged.
//
// A key holds one value, an integer or a string; the last setter decides which. A getter of the
// other kind answers its default, as for an absent key.
//
// Opening never fails, and never harms a file that is not a store of ours. Store files carry an
// application id in their header. A store of ours that fails its integrity check is moved aside
// to "<file>.corrupt-<timestamp>" with an error in the debug log, and a fresh store starts in its
// place. Anything else that cannot serve (a file that is no database or another program's
// database, a file that cannot be read, a directory) is left untouched; the store then runs in
// memory and says why in the log and in Notice(). A read-only store file is read into memory:
// saved progress is there, but nothing of the run is kept (Notice() says so).
class KeyValueStore {
public:
    // Name of the store file inside the data directory.
    static constexpr const char* FILE_NAME = "store.db";
    // Environment variable that overrides the data directory (below --data-dir, above
    // $XDG_DATA_HOME).
    static constexpr const char* DIRECTORY_VARIABLE = "TARNWICK_DATA_DIR";

    // A store that lives and dies with the object (tests, scenarios).
    static std::unique_ptr<KeyValueStore> OpenInMemory();
    // The store file at `path`, created with its directory when missing.
    static std::unique_ptr<KeyValueStore> OpenFile(const std::string& path);
    // The store file in DefaultDirectory(dataDirOption).
    static std::unique_ptr<KeyValueStore> OpenDefault(std::string_view dataDirOption = {});

    // Where the store lives: `dataDirOption` (the --data-dir argument) when not empty, else
    // $TARNWICK_DATA_DIR, else $XDG_DATA_HOME/tarnwick, else $HOME/.local/share/tarnwick, else
    // ./tarnwick-data when not even HOME is set.
    static std::string DefaultDirectory(std::string_view dataDirOption = {});
    // The value of "--data-dir DIR" or "--data-dir=DIR" among `argv[0..argc)`; empty when absent.
    static std::string DataDirArgument(int argc, char** argv);

    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // The integer under `key`; `defaultValue` when the key is absent, holds a string, or holds an
    // integer outside the int range.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    // The string under `key`; `defaultValue` when the key is absent or holds an integer.
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool HasKey(std::string_view key) const;

    // Setters and deletes return true once the change is committed; false (with an error in the
    // log) when the write failed, in which case the stored state is unchanged.
    bool SetInt(std::string_view key, int value);
    bool SetString(std::string_view key, std::string_view value);
    // Removing an absent key is not an error.
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    // The store file; empty for a store in memory (including the fallback after a failed open).
    const std::string& Path() const;
    bool InMemory() const { return Path().empty(); }
    // Why this store is not the file it was opened for (the file could not be used, or it is
    // read-only and the store runs on a copy in memory); empty when all is well. The game shows
    // it to the player.
    const std::string& Notice() const;

    // The process-wide store that game code reads and writes (the wallet, daily rewards, level
    // locks). The application installs the file store at start-up; until something is installed
    // this is an in-memory store, so tests never touch the player's file.
    static KeyValueStore& Instance();
    // Replaces the process-wide store and returns the previous one (null if none was in use).
    static std::unique_ptr<KeyValueStore> SetInstance(std::unique_ptr<KeyValueStore> store);

private:
    struct Impl;
    explicit KeyValueStore(std::unique_ptr<Impl> impl);
    // An in-memory store that says why (logged at `level`, kept as its notice).
    static std::unique_ptr<KeyValueStore> InMemoryBecause(std::string notice,
                                                          LogLevel level = LogLevel::Error);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
