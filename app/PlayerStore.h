#pragma once

#include <string>

// The player's saved progress for `tarnwick play`: the key-value store file in the data
// directory, "--data-dir DIR" on the command line, else $TARNWICK_DATA_DIR, else
// $XDG_DATA_HOME/tarnwick, else ~/.local/share/tarnwick (KeyValueStore::DefaultDirectory).

// Takes "--data-dir DIR" or "--data-dir=DIR" out of `argv[0..argc)`, keeping the order of the
// rest, and returns DIR (the last one given); empty when absent. `missingValue` is set when
// "--data-dir" is the last argument or its value is empty.
std::string TakeDataDirArgument(int& argc, char** argv, bool& missingValue);

// Opens store.db in the data directory (`dataDirOption` when not empty) and makes it the
// process-wide store that game code reads and writes. Returns the file's path; empty when the
// file could not be opened and the store runs in memory (the log says why).
std::string InstallPlayerStore(const std::string& dataDirOption);
