/*
 * Turns a build index, scene name or file path into a builder or a scene file, and replaces the
 * active scene with what that produces. LoadScene only checks the request and remembers it;
 * ProcessPendingLoad carries it out later through LoadSceneNow. The new scene is filled beside the
 * old one and takes its place only on success. The persistent scene exists alongside and is not
 * replaced by a load.
 */
#include "engine/core/SceneManager.h"

#include <filesystem>
#include <system_error>

#include "engine/core/DebugLog.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Suggestion.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// "cannot load scene "course": not in the build list (did you mean "Course"?); the build list:
// Playground, Course". A scene file of that name next to the listed ones is pointed out: it
// loads by its path.
std::string NotInBuildList(const std::vector<BuildEntry>& list, const std::string& nameOrPath) {
    std::vector<std::string_view> names;
    std::string folder;
    for (const BuildEntry& entry : list) {
        names.push_back(entry.name);
        // The first entry with a path decides the folder: "scenes/Course.json" gives "scenes".
        if (folder.empty() && !entry.path.empty())
            folder = std::filesystem::path(entry.path).parent_path().string();
    }
    std::string message = "cannot load scene \"" + nameOrPath + "\": not in the build list" +
                          DidYouMean(nameOrPath, names) + "; the build list: " +
                          (names.empty() ? std::string("empty") : ListNames(names));
    // With an error code, the file queries below report missing files through it instead of
    // throwing.
    std::error_code ec;
    const std::filesystem::path file = std::filesystem::path(folder) / (nameOrPath + ".json");
    bool listed = false;
    // Compares the files themselves rather than the text, so two spellings of one path count as
    // the same.
    for (const BuildEntry& entry : list)
        listed = listed || std::filesystem::equivalent(entry.path, file, ec);
    // Without a folder the test would look in the working directory, so it is skipped; a name
    // containing a slash is not tried either.
    if (!folder.empty() && !listed && nameOrPath.find('/') == std::string::npos &&
        std::filesystem::is_regular_file(file, ec))
        message += "; the scene file " + file.string() + " is not in it: load it by its path";
    return message;
}

}  // namespace

// Both scenes exist from the start, so ActiveScene and PersistentScene have something to return
// before any load.
SceneManager::SceneManager(World& world)
    : world_(world),
      persistent_(std::make_unique<Scene>("KeptAcrossLoads", -1)),
      active_(std::make_unique<Scene>("Untitled", -1)) {}

SceneManager::~SceneManager() = default;

int SceneManager::BuildIndexOf(const std::string& name) const {
    // With duplicate names the lowest index wins.
    for (std::size_t i = 0; i < buildList_.size(); ++i) {
        if (buildList_[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

void SceneManager::RegisterBuilder(const std::string& name, Builder builder) {
    // Registering a name again replaces its builder, so a name occurs at most once in the list.
    for (auto& [n, b] : builders_) {
        if (n == name) {
            b = std::move(builder);
            return;
        }
    }
    builders_.emplace_back(name, std::move(builder));
}

void SceneManager::LoadedScenes(std::vector<Scene*>& out) const {
    out.push_back(persistent_.get());
    out.push_back(active_.get());
}

// Tries a registered builder first, then the path of a build list entry, then the text itself as a
// .json path. A listed name with neither a path nor a builder fails unless it ends in .json.
// `builder` points into builders_, so it is good only until the next registration.
bool SceneManager::Resolve(const std::string& nameOrPath, std::string& name, int& index,
                           std::string& path, const Builder*& builder) const {
    builder = nullptr;
    index = BuildIndexOf(nameOrPath);
    name = nameOrPath;
    path.clear();
    if (index >= 0)
        path = buildList_[static_cast<std::size_t>(index)].path;
    for (const auto& [n, b] : builders_) {
        if (n == nameOrPath)
            builder = &b;
    }
    if (builder)
        return true;
    if (index >= 0 && !path.empty())
        return true;
    // A file path not in the build list.
    if (nameOrPath.size() > 5 && nameOrPath.ends_with(".json")) {
        path = nameOrPath;
        // For "levels/Course.json" the slash is at 6, which leaves "Course.json"; dropping five
        // characters gives "Course". The index stays -1 when the text is not in the build list.
        std::size_t slash = path.find_last_of('/');
        name = path.substr(slash == std::string::npos ? 0 : slash + 1);
        name = name.substr(0, name.size() - 5);
        return true;
    }
    return false;
}

const std::string* SceneManager::BuildListName(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        DebugLog::Error("cannot load scene with build index " + std::to_string(buildIndex) +
                        ": the build list has " + std::to_string(buildList_.size()) + " scenes");
        return nullptr;
    }
    // Points into buildList_, so it is valid only until the list is replaced.
    return &buildList_[static_cast<std::size_t>(buildIndex)].name;
}

bool SceneManager::ResolveOrReport(const std::string& nameOrPath, std::string& name, int& index,
                                   std::string& path, const Builder*& builder) const {
    if (Resolve(nameOrPath, name, index, path, builder))
        return true;
    DebugLog::Error(NotInBuildList(buildList_, nameOrPath));
    return false;
}

bool SceneManager::LoadScene(int buildIndex) {
    const std::string* name = BuildListName(buildIndex);
    return name != nullptr && LoadScene(*name);
}

bool SceneManager::LoadScene(const std::string& nameOrPath) {
    std::string name, path;
    int index;
    const Builder* builder;
    if (!ResolveOrReport(nameOrPath, name, index, path, builder))
        return false;
    // The resolved values served only as a check; the text is resolved again when the load
    // happens. A second request before then replaces the first.
    pending_ = nameOrPath;
    return true;
}

void SceneManager::ProcessPendingLoad() {
    if (pending_.empty())
        return;
    std::string target = std::move(pending_);
    // A moved-from string has an unspecified value, so it is cleared explicitly. This comes before
    // the load, so that a request made while the new scene starts is kept for the next call.
    pending_.clear();
    LoadSceneNow(target);
}

bool SceneManager::LoadSceneNow(int buildIndex) {
    const std::string* name = BuildListName(buildIndex);
    return name != nullptr && LoadSceneNow(*name);
}

bool SceneManager::LoadSceneNow(const std::string& nameOrPath) {
    std::string name, path;
    int index;
    const Builder* builder;
    if (!ResolveOrReport(nameOrPath, name, index, path, builder))
        return false;
    // Build the new scene with activation held back, so that nothing of it runs (and nothing of
    // the old scene is lost) unless it loads whole.
    auto fresh = std::make_unique<Scene>(name, index);
    fresh->SetPath(path);
    std::string error;
    bool ok = false;
    // ActiveScene still returns the old scene while the builder or loader runs. They must create
    // objects through the Scene they are given: SceneObject::Create would put them in the scene
    // about to be destroyed.
    world_.DeferActivation(true);
    if (builder) {
        ok = (*builder)(*fresh, error);
    } else if (fileLoader_) {
        ok = fileLoader_(*fresh, path, error);
    } else {
        error = "no scene-file loader is installed";
    }
    if (!ok) {
        // Done while activation is still held back and `fresh` is still alive; the scene itself is
        // freed on return.
        world_.DiscardDeferred(*fresh);
        world_.DeferActivation(false);
        DebugLog::Error("cannot load scene \"" + nameOrPath + "\": " + error);
        return false;
    }
    // The world tears down the old scene while active_ still owns it; the assignment below then
    // frees it.
    world_.DestroySceneNow(*active_);
    active_ = std::move(fresh);
    ++loadCount_;
    // The swap, the load count and the fixed step all come before activation is released, so code
    // that runs on activation already sees the new scene's values.
    Time::SetFixedDeltaTime(active_->Settings().fixedDeltaTime);
    world_.DeferActivation(false);
    world_.NotifySceneLoaded(*active_);
    // Calling an empty std::function throws, hence the test.
    if (onSceneLoaded)
        onSceneLoaded(*active_);
    return true;
}

void SceneManager::MoveToPersistent(SceneObject& root) {
    Scene* from = root.GetScene();
    // An object in no scene, or already in the persistent one, is left as it is.
    if (!from || from == persistent_.get())
        return;
    from->MoveTree(root, *persistent_);
}

}  // namespace engine
