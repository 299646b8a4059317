#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

class SceneObject;
class World;

// One entry of the build list: a scene name and where it comes from. Index = build index.
struct BuildEntry {
    std::string name;
    std::string path;  // scene file; empty for scenes built in code
};

// The loaded scenes: the active one, the persistent one (objects kept across loads), and the build
// list. Loads asked for during a frame happen at its end; a load that fails leaves the running
// scene untouched.
class SceneManager {
public:
    // Fills a fresh scene; returns false with `error` set when the scene cannot be built.
    using Builder = std::function<bool(Scene& scene, std::string& error)>;
    // Loads a scene file into a fresh scene (installed by the scene-file module).
    using FileLoader =
        std::function<bool(Scene& scene, const std::string& path, std::string& error)>;

    explicit SceneManager(World& world);
    ~SceneManager();

    void SetBuildList(std::vector<BuildEntry> entries) { buildList_ = std::move(entries); }
    const std::vector<BuildEntry>& BuildList() const { return buildList_; }
    int BuildIndexOf(const std::string& name) const;
    // Scenes made in code, by name (tests, generated content). Takes precedence over files.
    void RegisterBuilder(const std::string& name, Builder builder);
    void SetFileLoader(FileLoader loader) { fileLoader_ = std::move(loader); }

    Scene& ActiveScene() { return *active_; }
    Scene& PersistentScene() { return *persistent_; }
    // Every loaded scene: the persistent one first, then the active one.
    void LoadedScenes(std::vector<Scene*>& out) const;

    // Asks for a load at the end of this frame. Returns false (and logs) for an unknown scene.
    bool LoadScene(int buildIndex);
    bool LoadScene(const std::string& nameOrPath);
    // Loads now (between frames: start-up, tests). Returns false and logs on failure.
    bool LoadSceneNow(const std::string& nameOrPath);
    bool LoadSceneNow(int buildIndex);
    bool HasPendingLoad() const { return !pending_.empty(); }
    void ProcessPendingLoad();

    void MoveToPersistent(SceneObject& root);
    // Scene loads completed so far: services that index a scene's objects compare it to notice
    // a new scene without a listener of their own.
    std::uint64_t LoadCount() const { return loadCount_; }

    // Fired after a scene has loaded and its objects are active.
    std::function<void(Scene&)> onSceneLoaded;

private:
    World& world_;
    std::vector<BuildEntry> buildList_;
    std::vector<std::pair<std::string, Builder>> builders_;
    FileLoader fileLoader_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    std::string pending_;
    std::uint64_t loadCount_ = 0;

    bool Resolve(const std::string& nameOrPath, std::string& name, int& index, std::string& path,
                 const Builder*& builder) const;
    // The same, logging "not in the build list" when it fails (both load paths report alike).
    bool ResolveOrReport(const std::string& nameOrPath, std::string& name, int& index,
                         std::string& path, const Builder*& builder) const;
    // The scene name at a build index; null, with the error logged, when there is none.
    const std::string* BuildListName(int buildIndex) const;
};

}  // namespace engine
