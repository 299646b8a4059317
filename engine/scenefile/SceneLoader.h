#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SceneManager.h"

namespace engine {

class Scene;
class Template;
class TypeRegistry;

// Reads scene files (docs/scene-format.md): settings, assets, templates and the object tree,
// every component configured through the type registry. A file with faults loads nothing: every
// fault is reported, one per line, as "file: /json/path: reason".
class SceneLoader {
public:
    explicit SceneLoader(const TypeRegistry& registry) : registry_(registry) {}

    // Fills a fresh `scene` from a file. Activation must be held back by the caller (the scene
    // manager does), so that nothing runs before every field is set and a failed scene can be
    // discarded whole.
    bool Load(Scene& scene, const std::string& path, std::string& error) const;
    // The same from text; `fileName` names it in messages and anchors relative template files.
    bool LoadText(Scene& scene, std::string_view text, const std::string& fileName,
                  std::string& error) const;
    // A template file on its own ({"assets": {...}, "templates": {...}, "object": {...}}).
    std::shared_ptr<Template> LoadTemplate(const std::string& path, std::string& error) const;

    // Reads a build list ({"scenes": ["Menu.json", {"name": "Test"}]}); scene paths are relative
    // to the list's folder; an entry with a name only is a scene built in code.
    static bool ReadBuildList(const std::string& path, std::vector<BuildEntry>& out,
                              std::string& error);
    // Installs the build list and a loader for scene files into a scene manager.
    static bool Install(SceneManager& scenes, const TypeRegistry& registry,
                        const std::string& buildListPath, std::string& error);

private:
    const TypeRegistry& registry_;
};

}  // namespace engine
