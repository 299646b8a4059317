#pragma once

#include <string>

namespace engine {

// Reads a whole file into `text`. False with `error` saying, in words a user acts on, why not:
// "No such file or directory", "is a directory, not a file", "Permission denied (the file may
// not be read)", or the system's reason. The path is not part of `error`; the caller names the
// file.
bool ReadTextFile(const std::string& path, std::string& text, std::string& error);

}  // namespace engine
