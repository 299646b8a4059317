/*
 * Turns the scene text of a command line into a build-list name or a file path. The short overload
 * reads the build list from disk and passes it to the long one, which tries an index, an exact
 * name, a name in another letter case and then a path, and stops at the first form that fits. What
 * fits none gets an error that lists the valid scenes.
 */
#include "app/SceneArgument.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "app/GameSetup.h"
#include "engine/core/Suggestion.h"
#include "engine/scenefile/SceneLoader.h"

namespace fs = std::filesystem;

namespace {

// Folds ASCII letters only ('C' is 67, plus 32 gives 'c'); other bytes must match exactly. The
// sizes are compared first because std::equal reads as many characters from b as a has.
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

std::string DescribeList(const std::vector<engine::BuildEntry>& list) {
    if (list.empty())
        return "the build list is empty";
    std::string text = "the build list has ";
    for (std::size_t i = 0; i < list.size(); ++i)
        text += (i ? ", " : "") + std::to_string(i) + " " + list[i].name;
    return text;
}

// A path that exists and is a scene file; false with `error` naming what is wrong with it.
bool CheckSceneFile(const std::string& path, std::string& error) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    // The type is tested before ec because a missing file can set ec as well, and would then get
    // the system's wording.
    if (status.type() == fs::file_type::not_found) {
        error = "scene file " + path + ": no such file";
        return false;
    }
    if (status.type() == fs::file_type::directory) {
        error = "scene file " + path + ": is a directory, not a scene file";
        return false;
    }
    if (ec) {
        error = "scene file " + path + ": " + ec.message();
        return false;
    }
    return true;
}

// Relative to the working directory when it lies below it, as a user would type it.
std::string ShownPath(const fs::path& file) {
    std::error_code ec;
    const fs::path relative = fs::proximate(file, ec);
    // A first component of ".." means the file lies outside the working directory: from /a,
    // /a/s/x.json shows as s/x.json, but /b/x.json keeps its full path.
    if (!ec && !relative.empty() && *relative.begin() != "..")
        return relative.string();
    return file.lexically_normal().string();
}

}  // namespace

bool ResolveSceneArgument(std::string_view arg, const std::vector<engine::BuildEntry>& buildList,
                          const std::string& scenesFolder, std::string& scene, std::string& error) {
    // Must precede the digit test, since all_of is true for an empty range.
    if (arg.empty()) {
        error = "empty scene name (" + DescribeList(buildList) + ")";
        return false;
    }
    if (std::all_of(arg.begin(), arg.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        // More than six digits count as out of range without being parsed, so std::stoul cannot
        // overflow and throw.
        const std::size_t index = arg.size() > 6 ? buildList.size() : std::stoul(std::string(arg));
        if (index >= buildList.size()) {
            error = "no scene with build index " + std::string(arg) + " (" +
                    DescribeList(buildList) + ")";
            return false;
        }
        scene = buildList[index].name;
        return true;
    }
    // Exact names go first, so that two entries differing only in case can both be reached.
    for (const engine::BuildEntry& entry : buildList) {
        if (entry.name == arg) {
            scene = entry.name;
            return true;
        }
    }
    for (const engine::BuildEntry& entry : buildList) {
        if (EqualIgnoringCase(entry.name, arg)) {
            scene = entry.name;
            return true;
        }
    }
    if (arg.ends_with(".json") || arg.find('/') != std::string_view::npos) {
        scene = std::string(arg);
        return CheckSceneFile(scene, error);
    }
    std::vector<std::string_view> names;
    for (const engine::BuildEntry& entry : buildList)
        names.push_back(entry.name);
    error = "unknown scene \"" + std::string(arg) + "\"" + engine::DidYouMean(arg, names) + "; " +
            DescribeList(buildList);
    std::error_code ec;
    // Only a hint for the message: the file is not chosen, and the call still fails.
    const fs::path file = fs::path(scenesFolder) / (std::string(arg) + ".json");
    if (!scenesFolder.empty() && fs::is_regular_file(file, ec))
        error += "; the scene file " + ShownPath(file) + " is not in it: give its path";
    return false;
}

bool ResolveSceneArgument(std::string_view arg, std::string& scene, std::string& error) {
    std::vector<engine::BuildEntry> list;
    const std::string folder = ScenesFolder();
    if (!engine::SceneLoader::ReadBuildList(folder + "/build.json", list, error))
        return false;
    return ResolveSceneArgument(arg, list, folder, scene, error);
}
