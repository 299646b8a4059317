/*
 * Checks how the directory for the player's data is chosen: first the parsing that takes the
 * option out of the arguments, then the opening of a store from that option or from an environment
 * variable. The second test changes state shared by the whole process, so it saves the variable
 * and the current store, works in a temporary directory and puts both back at the end.
 */
#include "app/PlayerStore.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;

TEST(PlayerStoreTest, TheDataDirOptionIsTakenOutOfTheArguments) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> rest;
        std::string dir;
        bool missing;
    };
    // Both spellings are accepted and the last one wins, as /c does over /a. An option without a
    // value, or with an empty one, counts as missing but is still removed; a longer name that
    // merely starts the same is left alone.
    const Case cases[] = {
        {{}, {}, "", false},
        {{"Playground"}, {"Playground"}, "", false},
        {{"--data-dir", "/a", "Playground"}, {"Playground"}, "/a", false},
        {{"Playground", "--data-dir=/b"}, {"Playground"}, "/b", false},
        {{"--data-dir=/a", "--data-dir", "/c"}, {}, "/c", false},
        {{"Playground", "--data-dir"}, {"Playground"}, "", true},
        {{"--data-dir="}, {}, "", true},
        {{"--data-dir", ""}, {}, "", true},
        {{"--data-directory=/x"}, {"--data-directory=/x"}, "", false},
    };
    for (const Case& c : cases) {
        // A writable copy that has to outlive argv, whose pointers lead into its strings.
        std::vector<std::string> storage = c.args;
        std::vector<char*> argv;
        for (std::string& a : storage)
            argv.push_back(a.data());
        int argc = static_cast<int>(argv.size());
        bool missing = false;
        // Lowers argc and moves the remaining arguments to the front of argv, in their old order.
        const std::string dir = TakeDataDirArgument(argc, argv.data(), missing);
        const std::string label = testing::PrintToString(c.args);
        EXPECT_EQ(dir, c.dir) << label;
        EXPECT_EQ(missing, c.missing) << label;
        ASSERT_EQ(argc, static_cast<int>(c.rest.size())) << label;
        for (int i = 0; i < argc; ++i)
            EXPECT_EQ(argv[static_cast<std::size_t>(i)], c.rest[static_cast<std::size_t>(i)])
                << label;
    }
}

TEST(PlayerStoreTest, ThePlayersStoreOpensFromTheOptionElseTheEnvironment) {
    const fs::path dir =
        fs::temp_directory_path() / ("tarnwick-player-" + std::to_string(getpid()));
    const char* before = std::getenv(engine::KeyValueStore::DIRECTORY_VARIABLE);
    // Copied at once, because the setenv below may invalidate the pointer.
    const std::string saved = before ? before : "";
    setenv(engine::KeyValueStore::DIRECTORY_VARIABLE, (dir / "env").c_str(), 1);

    // Takes the current store out and keeps it for the end of the test.
    auto previous = engine::KeyValueStore::SetInstance(nullptr);
    EXPECT_EQ(InstallPlayerStore(""), (dir / "env" / "store.db").string());
    engine::KeyValueStore::Instance().SetInt("playerMoney", 25);
    EXPECT_EQ(InstallPlayerStore((dir / "option").string()),
              (dir / "option" / "store.db").string());
    // The option leads to a different file, so the value written to the first store must not be
    // found here.
    EXPECT_FALSE(engine::KeyValueStore::Instance().HasKey("playerMoney"));
    // The first file kept what was written to it.
    InstallPlayerStore("");
    EXPECT_EQ(engine::KeyValueStore::Instance().GetInt("playerMoney"), 25);

    // Puts the earlier store back before the directory is deleted.
    engine::KeyValueStore::SetInstance(std::move(previous));
    if (before)
        setenv(engine::KeyValueStore::DIRECTORY_VARIABLE, saved.c_str(), 1);
    else
        unsetenv(engine::KeyValueStore::DIRECTORY_VARIABLE);
    std::error_code ec;
    // With an error code, a failed clean-up does not throw and so cannot fail the test.
    fs::remove_all(dir, ec);
}

}  // namespace
