/*
 * Takes the data directory out of the command line and installs the player's store. The first
 * function gives the option's value, which the second turns into the process-wide store.
 */
#include "app/PlayerStore.h"

#include <string_view>

#include "engine/storage/KeyValueStore.h"

std::string TakeDataDirArgument(int& argc, char** argv, bool& missingValue) {
    constexpr std::string_view OPTION = "--data-dir";
    std::string dir;
    missingValue = false;
    int kept = 0;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == OPTION) {
            if (i + 1 >= argc) {
                missingValue = true;
                continue;
            }
            dir = argv[++i];
            missingValue = missingValue || dir.empty();
        } else if (arg.starts_with(OPTION) && arg.size() > OPTION.size() &&
                   arg[OPTION.size()] == '=') {
            dir = std::string(arg.substr(OPTION.size() + 1));
            missingValue = missingValue || dir.empty();
        } else {
            // Compacts in place: kept never passes i, so no unread argument is overwritten.
            // "course --data-dir /tmp/x --touch" leaves "course --touch" and argc 2.
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    return dir;
}

std::string InstallPlayerStore(const std::string& dataDirOption) {
    auto store = engine::KeyValueStore::OpenDefault(dataDirOption);
    // Read before the move below, which leaves store empty.
    const std::string path = store->Path();
    engine::KeyValueStore::SetInstance(std::move(store));
    return path;
}
