/*
 * Tests the key-value store through its public calls: round trips, defaults, persistence, foreign
 * or damaged files, permission problems, a killed writer, and the choice of data directory. The
 * fixture gives the tests a scratch directory, and the helpers plant files there or read their
 * bytes back, so a test can compare what the store reports with what is on disk. Scenarios that
 * need another user or a sudden death run in a forked child that answers over a pipe. Where log
 * lines are checked, the capture is created before the open whose messages it must catch.
 */
#include "engine/storage/KeyValueStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include "engine/core/DebugLog.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A fresh directory per test, removed afterwards.
struct KeyValueStoreTest : ::testing::Test {
    fs::path dir;
    KeyValueStoreTest() {
        // mkdtemp replaces the six X characters in place, so the pattern has to be a writable
        // string rather than a literal.
        std::string pattern = (fs::temp_directory_path() / "tarnwick-store-XXXXXX").string();
        dir = mkdtemp(pattern.data());
    }
    ~KeyValueStoreTest() override {
        // With an error code remove_all reports failure instead of throwing, and a throw from a
        // destructor would end the whole test run.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string StorePath() const { return (dir / "store.db").string(); }

    // Lists the stores that were moved aside. Names ending in -wal or -shm are skipped, so a moved
    // store counts once even if its journal files lie next to it.
    std::vector<fs::path> CorruptCopies() const {
        std::vector<fs::path> out;
        for (const auto& entry : fs::directory_iterator(dir)) {
            std::string name = entry.path().filename().string();
            if (name.starts_with("store.db.corrupt-") && !name.ends_with("-wal") &&
                !name.ends_with("-shm"))
                out.push_back(entry.path());
        }
        return out;
    }
};

// Returns the raw bytes: binary mode and stream buffer iterators skip no whitespace and translate
// nothing. A file that cannot be opened gives an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces the whole content, since truncation drops whatever an older, longer file held.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Keys that would break a store built by pasting text into SQL.
const std::vector<std::string> AWKWARD_KEYS = {
    "playerMoney",
    "",
    "it's",
    "say \"hi\"",
    "'; DROP TABLE store; --",
    "Robert'); DELETE FROM store WHERE ('1'='1",
    "SELECT * FROM store",
    "100%_like\\escape",
    "DATE_DAY_LAUNCH_DAYПолигон",
    "line\nbreak\ttab",
    std::string("nul\0inside", 10),
    std::string(4000, 'k'),
};

TEST_F(KeyValueStoreTest, KeysAndValuesRoundTripUnchangedInFileAndMemory) {
    // The same checks run against a file store and a memory store, so the two cannot drift apart
    // in behaviour.
    auto file = KeyValueStore::OpenFile(StorePath());
    auto memory = KeyValueStore::OpenInMemory();
    ASSERT_EQ(file->Path(), StorePath());
    ASSERT_TRUE(memory->InMemory());
    // Six values are spread over twelve keys by index modulo six: key 4 gets INT_MIN and key 6
    // starts again with 0.
    const int values[] = {0, 1, -1, INT_MAX, INT_MIN, 1500};
    for (KeyValueStore* store : {file.get(), memory.get()}) {
        // Everything is written before anything is read back, so a key that overwrote or deleted
        // another one's entry shows up in the second loop.
        for (std::size_t i = 0; i < AWKWARD_KEYS.size(); ++i) {
            const std::string& key = AWKWARD_KEYS[i];
            const int value = values[i % std::size(values)];
            ASSERT_TRUE(store->SetInt(key, value)) << key;
            // The suffix keeps the text from replacing the integer under the same key. It also
            // exposes cutting at a NUL byte: both "nul\0inside" and its "#text" twin would shrink
            // to "nul", and the string would overwrite the integer.
            ASSERT_TRUE(store->SetString(key + "#text", key + " = '" + std::to_string(value)));
        }
        for (std::size_t i = 0; i < AWKWARD_KEYS.size(); ++i) {
            const std::string& key = AWKWARD_KEYS[i];
            SCOPED_TRACE(key);
            EXPECT_TRUE(store->HasKey(key));
            // The default 77 is not among the stored values, so a lost key cannot pass for a
            // match. The implicit default of 0 would hide the loss of a stored 0.
            EXPECT_EQ(store->GetInt(key, 77), values[i % std::size(values)]);
            EXPECT_EQ(store->GetString(key + "#text"),
                      key + " = '" + std::to_string(values[i % std::size(values)]));
        }
        // Overwriting replaces; the injection-shaped keys touched nothing else.
        EXPECT_TRUE(store->SetInt("playerMoney", 42));
        EXPECT_EQ(store->GetInt("playerMoney"), 42);
        // Key 4 is the DROP TABLE text. It must still hold INT_MIN after playerMoney was
        // overwritten.
        EXPECT_EQ(store->GetInt(AWKWARD_KEYS[4], 77), values[4]);
    }
}

TEST_F(KeyValueStoreTest, AbsentOrOtherKindAnswersTheDefault) {
    auto store = KeyValueStore::OpenFile(StorePath());
    EXPECT_FALSE(store->HasKey("SCENE_LOCK3"));
    EXPECT_EQ(store->GetInt("SCENE_LOCK3"), 0);
    // A default of -1 shows that the caller's value is handed back, which the 0 above could not
    // tell apart from a fixed answer.
    EXPECT_EQ(store->GetInt("SCENE_LOCK3", -1), -1);
    EXPECT_EQ(store->GetString("name", "none"), "none");

    // A string that looks like a number stays a string; an integer is no string.
    store->SetString("digits", "12");
    store->SetInt("number", 12);
    EXPECT_EQ(store->GetInt("digits", -5), -5);
    EXPECT_EQ(store->GetString("digits"), "12");
    EXPECT_EQ(store->GetString("number", "x"), "x");
    EXPECT_EQ(store->GetInt("number"), 12);

    EXPECT_TRUE(store->DeleteKey("number"));
    // Deleting a key that does not exist counts as success; the return value does not say whether
    // something was removed.
    EXPECT_TRUE(store->DeleteKey("never-there"));
    EXPECT_FALSE(store->HasKey("number"));
    EXPECT_EQ(store->GetInt("number", 9), 9);
    EXPECT_TRUE(store->DeleteAll());
    EXPECT_FALSE(store->HasKey("digits"));
}

TEST_F(KeyValueStoreTest, ValuesPersistAcrossReopenInWalMode) {
    {
        // The inner scope destroys this store before the second one opens, so the values below
        // must come from disk and not from a live object.
        auto store = KeyValueStore::OpenFile(StorePath());
        store->SetInt("playerMoney", 250);
        store->SetString("it's \"quoted\"", "значение");
        store->SetInt("deleted", 1);
        // The deletion has to survive the reopen just like the writes do.
        store->DeleteKey("deleted");
    }
    auto store = KeyValueStore::OpenFile(StorePath());
    EXPECT_EQ(store->GetInt("playerMoney"), 250);
    EXPECT_EQ(store->GetString("it's \"quoted\""), "значение");
    EXPECT_FALSE(store->HasKey("deleted"));
    // The journal is WAL: the header says so (bytes 18 and 19 are 2 for WAL).
    const std::string header = ReadFile(StorePath()).substr(0, 20);
    // The header is read while the store is still open.
    EXPECT_EQ(header[18], 2);
    EXPECT_EQ(header[19], 2);
}

// A database another program made, written with SQLite directly.
void MakeDatabase(const std::string& path, const char* sql) {
    // Closing the connection before returning matters, because the tests compare the file's bytes
    // and must not race with a second open handle.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

TEST_F(KeyValueStoreTest, AFileThatIsNoStoreOfOursIsNeverMovedOrChanged) {
    // One kind of foreign file: a label for failure messages, a function that creates the file at
    // the given path, and the text expected in both the log and the notice.
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        const char* named;  // what the message says
    };
    const Case cases[] = {
        {"a text file",
         [](const std::string& p) {
             WriteFile(p, "this is the player's file, but not a database\n");
             // A journal file lying beside the text file must survive as well; the hadWal
             // comparison below checks that.
             WriteFile(p + "-wal", "stale journal");
         },
         "not a key-value store (not an SQLite database)"},
        {"another program's database",
         [](const std::string& p) {
             MakeDatabase(p, "PRAGMA application_id = 1234; CREATE TABLE notes (t TEXT);");
         },
         "database of another program"},
        {"an unstamped database with tables of its own",
         [](const std::string& p) { MakeDatabase(p, "CREATE TABLE notes (t TEXT);"); },
         "database of another program"},
    };
    for (const Case& c : cases) {
        // The directory is rebuilt for each case, so no file or journal of the previous one can
        // influence the result.
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.make(StorePath());
        const std::string before = ReadFile(StorePath());
        // The check works both ways: an existing journal must not be removed, and where there was
        // none the attempt to open must not leave one behind.
        const bool hadWal = fs::exists(StorePath() + "-wal");
        LogCapture log;
        auto store = KeyValueStore::OpenFile(StorePath());
        EXPECT_TRUE(store->InMemory()) << c.what;
        EXPECT_TRUE(store->SetInt("playerMoney", 5)) << c.what;  // the run goes on in memory
        EXPECT_EQ(ReadFile(StorePath()), before) << c.what << ": the file was changed";
        EXPECT_EQ(fs::exists(StorePath() + "-wal"), hadWal) << c.what;
        EXPECT_TRUE(CorruptCopies().empty()) << c.what << ": the file was moved";
        // A fatal assertion, because the message further down indexes the first log line and needs
        // at least one to exist.
        ASSERT_EQ(log.Count(LogLevel::Error), 1u) << c.what;
        EXPECT_TRUE(log.Contains(StorePath())) << c.what;
        EXPECT_TRUE(log.Contains(c.named)) << c.what << ": " << log.Lines()[0].text;
        EXPECT_TRUE(log.Contains("left as it is")) << c.what;
        EXPECT_NE(store->Notice().find(c.named), std::string::npos) << store->Notice();
    }
}

TEST_F(KeyValueStoreTest, AStoreMadeBeforeTheStampIsRecognisedAndStamped) {
    MakeDatabase(StorePath(),
                 "CREATE TABLE store (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT "
                 "ROWID; INSERT INTO store VALUES ('playerMoney', 42);");
    LogCapture log;
    // Being recognised has to be silent: the file stays in use, its value is readable, and neither
    // a notice nor a log line appears.
    auto store = KeyValueStore::OpenFile(StorePath());
    EXPECT_EQ(store->Path(), StorePath());
    EXPECT_EQ(store->Notice(), "");
    EXPECT_EQ(store->GetInt("playerMoney"), 42);
    EXPECT_EQ(log.Lines().size(), 0u);
    // SQLite keeps the application id in header bytes 68 to 71. The store is still open here, so
    // the stamp must already be in the main file and not just in the journal.
    const std::string header = ReadFile(StorePath()).substr(68, 4);
    EXPECT_EQ(header, "TRNW");
}

TEST_F(KeyValueStoreTest, ADatabaseFailingItsIntegrityCheckIsMovedAside) {
    {
        auto store = KeyValueStore::OpenFile(StorePath());
        // 2000 values of 100 bytes make at least 200,000 bytes of data, far beyond the range
        // overwritten below.
        for (int i = 0; i < 2000; ++i)
            store->SetString("key" + std::to_string(i), std::string(100, 'v'));
    }
    // Scribble over the middle of the file, past the header page.
    std::string bytes = ReadFile(StorePath());
    // Guards the loop below, which writes up to index 24575 and would run past the end of a
    // shorter file.
    ASSERT_GT(bytes.size(), 40000u);
    // Overwrites 16,384 bytes and leaves the first 8,192 alone, so the file still looks like a
    // database of this store and only its content is broken.
    for (std::size_t i = 8192; i < 24576; ++i)
        bytes[i] = static_cast<char>(i * 7);
    WriteFile(StorePath(), bytes);
    // A leftover journal could put good pages back over the damage. Removing a file that is not
    // there is no error.
    fs::remove(StorePath() + "-wal");
    fs::remove(StorePath() + "-shm");

    LogCapture log;
    auto store = KeyValueStore::OpenFile(StorePath());
    // The store keeps its usual path: after the damaged file is moved away, a new empty one takes
    // its place and accepts writes.
    EXPECT_EQ(store->Path(), StorePath());
    EXPECT_FALSE(store->HasKey("key1"));
    EXPECT_TRUE(store->SetInt("fresh", 1));
    const auto copies = CorruptCopies();
    ASSERT_EQ(copies.size(), 1u);
    // The copy must equal the damaged file byte for byte, so that whatever can still be rescued
    // from it is kept.
    EXPECT_EQ(ReadFile(copies[0]), bytes);
    EXPECT_TRUE(log.Contains("damaged"));

    // A second damaged store in the same second gets a name of its own.
    store.reset();
    // The store was released first, because rewriting a database under an open connection would
    // mix the two states.
    WriteFile(StorePath(), bytes);
    fs::remove(StorePath() + "-wal");
    fs::remove(StorePath() + "-shm");
    // The returned store is a temporary and closes at once; only the second copy it leaves behind
    // matters.
    KeyValueStore::OpenFile(StorePath());
    EXPECT_EQ(CorruptCopies().size(), 2u);
}

TEST_F(KeyValueStoreTest, AStoreThatCannotBeOpenedRunsInMemoryAndLeavesTheFileAlone) {
    // The store path is a directory: not corruption, so nothing is moved.
    fs::create_directories(dir / "store.db");
    LogCapture log;
    auto store = KeyValueStore::OpenFile(StorePath());
    EXPECT_TRUE(store->InMemory());
    EXPECT_TRUE(store->SetInt("playerMoney", 3));
    EXPECT_EQ(store->GetInt("playerMoney"), 3);
    EXPECT_TRUE(fs::is_directory(dir / "store.db"));
    EXPECT_TRUE(CorruptCopies().empty());
    EXPECT_TRUE(log.Contains("memory only"));

    // The directory cannot be created: a regular file stands where it should be.
    WriteFile(dir / "blocker", "x");
    auto blocked = KeyValueStore::OpenFile((dir / "blocker" / "store.db").string());
    EXPECT_TRUE(blocked->InMemory());
    // The capture spans both opens, so two errors mean one for the directory and one for the
    // blocked path.
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

// Runs `check` in a child process as an unprivileged user and returns what it reports (empty:
// passed). The tests run as root here, and root reads and writes a file whatever its mode says,
// so a permission problem is only real for another user. `dir` is handed to that user first.
std::string AsUnprivilegedUser(const fs::path& dir, const std::function<std::string()>& check) {
    constexpr uid_t NOBODY = 65534;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return "no pipe";
    // Done before the fork, while the process still has the right to change owners. Without root
    // this step is skipped and the check runs as the current user.
    if (geteuid() == 0 && chown(dir.c_str(), NOBODY, NOBODY) != 0)
        return "cannot hand the folder over";
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        std::string report;
        // The group has to be changed first: once the user id is no longer root, setgid would be
        // refused.
        if (geteuid() == 0 && (setgid(NOBODY) != 0 || setuid(NOBODY) != 0))
            report = "cannot drop privileges";
        else
            report = check();
        [[maybe_unused]] const ssize_t n = write(pipeEnds[1], report.data(), report.size());
        close(pipeEnds[1]);
        // _exit skips static destructors and exit handlers, and the child does not return into the
        // test, so it neither runs the remaining tests nor removes the fixture's directory.
        _exit(0);
    }
    // The parent must give up its own write end, or the read loop below would wait forever for an
    // end of file.
    close(pipeEnds[1]);
    std::string report;
    char buffer[512];
    // Reading to the end before waiting for the child avoids a deadlock: a report larger than the
    // pipe's buffer would block the child while the parent waited for its exit.
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<std::size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal may have written nothing, and an empty report means passed, so
    // the crash is added as text.
    if (!WIFEXITED(status))
        report += " (the check crashed)";
    return report;
}

// "" when `ok`, else a line saying what went wrong.
std::string Expect(bool ok, const std::string& what) {
    // Results are joined with +, so several failed conditions each leave a line in one report, and
    // all conditions holding gives the empty string.
    return ok ? std::string() : what + "\n";
}

TEST_F(KeyValueStoreTest, PermissionProblemsAreNamedAndTheFileIsLeftAlone) {
    {
        auto store = KeyValueStore::OpenFile(StorePath());
        ASSERT_TRUE(store->SetInt("playerMoney", 42));
    }
    fs::remove(StorePath() + "-wal");
    fs::remove(StorePath() + "-shm");
    const std::string saved = ReadFile(StorePath());
    // The unprivileged user becomes the owner, so the owner bits set below decide what the child
    // may do. Changing the owner needs root, hence the fatal assertion.
    ASSERT_EQ(chown(StorePath().c_str(), 65534, 65534), 0);

    // Unreadable: not "damaged", not moved aside, not replaced.
    fs::permissions(StorePath(), fs::perms::none);
    EXPECT_EQ(AsUnprivilegedUser(
                  dir,
                  [&] {
                      LogCapture log;
                      auto store = KeyValueStore::OpenFile(StorePath());
                      return Expect(store->InMemory(), "not in memory") +
                             Expect(log.Contains("permission denied"), "no permission named") +
                             Expect(!log.Contains("damaged"), "called damaged") +
                             Expect(store->Notice().find("permission denied") != std::string::npos,
                                    "no notice");
                  }),
              "");
    fs::permissions(StorePath(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadFile(StorePath()), saved);
    EXPECT_TRUE(CorruptCopies().empty());

    // Read-only: saved progress is read, the run's changes stay in memory, the player is told.
    fs::permissions(StorePath(), fs::perms::owner_read);
    EXPECT_EQ(AsUnprivilegedUser(
                  dir,
                  [&] {
                      LogCapture log;
                      auto store = KeyValueStore::OpenFile(StorePath());
                      // The write must succeed and read back as 7 within this run, although the
                      // file cannot take it.
                      const bool wrote = store->SetInt("playerMoney", 7);
                      return Expect(store->InMemory(), "not in memory") +
                             Expect(store->Notice().find("read-only") != std::string::npos,
                                    "read-only not named: " + store->Notice()) +
                             Expect(log.Count(LogLevel::Warning) == 1, "no warning") +
                             Expect(wrote && store->GetInt("playerMoney") == 7, "no memory write");
                  }),
              "");
    // A second process opens the file anew and must see 42: saved progress was loaded, and the 7
    // written by the child before it stayed in that child's memory.
    EXPECT_EQ(AsUnprivilegedUser(dir,
                                 [&] {
                                     auto store = KeyValueStore::OpenFile(StorePath());
                                     return Expect(store->GetInt("playerMoney") == 42,
                                                   "saved progress not read");
                                 }),
              "");
    fs::permissions(StorePath(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadFile(StorePath()), saved);

    // A read-only folder: the journal cannot be written next to the file (the store is read as
    // a read-only one), and a data directory cannot be made in it.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(AsUnprivilegedUser(
                  dir,
                  [&] {
                      LogCapture log;
                      auto store = KeyValueStore::OpenFile(StorePath());
                      auto nested = KeyValueStore::OpenFile((dir / "new/store.db").string());
                      // Two opens must give two log lines in total, so neither problem is reported
                      // twice or passed over.
                      return Expect(store->InMemory() && nested->InMemory(), "not in memory") +
                             Expect(log.Lines().size() == 2, "not two lines") +
                             Expect(store->Notice().find("permission denied") != std::string::npos,
                                    "folder: " + store->Notice()) +
                             Expect(nested->Notice().find("permission denied") != std::string::npos,
                                    "new folder: " + nested->Notice());
                  }),
              "");
    fs::permissions(dir, fs::perms::owner_all);
    EXPECT_EQ(ReadFile(StorePath()), saved);
    EXPECT_TRUE(CorruptCopies().empty());
}

TEST_F(KeyValueStoreTest, AKilledWriterKeepsEveryAcknowledgedValue) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The writer: acknowledge each value only after its setter has returned.
        close(pipeFds[0]);
        auto store = KeyValueStore::OpenFile(StorePath());
        // The loop has no end of its own: the child runs until it is killed or its write to the
        // pipe fails.
        for (int i = 0;; ++i) {
            store->SetInt("counter", i);
            // The value depends on the index, so a mixed-up entry is noticed: value50 must hold
            // 150.
            store->SetInt("value" + std::to_string(i), i * 3);
            if (write(pipeFds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i))
                _exit(1);
        }
    }
    // Without this the drain loop after the kill would block, since the pipe would still have an
    // open writer.
    close(pipeFds[1]);
    int acknowledged = -1;
    // Waits for number 150, so at least 151 values are acknowledged before the kill.
    for (int received; acknowledged < 150;) {
        ASSERT_EQ(read(pipeFds[0], &received, sizeof received),
                  static_cast<ssize_t>(sizeof received));
        acknowledged = received;
    }
    // SIGKILL cannot be caught, so the store's destructor gets no chance to tidy up or flush.
    kill(child, SIGKILL);  // while it is still writing
    int status = 0;
    // Once the child has been reaped it holds no lock on the database, and nothing more can arrive
    // in the pipe.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    // Acknowledgements that were still in the pipe count too.
    for (int received; read(pipeFds[0], &received, sizeof received) == sizeof received;)
        acknowledged = received;
    close(pipeFds[0]);

    LogCapture log;
    auto store = KeyValueStore::OpenFile(StorePath());
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    // At least, not equal: the child may die between a setter and its acknowledgement. With 150
    // acknowledged, the counter may already read 151.
    EXPECT_GE(store->GetInt("counter", -1), acknowledged);
    for (int i = 0; i <= acknowledged; ++i)
        ASSERT_EQ(store->GetInt("value" + std::to_string(i), -1), i * 3) << i;
}

TEST_F(KeyValueStoreTest, TheDataDirectoryComesFromOptionThenEnvironmentThenXdgThenHome) {
    // Each step below adds a source of higher rank while the lower ones stay set, so every answer
    // shows that the new one wins.
    setenv("HOME", "/home/player", 1);
    unsetenv("XDG_DATA_HOME");
    unsetenv(KeyValueStore::DIRECTORY_VARIABLE);
    EXPECT_EQ(KeyValueStore::DefaultDirectory(), "/home/player/.local/share/tarnwick");
    // A relative path in this variable is passed over, and the answer stays the one derived from
    // HOME.
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(KeyValueStore::DefaultDirectory(), "/home/player/.local/share/tarnwick");
    setenv("XDG_DATA_HOME", "/xdg", 1);
    EXPECT_EQ(KeyValueStore::DefaultDirectory(), "/xdg/tarnwick");
    setenv(KeyValueStore::DIRECTORY_VARIABLE, "/env/store", 1);
    // The directory from the store's own variable or from the option is used as given, while the
    // XDG and HOME paths get a tarnwick folder appended.
    EXPECT_EQ(KeyValueStore::DefaultDirectory(), "/env/store");
    EXPECT_EQ(KeyValueStore::DefaultDirectory("/from/option"), "/from/option");

    // The default store opens in the chosen directory, creating it.
    auto store = KeyValueStore::OpenDefault((dir / "nested" / "data").string());
    EXPECT_EQ(store->Path(), (dir / "nested" / "data" / "store.db").string());
    EXPECT_TRUE(fs::exists(dir / "nested" / "data" / "store.db"));

    struct Case {
        std::vector<std::string> args;
        std::string expected;
    };
    // The flag is found at index 0 too, and both spellings work. A flag without a value gives an
    // empty result, and --data-directory must not match merely because it begins with the flag's
    // name.
    const Case cases[] = {
        {{"Playground"}, ""}, {{"--data-dir", "/a"}, "/a"},  {{"Menu", "--data-dir=/b"}, "/b"},
        {{"--data-dir"}, ""}, {{"--data-directory=/c"}, ""},
    };
    for (const Case& c : cases) {
        // The pointers refer to the strings held by the case, which outlive the call. The list has
        // no terminating null, so the count has to bound the search.
        std::vector<char*> argv;
        for (const auto& a : c.args)
            argv.push_back(const_cast<char*>(a.c_str()));
        EXPECT_EQ(KeyValueStore::DataDirArgument(static_cast<int>(argv.size()), argv.data()),
                  c.expected);
    }
}

TEST_F(KeyValueStoreTest, TheProcessWideStoreStartsInMemoryAndCanBeReplaced) {
    KeyValueStore& initial = KeyValueStore::Instance();
    EXPECT_TRUE(initial.InMemory());
    initial.SetInt("playerMoney", 10);

    auto previous = KeyValueStore::SetInstance(KeyValueStore::OpenFile(StorePath()));
    // The very same object comes back, now owned by the caller, so the reference taken above stays
    // valid while it is held.
    EXPECT_EQ(previous.get(), &initial);
    EXPECT_EQ(KeyValueStore::Instance().Path(), StorePath());
    // Replacing the store carries no values over.
    EXPECT_FALSE(KeyValueStore::Instance().HasKey("playerMoney"));
    // Puts the first store back, which also destroys the file store before the fixture removes its
    // directory. The value 10 is still there because the object lived on in between.
    KeyValueStore::SetInstance(std::move(previous));
    EXPECT_EQ(KeyValueStore::Instance().GetInt("playerMoney"), 10);
}

}  // namespace
