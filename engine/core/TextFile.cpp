/*
 * Reads a file in binary mode, in blocks of 64 KiB, and words the failures for the user. When the
 * path is a directory or cannot be opened, `text` keeps its old content; a failure during reading
 * leaves the part read so far in it.
 */
#include "engine/core/TextFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace engine {

namespace {

std::string Reason(int code) {
    switch (code) {
        case ENOENT:
        case ENOTDIR:
            return "No such file or directory";
        case EISDIR:
            return "is a directory, not a file";
        case EACCES:
        case EPERM:
            return "Permission denied (the file may not be read)";
        default:
            return std::strerror(code);
    }
}

}  // namespace

bool ReadTextFile(const std::string& path, std::string& text, std::string& error) {
    std::error_code ec;
    // Checked first because on POSIX systems fopen can open a directory, and only the read then
    // fails.
    if (std::filesystem::is_directory(path, ec)) {
        error = Reason(EISDIR);
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = Reason(errno);
        return false;
    }
    text.clear();
    char buffer[1 << 16];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, n);
    const bool failed = std::ferror(file) != 0;
    // Saved before fclose, which may overwrite errno.
    const int code = errno;
    std::fclose(file);
    if (failed) {
        error = "cannot read it: " + Reason(code);
        return false;
    }
    return true;
}

}  // namespace engine
