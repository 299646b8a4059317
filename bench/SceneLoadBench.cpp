// Time to load a scene file of 1 000 objects (100 roots of 9 children each, every object with a
// component of a dozen fields, a third of them references), through the scene manager as the
// game loads scenes: read, parse, build, set references, activate, and drop the previous scene.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/World.h"
#include "engine/scenefile/CoreTypes.h"
#include "engine/scenefile/SceneLoader.h"
#include "engine/scenefile/TypeRegistry.h"

namespace {

using namespace engine;

// Generates a scene as JSON text, writes it to a temporary file and times repeated loads of that
// file into one World. Register ties the names used in the JSON to the members of Crate and the
// values of Kind, so it and CrateJson have to change together. MakeScene lays out the object tree
// and calls CrateJson once per object for its component. Registration and the loader's
// installation come before the first load, and the file is written before timing starts and
// removed after it.
enum class Kind { Small, Large };

class Crate : public Component {
public:
    int id = 0;
    float mass = 1.0f;
    bool breakable = false;
    Kind kind = Kind::Small;
    Vector3 offset;
    Color tint = Color::white;
    LayerMask mask;
    std::string label;
    Ref<SceneObject> parentObject;
    Ref<Crate> neighbour;
    std::vector<Ref<SceneObject>> links;
};

void Register(TypeRegistry& reg) {
    RegisterCoreTypes(reg);
    reg.AddEnum<Kind>("Kind", {{"Small", Kind::Small}, {"Large", Kind::Large}});
    reg.Add<Crate>("Crate")
        .Field("id", &Crate::id)
        .Field("mass", &Crate::mass)
        .Field("breakable", &Crate::breakable)
        .Field("kind", &Crate::kind)
        .Field("offset", &Crate::offset)
        .Field("tint", &Crate::tint)
        .Field("mask", &Crate::mask)
        .Field("label", &Crate::label)
        .Field("parentObject", &Crate::parentObject)
        .Field("neighbour", &Crate::neighbour)
        .Field("links", &Crate::links);
}

// The strings are pasted in unescaped, so they must hold no quotes or backslashes. The neighbour
// path gets ":Crate" appended because that field refers to a component, while the other references
// name objects. The line break inside the raw string falls between two JSON fields, where
// whitespace is allowed.
std::string CrateJson(int id, const std::string& self, const std::string& parent,
                      const std::string& neighbour) {
    return R"({"type": "Crate", "fields": {"id": )" + std::to_string(id) +
           R"(, "mass": 2.5, "breakable": true, "kind": "Large", "offset": [0, 0.5, 0],
              "tint": [1, 0.5, 0.25, 1], "mask": ["Default", "Player"], "label": "crate )" +
           std::to_string(id) + R"(", "parentObject": ")" + parent + R"(", "neighbour": ")" +
           neighbour + R"(:Crate", "links": [")" + self + R"(", ")" + parent + R"("]}})";
}

// Produces roots * (children + 1) objects, with ids in file order: with 9 children, root 2 gets id
// 20 and its boxes get 21 to 29.
std::string MakeScene(int roots, int children) {
    std::string text = R"({"settings": {"tags": ["Crate"]}, "objects": [)";
    int id = 0;
    for (int r = 0; r < roots; ++r) {
        const std::string root = "@Stack" + std::to_string(r);
        // The modulo closes the ring: with 100 roots, Stack99 points back to Stack0. Every other
        // root names one that comes later in the text, so the scene contains forward references.
        const std::string next = "@Stack" + std::to_string((r + 1) % roots);
        // The separator goes before each root except the first, since JSON allows no trailing
        // comma. A root passes itself as its own parent.
        text += (r ? ",\n" : "\n") + std::string(R"({"name": "Stack)") + std::to_string(r) +
                R"(", "tag": "Crate", "transform": {"position": [)" + std::to_string(r) +
                R"(, 0, 0], "rotation": [0, 45, 0]}, "components": [)" +
                CrateJson(id++, root, root, next) + R"(], "children": [)";
        for (int c = 0; c < children; ++c) {
            const std::string self = root + "/Box" + std::to_string(c);
            // Appended piece by piece: a chain of temporaries trips a false -Wrestrict in GCC 12.
            if (c)
                text += ',';
            text.append(R"({"name": "Box)").append(std::to_string(c));
            text.append(R"(", "layer": 0, "transform": {"position": [0, )")
                .append(std::to_string(c));
            text.append(R"(, 0]}, "components": [)")
                .append(CrateJson(id++, self, root, root))
                .append("]}");
        }
        text += "]}";
    }
    return text + "]}";
}

void BM_LoadSceneOf1000Objects(benchmark::State& state) {
    World world;
    TypeRegistry registry;
    Register(registry);
    std::string error;
    if (!SceneLoader::Install(world.Scenes(), registry, "", error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Named by the process: several checkouts may run the benchmark at once.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("tarnwick_scene_load_bench_" + std::to_string(getpid()) + ".json"))
                                 .string();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the first load reads it.
    std::ofstream(path) << MakeScene(100, 9);
    for (auto _ : state) {
        if (!world.Scenes().LoadSceneNow(path)) {
            // Leaving by break rather than return still reaches the removal of the file below.
            state.SkipWithError("the generated scene did not load");
            break;
        }
        benchmark::DoNotOptimize(world.Scenes().ActiveScene().Objects().size());
    }
    state.counters["objects"] = static_cast<double>(world.Scenes().ActiveScene().Objects().size());
    std::remove(path.c_str());
}
BENCHMARK(BM_LoadSceneOf1000Objects)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
