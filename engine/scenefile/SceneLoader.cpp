/*
 * Reads scene files, template files and build lists, and builds the objects they describe. Text is
 * checked for depth and duplicate keys, then becomes a JSON document; FileRead declares its assets
 * and templates, and Build makes objects and sets their fields, leaving references until all
 * objects exist. Faults are gathered along the way and joined at the end, so one load can report
 * many. Templates keep a copy of their description and build through the same code later, which is
 * why tables must be kept alive after a load. A per-thread budget limits what one load, with its
 * nested copies, may build.
 */
#include "engine/scenefile/SceneLoader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_set>

#include "engine/core/DebugLog.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneSettings.h"
#include "engine/core/Suggestion.h"
#include "engine/core/TextFile.h"
#include "engine/core/World.h"
#include "engine/scenefile/JsonText.h"
#include "engine/scenefile/ObjectPath.h"
#include "engine/scenefile/SceneAssets.h"
#include "engine/scenefile/Template.h"
#include "engine/scenefile/TypeRegistry.h"
#include "engine/scenefile/UnknownNames.h"
#include "engine/scenefile/internal/JsonFields.h"
#include "engine/scenefile/internal/JsonPreview.h"

namespace engine {

namespace {

using json_fields::Json;

// Assets a file declares, by name. Templates live in a table of their own, which only the scene
// holds: a template keeps the assets it uses alive, but not the other templates.
struct AssetTable {
    // Kept in the order of declaration. FileRead::NameFree refuses a name that is taken, so one
    // file's tables hold no name twice.
    std::vector<std::pair<std::string, AssetValue>> entries;

    // The result points into the vector, so it must be used before another entry is added.
    const AssetValue* Find(std::string_view name) const {
        for (const auto& [n, a] : entries) {
            if (n == name)
                return &a;
        }
        return nullptr;
    }
};

// What a name means inside one file: its own tables first, then the global assets of the registry.
// The tables are shared rather than copied, so entries added after the Lookup was made are found
// too.
struct Lookup {
    const TypeRegistry* registry = nullptr;
    std::shared_ptr<const AssetTable> assets;
    // Weak, because a template holds its TemplateSource, which holds this Lookup. A strong pointer
    // would close a circle from the table through its template back to the table, and none of them
    // would ever be freed. The price is that somebody else must keep the table alive for as long
    // as copies are built.
    std::weak_ptr<const AssetTable> templates;

    const AssetValue* Find(std::string_view name, std::type_index kind) const {
        const AssetValue* found = nullptr;
        // Templates are searched only when that kind is asked for; other kinds, "any kind" (void)
        // included, look in the asset table.
        if (kind == typeid(Template)) {
            if (auto table = templates.lock())
                found = table->Find(name);
        } else if (assets) {
            found = assets->Find(name);
        }
        // A name the file declares hides the global one even when its kind is wrong: asking for
        // another kind then gives null and does not fall through to the registry.
        if (found)
            return found->cppType == kind || kind == typeid(void) ? found : nullptr;
        return registry->FindGlobalAsset(name, kind);
    }
};

// Paths are for messages: a key of a megabyte is cut to a readable length.
std::string Join(const std::string& path, std::string_view key) {
    return path + "/" + json_fields::PointerToken(json_text::Cut(key));
}
std::string Join(const std::string& path, std::size_t index) {
    return path + "/" + std::to_string(index);
}

std::string Directory(const std::string& file) {
    // The slash stays, so a relative name can be appended directly: "scenes/a.json" gives
    // "scenes/", and "a.json" gives an empty string.
    std::size_t slash = file.find_last_of('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

// True when two paths name one file (a template file found again through "../").
bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ea, eb;
    // The weak form also accepts paths whose last parts do not exist. When either path cannot be
    // resolved, the two are compared as plain text.
    const auto ca = std::filesystem::weakly_canonical(a, ea);
    const auto cb = std::filesystem::weakly_canonical(b, eb);
    return ea || eb ? a == b : ca == cb;
}

// Limits of what one load builds. Past them the file is refused with a fault rather than
// building for minutes or overflowing the stack: a 1 KB file of templates that double at each
// level would otherwise make 2^18 objects.
// Objects built by one load (the scene, and the checking copy of every template it declares).
constexpr long MAX_OBJECTS = 250000;
// Objects inside objects, counting "children" and the objects of templates used inside others.
constexpr int MAX_NESTING = 64;
// Faults listed in one message; the rest are counted.
constexpr std::size_t MAX_FAULTS_SHOWN = 100;

// The budget of the load in progress on this thread. Loads nest (a template copy made while a
// scene is read builds through the same code), so only the outermost one starts a budget.
struct BuildBudget {
    // Number of BudgetScopes now open on this thread; the budget starts afresh when it rises from
    // 0.
    int operations = 0;
    // Current depth of BuildObject calls, raised and lowered around each one.
    int nesting = 0;
    // Objects begun since the budget started. Unlike the nesting it never goes down, even when a
    // checking copy is thrown away.
    long objects = 0;
    // These two flags make each limit give one fault per budget, instead of one for every further
    // object that is refused.
    bool objectsExceeded = false;
    bool nestingExceeded = false;
};
thread_local BuildBudget budget;

class BudgetScope {
public:
    BudgetScope() {
        // The fresh budget starts with operations at 1, which counts this scope itself. LoadText
        // goes from 0 to 1 and resets; a BuildCopy inside it goes from 1 to 2 and keeps adding to
        // the same counts. A copy made after loading finds 0 again and gets a budget of its own.
        if (budget.operations++ == 0)
            budget = BuildBudget{1, 0, 0, false, false};
    }
    ~BudgetScope() { --budget.operations; }
    // A copy would lower the count twice for a single rise.
    BudgetScope(const BudgetScope&) = delete;
    BudgetScope& operator=(const BudgetScope&) = delete;
};

// Every fault once, in the order found (at most MAX_FAULTS_SHOWN of them).
std::string JoinFaults(const std::vector<std::string>& faults) {
    std::string all;
    // Views into `faults`, which therefore must not change while this runs.
    std::unordered_set<std::string_view> seen;
    std::size_t shown = 0, more = 0;
    for (const std::string& fault : faults) {
        // A repeated fault is dropped before the limit is applied, so it is neither shown nor
        // counted.
        if (!seen.insert(fault).second)
            continue;
        // With 103 different faults, 100 are listed and the last line reads "... and 3 more
        // faults".
        if (shown == MAX_FAULTS_SHOWN) {
            ++more;
            continue;
        }
        ++shown;
        all += (all.empty() ? "" : "\n") + fault;
    }
    if (more > 0)
        all += "\n... and " + std::to_string(more) + " more faults";
    return all;
}

bool ReadFile(const std::string& path, std::string& text, std::string& error) {
    if (ReadTextFile(path, text, error))
        return true;
    error = "cannot read the file: " + error;
    return false;
}

// Builds the document from the parser's events and finds the first key written twice in one
// JSON object on the way: the parser would keep one of the values silently, and a typo must
// never pass unseen. (A SAX handler rather than a parse callback: nlohmann's callback parser
// scans the whole enclosing array after every object, which made 80 000 objects quadratic.)
class DuplicateKeys {
public:
    using Dom = nlohmann::detail::json_sax_dom_parser<Json>;
    // The values go straight into `out`, which must outlive the handler.
    explicit DuplicateKeys(Json& out) : dom_(out) {}

    std::string path;  // JSON pointer of the second occurrence; empty when there is none
    const std::string& Key() const { return key_; }

    // In this and the handlers below, NextElement runs first so that the index already names the
    // arriving value; the event then goes on to the DOM builder unchanged.
    bool null() { return NextElement(), dom_.null(); }
    bool boolean(bool v) { return NextElement(), dom_.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return NextElement(), dom_.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) {
        return NextElement(), dom_.number_unsigned(v);
    }
    bool number_float(Json::number_float_t v, const Json::string_t& s) {
        return NextElement(), dom_.number_float(v, s);
    }
    bool string(Json::string_t& v) { return NextElement(), dom_.string(v); }
    bool binary(Json::binary_t& v) { return NextElement(), dom_.binary(v); }
    bool start_object(std::size_t n) {
        // Must come before the push: the new object is an element of the enclosing array, and
        // afterwards frames_.back() would be the object itself.
        NextElement();
        frames_.push_back({true, {}, {}, -1});
        return dom_.start_object(n);
    }
    bool key(Json::string_t& key) {
        Frame& frame = frames_.back();
        // The key is inserted in any case, while the path is written for the first duplicate alone
        // and later ones leave it untouched.
        if (!frame.keys.insert(key).second && path.empty()) {
            // Appended piece by piece: "/" + a temporary trips a false -Wrestrict in GCC 12.
            for (std::size_t i = 0; i + 1 < frames_.size(); ++i) {
                path += '/';
                path += Step(frames_[i]);
            }
            path += '/';
            path += json_fields::PointerToken(json_text::Cut(key));
            key_ = key;
        }
        // Needed by Step when a duplicate turns up deeper inside this key's value.
        frame.last = key;
        return dom_.key(key);
    }
    bool end_object() {
        frames_.pop_back();
        return dom_.end_object();
    }
    bool start_array(std::size_t n) {
        // As for objects, the enclosing array is counted before the new frame hides it.
        NextElement();
        frames_.push_back({false, {}, {}, -1});
        return dom_.start_array(n);
    }
    bool end_array() {
        frames_.pop_back();
        return dom_.end_array();
    }
    // The DOM builder throws by default on an error, so this normally does not return, and Parse
    // catches the exception.
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& ex) {
        return dom_.parse_error(position, token, ex);
    }

private:
    struct Frame {
        bool object;
        std::unordered_set<std::string> keys;  // objects: the keys so far
        std::string last;                      // objects: the current key
        long index;                            // arrays: the current element
    };
    Dom dom_;
    // The open objects and arrays, outermost first. The parser pairs each start event with its end
    // event, so key() finds its object at the back.
    std::vector<Frame> frames_;
    // The duplicate key in full; Parse cuts it when it writes the message.
    std::string key_;

    void NextElement() {
        // A new array frame starts at -1, so its first element becomes 0. Values in an object are
        // named by their key and leave the index alone.
        if (!frames_.empty() && !frames_.back().object)
            ++frames_.back().index;
    }
    static std::string Step(const Frame& frame) {
        return frame.object ? json_fields::PointerToken(json_text::Cut(frame.last))
                            : std::to_string(frame.index);
    }
};

// False with `error` (the reason) and `at` (the JSON path of the fault, "/" for a syntax error).
bool Parse(std::string_view text, Json& out, std::string& error, std::string& at) {
    // Stays "/" for syntax errors, whose message tells the position by itself.
    at = "/";
    {
        // Nesting first: the parser, the copies of values and the builders all recurse.
        std::vector<json_text::Step> steps;
        std::size_t offset = 0;
        if (!json_text::CheckDepth(text, json_text::MAX_DEPTH, steps, offset)) {
            std::size_t line = 1, column = 1;
            json_text::LineAndColumn(text, offset, line, column);
            // The pointer leads to the first value that is too deep; the line and column give the
            // same place in the text.
            at = json_text::Pointer(steps);
            error = "values nest deeper than " + std::to_string(json_text::MAX_DEPTH) +
                    " levels (line " + std::to_string(line) + ", column " + std::to_string(column) +
                    ")";
            return false;
        }
    }
    DuplicateKeys duplicates(out);
    try {
        // The result is not tested because the handler reports failure by throwing.
        Json::sax_parse(text, &duplicates);
    } catch (const Json::exception& e) {
        // Parse errors, and numbers too large for a double ("1e999"), which come without a
        // position: their token is looked up in the text.
        std::string what = e.what();
        // The library's messages open with a tag such as "[json.exception.parse_error.101] "; the
        // text after "] " is what a reader needs. A message without that tag is kept whole.
        std::size_t start = what.find("] ");
        what = json_text::CutQuoted(start == std::string::npos ? what : what.substr(start + 2));
        // Parse errors already carry a line and column, so only other exceptions are looked up.
        if (dynamic_cast<const Json::parse_error*>(&e) == nullptr) {
            // Taken from the original message and not from `what`, whose token may have been cut
            // and would then not be found in the text.
            const std::string token = json_text::QuotedToken(e.what());
            const std::size_t byte = json_text::FindToken(text, token);
            // When the token is not found, the library's own wording stays.
            if (byte != std::string_view::npos) {
                std::size_t line = 1, column = 1;
                json_text::LineAndColumn(text, byte, line, column);
                what = "number " + json_text::Cut(token) + " at line " + std::to_string(line) +
                       ", column " + std::to_string(column) + " is beyond the range of a double";
            }
        }
        error = "malformed JSON: " + what;
        return false;
    }
    // Seen only after the whole text has parsed, so a syntax error is reported ahead of a
    // duplicate key. `out` is filled by then, but the document is still refused.
    if (!duplicates.path.empty()) {
        at = duplicates.path;
        error =
            "malformed JSON: the key \"" + json_text::Cut(duplicates.Key()) + "\" is written twice";
        return false;
    }
    return true;
}

// One pass of building objects from descriptions: the faults found, and the fields holding
// references, which are set once every object exists.
class Build {
public:
    // The registry and settings are kept by reference and must outlive the Build.
    Build(const TypeRegistry& registry, std::string file, const SceneSettings& settings,
          Lookup lookup)
        : registry_(registry),
          file_(std::move(file)),
          settings_(settings),
          lookup_(std::move(lookup)) {}

    // Also gets ready-made lines from templates that failed, which already name their own file and
    // path.
    std::vector<std::string> faults;

    // Gives "file: path: reason", with "/" standing for an empty path, the top of the document.
    void Fault(const std::string& path, const std::string& reason) {
        faults.push_back(file_ + ": " + (path.empty() ? "/" : path) + ": " + reason);
    }
    std::string Faults() const { return JoinFaults(faults); }

    // The context points to the registry, the settings and the caller's roots, so it must not
    // outlive them.
    json_fields::ReadContext Context(std::span<SceneObject* const> roots, bool references) const {
        json_fields::ReadContext context;
        context.registry = &registry_;
        context.settings = &settings_;
        context.roots = roots;
        context.resolveReferences = references;
        // Copied into the function below, which then does not depend on this Build and holds the
        // asset table itself.
        Lookup lookup = lookup_;
        context.findAsset = [lookup](std::string_view name, std::type_index kind) {
            return lookup.Find(name, kind);
        };
        return context;
    }

    // Builds one object and what is inside it, within the limits of the load.
    SceneObject* BuildObject(Scene& scene, const Json& desc, const std::string& path,
                             Transform* parent);
    // To be called once all objects exist and while the JSON they were built from is still in
    // place.
    void ResolvePending(std::span<SceneObject* const> roots);

private:
    // A field whose value holds references, put aside until its targets can be found.
    struct Pending {
        // A Ref and not a plain pointer, because the component may be gone by the time the field
        // is set; Get then gives null.
        Ref<Object> target;
        const FieldInfo* field;
        // Points into the caller's document, which must not be changed or freed before
        // ResolvePending.
        const Json* value;
        std::string path;
    };

    const TypeRegistry& registry_;
    std::string file_;
    const SceneSettings& settings_;
    Lookup lookup_;
    std::vector<Pending> pending_;

    // Does the work of BuildObject after the limits are checked. Children go back through
    // BuildObject, so each of them is counted.
    SceneObject* BuildObjectWithin(Scene& scene, const Json& desc, const std::string& path,
                                   Transform* parent);
    // With configureExisting, an entry first looks for a component the object already has, and
    // adds one only when there is none.
    void Components(SceneObject& object, const Json& list, const std::string& path,
                    bool configureExisting);
    // Reads, checks and stores one value. Each step that fails adds a fault and leaves the field
    // as it was.
    void SetField(Object& target, const FieldInfo& field, const Json& value,
                  const std::string& path, std::span<SceneObject* const> roots, bool references);
    void Pose(Transform& transform, const Json& desc, const std::string& path);
};

void Build::SetField(Object& target, const FieldInfo& field, const Json& value,
                     const std::string& path, std::span<SceneObject* const> roots,
                     bool references) {
    if (!field.writable) {
        Fault(path, field.owner->name + "." + field.name +
                        " is run-time state: a scene file cannot set it");
        return;
    }
    // The field may belong to a base of the component's type, and its get and set expect a pointer
    // to that owner. The cast supplies it, and gives null when the target is not of that type.
    void* self = field.owner->cast ? field.owner->cast(target) : nullptr;
    if (!self) {
        Fault(path, "the target is not a " + field.owner->name);
        return;
    }
    FieldValue current = field.get(self);
    FieldValue read;
    json_fields::Fault fault;
    if (!json_fields::Read(value, field.type, &current, Context(roots, references), read, fault)) {
        // The fault's path starts at the value, so it is appended to the path of the field.
        Fault(path + fault.path, fault.reason);
        return;
    }
    std::string reason;
    // Checked before the set, so a value the registry refuses never reaches the object.
    if (!registry_.CheckValue(field, read, reason)) {
        Fault(path, registry_.FieldLabel(target, field) + " = " + value.dump() + " " + reason);
        return;
    }
    if (!field.set(self, read))
        Fault(path, "the value " + json_fields::Describe(value) + " does not fit " +
                        field.owner->name + "." + field.name);
}

void Build::Pose(Transform& transform, const Json& desc, const std::string& path) {
    if (!desc.is_object()) {
        Fault(path, "wrong value type: expected {\"position\", \"rotation\", \"scale\"}, got " +
                        json_fields::Describe(desc));
        return;
    }
    // A pose holds plain vectors and a rotation, so it needs no roots and resolves no references.
    auto context = Context({}, false);
    // Each key stands alone: a faulty scale is reported while a good position in the same pose is
    // still applied, and a key that is absent keeps its present value.
    for (const auto& [key, value] : desc.items()) {
        const std::string at = Join(path, key);
        json_fields::Fault fault;
        FieldValue v;
        if (key == "position" || key == "scale") {
            if (!json_fields::Read(value, FieldTraits<Vector3>::Type(), nullptr, context, v,
                                   fault)) {
                Fault(at + fault.path, fault.reason);
                continue;
            }
            // The range the registry gives Transform's own fields (the world's extent).
            std::string reason;
            const TypeInfo* type = registry_.Find<Transform>();
            const FieldInfo* field =
                type ? type->OwnField(key == "position" ? "localPosition" : "localScale") : nullptr;
            // When the registry has no Transform type or no such field, there is no range to check
            // and the value is taken as read.
            if (field && !registry_.CheckValue(*field, v, reason)) {
                Fault(at, json_fields::Describe(value) + " " + reason);
                continue;
            }
            if (key == "position")
                transform.SetLocalPosition(*v.As<Vector3>());
            else
                transform.SetLocalScale(*v.As<Vector3>());
        } else if (key == "rotation") {
            if (!json_fields::Read(value, FieldTraits<Quaternion>::Type(), nullptr, context, v,
                                   fault)) {
                Fault(at + fault.path, fault.reason);
                continue;
            }
            transform.SetLocalRotation(*v.As<Quaternion>());
        } else {
            Fault(at, "unknown transform key \"" + json_text::Cut(key) +
                          "\" (position, rotation, scale)");
        }
    }
}

SceneObject* Build::BuildObject(Scene& scene, const Json& desc, const std::string& path,
                                Transform* parent) {
    // Both limits are tested before anything is created, so a refused object leaves nothing in the
    // scene. The caller gets null and goes on with its siblings.
    if (budget.nesting >= MAX_NESTING) {
        if (!budget.nestingExceeded)
            Fault(path, "objects nest deeper than " + std::to_string(MAX_NESTING) +
                            " levels (children and templates inside templates)");
        budget.nestingExceeded = true;
        return nullptr;
    }
    // With 250000 objects already begun, the next one is refused.
    if (budget.objects >= MAX_OBJECTS) {
        if (!budget.objectsExceeded)
            Fault(path, "more than " + std::to_string(MAX_OBJECTS) +
                            " objects (counting the copies its templates make)");
        budget.objectsExceeded = true;
        return nullptr;
    }
    // An object with a "template" key is counted here, and the root of a description template's
    // copy is counted again when BuildCopy calls BuildObject. Such an object therefore uses two of
    // the objects allowed, and two levels of nesting while the copy is built.
    ++budget.objects;
    ++budget.nesting;
    SceneObject* built = BuildObjectWithin(scene, desc, path, parent);
    // Lowered again so that siblings start at the same depth; 100 children side by side take one
    // level.
    --budget.nesting;
    return built;
}

SceneObject* Build::BuildObjectWithin(Scene& scene, const Json& desc, const std::string& path,
                                      Transform* parent) {
    if (!desc.is_object()) {
        Fault(path, "wrong value type: expected an object description, got " +
                        json_fields::Describe(desc));
        return nullptr;
    }
    static const char* const KEYS[] = {"name",     "tag",       "layer",      "active",
                                       "template", "transform", "components", "children"};
    // Unknown keys are reported but do not stop the build, so the faults in the known keys come
    // out in the same load.
    for (const auto& [key, value] : desc.items()) {
        (void)value;
        if (std::find(std::begin(KEYS), std::end(KEYS), key) == std::end(KEYS))
            Fault(Join(path, key), "unknown object key \"" + json_text::Cut(key) + "\"" +
                                       DidYouMean(key, {std::begin(KEYS), std::end(KEYS)}));
    }

    SceneObject* object = nullptr;
    const bool fromTemplate = desc.contains("template");
    // The object comes into being first, as a template copy or an empty one. The keys read further
    // down are then applied on top, so they override what the template set.
    if (fromTemplate) {
        // The description is const, and operator[] on a const Json needs a key that exists. The
        // reads of it here therefore follow a contains().
        const Json& name = desc["template"];
        if (!name.is_string()) {
            Fault(Join(path, "template"),
                  "wrong value type: expected a template name, got " + json_fields::Describe(name));
            return nullptr;
        }
        // Finds templates of this file first, then global ones made in code.
        const AssetValue* asset = lookup_.Find(name.get<std::string>(), typeid(Template));
        if (!asset || !asset->asset) {
            Fault(Join(path, "template"), "unknown template " + json_text::Preview(name, 60));
            return nullptr;
        }
        std::string error;
        // The cast from void is sound because the lookup asked for the kind Template. The copy
        // comes back complete, with its own references already set.
        object = static_cast<const Template*>(asset->asset.get())->BuildInto(scene, error);
        if (!object) {
            // The template's own faults come along one per line (the same fault found again
            // through another use is dropped when the faults are gathered).
            Fault(Join(path, "template"),
                  "template " + json_text::Preview(name, 60) + " cannot be built");
            // The lines are added as they stand, since each already begins with the file and path
            // of its own fault.
            std::istringstream lines(error);
            for (std::string line; std::getline(lines, line);)
                faults.push_back(line);
            return nullptr;
        }
        if (parent)
            object->GetTransform().SetParent(parent, false);
    } else {
        // "Object" remains the name when the description gives none; a template copy keeps the
        // name its template gave it.
        object = &scene.CreateObject("Object");
        if (parent)
            object->GetTransform().SetParent(parent, false);
    }

    if (desc.contains("name")) {
        const Json& name = desc["name"];
        // ObjectPath splits paths at '/' and refuses empty steps, so an object with such a name
        // could not be referred to.
        if (name.is_string() && !name.get_ref<const std::string&>().empty() &&
            name.get_ref<const std::string&>().find('/') == std::string::npos)
            object->SetName(name.get<std::string>());
        else
            Fault(Join(path, "name"), "wrong value type: expected a name without '/', got " +
                                          json_fields::Describe(name));
    }
    if (desc.contains("tag")) {
        const Json& tag = desc["tag"];
        if (!tag.is_string())
            Fault(Join(path, "tag"),
                  "wrong value type: expected a tag name, got " + json_fields::Describe(tag));
        else if (!settings_.HasTag(tag.get<std::string>()))
            Fault(Join(path, "tag"),
                  "unknown tag " + json_text::Preview(tag, 60) + " (declare it in settings.tags)");
        else
            object->SetTag(tag.get<std::string>());
    }
    if (desc.contains("layer")) {
        const Json& layer = desc["layer"];
        // Stays -1 for a value that is neither a string nor a whole number, such as 8.5, so it
        // ends in the same fault as an unknown name.
        int index = -1;
        if (layer.is_string())
            index = settings_.LayerIndex(layer.get<std::string>());
        else if (layer.is_number_integer())
            index = layer.get<long long>() <= 31 ? static_cast<int>(layer.get<long long>()) : -1;
        if (index < 0 || index > 31)
            Fault(Join(path, "layer"), "unknown layer " + json_text::Preview(layer, 60) +
                                           " (a layer name or a number 0..31)");
        else
            object->SetLayer(index);
    }
    if (desc.contains("active")) {
        const Json& active = desc["active"];
        if (active.is_boolean())
            object->SetActive(active.get<bool>());
        else
            Fault(Join(path, "active"),
                  "wrong value type: expected true or false, got " + json_fields::Describe(active));
    }
    // Runs before the components, so a Transform entry in "components" that sets the same field
    // has the last word.
    if (desc.contains("transform"))
        Pose(object->GetTransform(), desc["transform"], Join(path, "transform"));
    if (desc.contains("components"))
        Components(*object, desc["components"], Join(path, "components"), fromTemplate);
    if (desc.contains("children")) {
        // Children are added to those a template copy already has; the list cannot change or
        // remove the template's own.
        const Json& children = desc["children"];
        if (!children.is_array()) {
            Fault(Join(path, "children"), "wrong value type: expected a list of objects, got " +
                                              json_fields::Describe(children));
        } else {
            // The results are not needed: each child attaches itself to the parent it is given,
            // and one that fails has its reason in the faults.
            for (std::size_t i = 0; i < children.size(); ++i)
                BuildObject(scene, children[i], Join(Join(path, "children"), i),
                            &object->GetTransform());
        }
    }
    return object;
}

void Build::Components(SceneObject& object, const Json& list, const std::string& path,
                       bool configureExisting) {
    if (!list.is_array()) {
        Fault(path, "wrong value type: expected a list of components, got " +
                        json_fields::Describe(list));
        return;
    }
    // A faulty entry is skipped and the rest of the list is still read.
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& entry = list[i];
        const std::string at = Join(path, i);
        // The tests run from left to right: contains() and the type check come before the string
        // is taken, which would throw on a value of another kind.
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            Fault(at, "wrong value type: expected {\"type\": \"Name\", \"fields\": {...}}, got " +
                          json_fields::Describe(entry));
            continue;
        }
        for (const auto& [key, value] : entry.items()) {
            (void)value;
            if (key != "type" && key != "fields")
                Fault(Join(at, key),
                      "unknown component key \"" + json_text::Cut(key) + "\" (type, fields)");
        }
        const std::string typeName = entry["type"].get<std::string>();
        const TypeInfo* type = registry_.Find(typeName);
        // A name that is registered for something other than a component gets a different message
        // from one that is not registered at all.
        if (!type || type->category != TypeCategory::Component) {
            Fault(Join(at, "type"),
                  type ? "\"" + json_text::Cut(typeName) + "\" is not a component type"
                       : UnknownTypeMessage(registry_, json_text::Cut(typeName)));
            continue;
        }
        // Chosen in three ways. The object already has its Transform, so that one is configured
        // and never added. On a template copy, the first component that fits the type is reused.
        // Otherwise a new one is created. Two entries of one type thus add two components to a
        // plain object, but on a template copy both configure the same one.
        Object* component = nullptr;
        if (type->cppType == typeid(Transform)) {
            component = &object.GetTransform();
        } else if (configureExisting && (component = ObjectPath::FindComponent(object, *type))) {
            // A component the template made: the file only changes its fields.
        } else if (type->create) {
            component = &type->create(object);
        } else {
            Fault(Join(at, "type"),
                  "type \"" + json_text::Cut(typeName) + "\" cannot be added to an object");
            continue;
        }
        // Without "fields" the component keeps its defaults, or the values its template gave it.
        if (!entry.contains("fields"))
            continue;
        const Json& fields = entry["fields"];
        if (!fields.is_object()) {
            Fault(Join(at, "fields"), "wrong value type: expected an object of field values, got " +
                                          json_fields::Describe(fields));
            continue;
        }
        for (const auto& [name, value] : fields.items()) {
            const std::string fieldPath = Join(Join(at, "fields"), name);
            // The lookup starts from the type the entry names, even when the component that was
            // found is of a type deriving from it.
            const FieldInfo* field = registry_.FindField(*type, name);
            if (!field) {
                Fault(fieldPath, "unknown field \"" + json_text::Cut(name) + "\" of " + typeName +
                                     FieldSuggestion(registry_, *type, name));
                continue;
            }
            // A reference may name an object further down the file, which does not exist yet: a
            // field of object 0 may hold "@Enemy" while Enemy is object 5. Such fields wait in
            // pending_; the others are set at once, with no roots to search. &value stays good
            // because it is the address of the value in the document and not of a copy.
            if (json_fields::HoldsReferences(field->type, registry_))
                pending_.push_back({Ref<Object>(component), field, &value, fieldPath});
            else
                SetField(*component, *field, value, fieldPath, {}, false);
        }
    }
}

void Build::ResolvePending(std::span<SceneObject* const> roots) {
    for (const Pending& p : pending_) {
        // A component that has gone in the meantime is passed over without a fault.
        if (Object* target = p.target.Get())
            SetField(*target, *p.field, *p.value, p.path, roots, true);
    }
    // The entries point into the document, and clearing them keeps a second call from setting the
    // same fields again.
    pending_.clear();
}

// Everything a description template needs to build a copy later, long after its file was read.
struct TemplateSource {
    // Not owned: the registry must live as long as copies can be made.
    const TypeRegistry* registry = nullptr;
    // Names the file in the faults of a copy, even one built long after the load.
    std::string file;
    std::string path;  // JSON path of the description in its file
    // A copy and not a pointer, since the document it came from is gone when the load ends.
    Json description;
    // Shared with the read that declared the template, so tags and layer names mean the same in
    // every copy.
    std::shared_ptr<const SceneSettings> settings;
    // Finds names in the file that declared the template, whichever file uses it. It holds the
    // assets itself but only watches the templates.
    Lookup lookup;
    // Set while a copy is being built: a template that contains itself would never finish.
    mutable bool building = false;
};

// Builds one copy; on failure nothing of it stays (with `discard` the partial copy is made
// inactive and destroyed at the end of the frame).
SceneObject* BuildCopy(const TemplateSource& source, Scene& scene, std::string& error,
                       bool discard) {
    // Set when the description leads back to this template, directly or through others: if A uses
    // B and B uses A, building A starts B, which asks for A again and is refused here. The failure
    // then travels outwards as faults of B and A.
    if (source.building) {
        error = source.file + ": " + source.path + ": the template contains itself";
        return nullptr;
    }
    // Inside a load this joins the load's budget; a copy made on its own starts a new one.
    BudgetScope scope;
    Build build(*source.registry, source.file, *source.settings, source.lookup);
    // Raised for the building of objects alone, since that is where nested templates are copied.
    source.building = true;
    SceneObject* root = build.BuildObject(scene, source.description, source.path, nullptr);
    source.building = false;
    if (root) {
        // References in a template are looked up from the copy's root alone, so they cannot reach
        // other objects of the scene. Their first step is the name the template gives its root,
        // because a new name from the file using it is set after this returns.
        SceneObject* roots[] = {root};
        build.ResolvePending(roots);
    }
    // A copy counts as good only when it has no fault at all. One bad field is enough to refuse
    // it, even though its objects were built.
    if (build.faults.empty())
        return root;
    error = build.Faults();
    // Without discard the partial copy stays where it is, for a caller that throws away the whole
    // scene, as CheckTemplates does.
    if (root && discard) {
        root->SetActive(false);
        World::Current().Destroy(root);
    }
    return nullptr;
}

// One file being read: a scene file or a template file.
class FileRead {
public:
    // A template file included by this one gets a FileRead of its own with the same settings, so
    // each file has its own names while tags and layers are common.
    FileRead(const TypeRegistry& registry, std::string file,
             std::shared_ptr<const SceneSettings> settings)
        : registry_(registry),
          file_(std::move(file)),
          settings_(std::move(settings)),
          assets_(std::make_shared<AssetTable>()),
          templates_(std::make_shared<AssetTable>()) {}

    // Also takes in the faults of included files, each already naming its own file.
    std::vector<std::string> faults;
    std::shared_ptr<AssetTable> Templates() const { return templates_; }
    // The template tables of this file and of the template files it includes: whoever keeps
    // them keeps the templates alive.
    std::vector<std::shared_ptr<const void>> Tables() const {
        // Gives the included files' tables and then this file's own. The pointers are to const
        // void because the receiver only has to hold them.
        std::vector<std::shared_ptr<const void>> tables(innerTables_.begin(), innerTables_.end());
        tables.push_back(templates_);
        return tables;
    }

    // Every asset and template this file and the template files it includes declared, by
    // name, this file's own first.
    SceneAssets::Entries Named() const {
        SceneAssets::Entries named(assets_->entries);
        named.insert(named.end(), templates_->entries.begin(), templates_->entries.end());
        named.insert(named.end(), innerNamed_.begin(), innerNamed_.end());
        return named;
    }

    void Fault(const std::string& path, const std::string& reason) {
        faults.push_back(file_ + ": " + (path.empty() ? "/" : path) + ": " + reason);
    }
    // The tables are handed over as pointers, so a template may use an asset or another template
    // that is declared after it.
    Lookup MakeLookup() const {
        Lookup lookup;
        lookup.registry = &registry_;
        lookup.assets = assets_;
        lookup.templates = templates_;
        return lookup;
    }

    void Assets(const Json& table, const std::string& path);
    void Templates(const Json& table, const std::string& path);
    // Declares the template `name` from a template file ({"assets", "templates", "object"}).
    // False with `error` set ("/json/path: reason" within that file) when the file cannot be
    // read or is not one; faults inside it are faults of this read, named with that file.
    bool TemplateFile(const std::string& name, const std::string& file, std::string& error);
    // Builds every description template once into a scratch scene, so that its faults are
    // reported with the file that declares it, and instantiating it later cannot fail.
    void CheckTemplates();

private:
    const TypeRegistry& registry_;
    std::string file_;
    // The caller fills these through its own pointer before reading assets and templates; here
    // they are read-only.
    std::shared_ptr<const SceneSettings> settings_;
    std::shared_ptr<AssetTable> assets_;
    std::shared_ptr<AssetTable> templates_;
    // The templates declared here, in order, for CheckTemplates to build. Each source is also held
    // by its Template.
    std::vector<std::shared_ptr<TemplateSource>> sources_;
    // Holds on to the template tables of included files, whose FileReads end with TemplateFile
    // while the lookups only watch the tables.
    std::vector<std::shared_ptr<const void>> innerTables_;
    // Names from included files serve SceneAssets alone; a lookup from this file does not search
    // them.
    SceneAssets::Entries innerNamed_;
    const FileRead* includer_ = nullptr;  // the file whose templates include this one

    void Declare(const std::string& name, std::shared_ptr<TemplateSource> source);

    // Assets and templates of one file share their names. Global assets and those of included
    // files are not looked at, so a file may reuse their names.
    bool NameFree(const std::string& name, const std::string& path) {
        if (assets_->Find(name) || templates_->Find(name)) {
            Fault(path,
                  "the name \"" + json_text::Cut(name) + "\" is used by another asset or template");
            return false;
        }
        return true;
    }
};

void FileRead::Assets(const Json& table, const std::string& path) {
    if (!table.is_object()) {
        Fault(path, "wrong value type: expected an object of named assets, got " +
                        json_fields::Describe(table));
        return;
    }
    // Builds no objects here; it only supplies the context in which field values are read.
    Build build(registry_, file_, *settings_, MakeLookup());
    for (const auto& [name, entry] : table.items()) {
        const std::string at = Join(path, name);
        if (!NameFree(name, at))
            continue;
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            Fault(at, "wrong value type: expected {\"type\": \"Kind\", ...}, got " +
                          json_fields::Describe(entry));
            continue;
        }
        const std::string kind = entry["type"].get<std::string>();
        const TypeInfo* type = registry_.Find(kind);
        if (!type || type->category != TypeCategory::Asset) {
            Fault(Join(at, "type"), type ? "\"" + json_text::Cut(kind) + "\" is not an asset kind"
                                         : "unknown asset kind \"" + json_text::Cut(kind) + "\"");
            continue;
        }
        // Such kinds are registered and can be referred to, but a file has no way to make one.
        if (!type->make) {
            Fault(Join(at, "type"), "assets of kind \"" + json_text::Cut(kind) +
                                        "\" are made in code or under \"templates\", not here");
            continue;
        }
        std::shared_ptr<void> asset = type->make();
        // Turned off by any fault in the entry. The asset is then left out of the table, but the
        // rest of its keys are still read so that their faults are reported as well.
        bool ok = true;
        for (const auto& [key, value] : entry.items()) {
            const std::string keyPath = Join(at, key);
            if (key == "type")
                continue;
            // Curves are written as their keys.
            if (key == "keys" && type->cppType == typeid(AnimationCurve)) {
                json_fields::Fault fault;
                FieldValue curve;
                if (json_fields::Read(value, FieldTraits<AnimationCurve>::Type(), nullptr,
                                      build.Context({}, false), curve, fault)) {
                    *static_cast<AnimationCurve*>(asset.get()) = *curve.As<AnimationCurve>();
                } else {
                    Fault(keyPath + fault.path, fault.reason);
                    ok = false;
                }
                // Needed because "keys" would otherwise be reported below as an unknown key.
                continue;
            }
            // One test catches two cases, an unknown key and "fields" of the wrong type; the
            // message then tells them apart.
            if (key != "fields" || !value.is_object()) {
                Fault(keyPath, key == "fields"
                                   ? "wrong value type: expected an object of field values, got " +
                                         json_fields::Describe(value)
                                   : "unknown asset key \"" + json_text::Cut(key) + "\"");
                ok = false;
                continue;
            }
            for (const auto& [fieldName, fieldValue] : value.items()) {
                const std::string fieldPath = Join(keyPath, fieldName);
                const FieldInfo* field = registry_.FindField(*type, fieldName);
                if (!field) {
                    Fault(fieldPath,
                          "unknown field \"" + json_text::Cut(fieldName) + "\" of " + kind);
                    ok = false;
                    continue;
                }
                // The asset has just been made, so this is the default of its kind.
                FieldValue current = field->get(asset.get());
                FieldValue read;
                json_fields::Fault fault;
                std::string reason;
                // True only when the value was read but the registry refuses it. When Read itself
                // fails, the reason it leaves in `fault` is reported by the test further down.
                if (json_fields::Read(fieldValue, field->type, &current, build.Context({}, false),
                                      read, fault) &&
                    !registry_.CheckValue(*field, read, reason)) {
                    Fault(fieldPath, name + ": " + kind + "." + fieldName + " = " +
                                         fieldValue.dump() + " " + reason);
                    ok = false;
                    continue;
                }
                // set is tried only when no reading fault was left, so an empty reason inside this
                // block means that set itself refused the value.
                if (!fault.reason.empty() || !field->set(asset.get(), read)) {
                    Fault(fieldPath + fault.path,
                          fault.reason.empty() ? "value does not fit" : fault.reason);
                    ok = false;
                }
            }
        }
        // Added after all its keys are read, so an asset cannot find itself by name, only those
        // entered before it.
        if (ok)
            assets_->entries.emplace_back(name, AssetValue{asset, type->cppType, name});
    }
}

void FileRead::Templates(const Json& table, const std::string& path) {
    if (!table.is_object()) {
        Fault(path, "wrong value type: expected an object of named templates, got " +
                        json_fields::Describe(table));
        return;
    }
    for (const auto& [name, entry] : table.items()) {
        const std::string at = Join(path, name);
        if (!NameFree(name, at))
            continue;
        // The word "file" is not a key of an object description, so it tells the two forms of an
        // entry apart.
        if (entry.is_object() && entry.contains("file")) {
            // A template of its own file, relative to this one.
            if (entry.size() != 1 || !entry["file"].is_string()) {
                Fault(at, "wrong value type: expected {\"file\": \"path\"}, got " +
                              json_fields::Describe(entry));
                continue;
            }
            // In "scenes/a.json" the entry "../props/box.json" becomes "scenes/../props/box.json";
            // SameFile sees through such detours when it looks for files that include themselves.
            const std::string file = Directory(file_) + entry["file"].get<std::string>();
            std::string error;
            // False means the file could not be used as a whole, and its name goes before the
            // reason. Faults inside a readable file are already in `faults`.
            if (!TemplateFile(name, file, error))
                Fault(Join(at, "file"), file + ": " + error);
            continue;
        }
        // The description is only stored here, not built, because it may use templates that come
        // later in this table.
        auto source = std::make_shared<TemplateSource>();
        source->registry = &registry_;
        source->settings = settings_;
        source->file = file_;
        // The path of the entry, so faults of a copy point to the description and not to the place
        // that uses it.
        source->path = at;
        source->description = entry;
        source->lookup = MakeLookup();
        Declare(name, std::move(source));
    }
}

bool FileRead::TemplateFile(const std::string& name, const std::string& file, std::string& error) {
    std::string text, at = "/";
    Json document;
    // `at` is still "/" when reading fails, because Parse has not run; a depth or duplicate-key
    // fault replaces it with the exact place.
    if (!ReadFile(file, text, error) || !Parse(text, document, error, at)) {
        error = at + ": " + error;
        return false;
    }
    if (!document.is_object() || !document.contains("object")) {
        error = "/: wrong value type: expected a template file {\"object\": {...}}, got " +
                json_fields::Describe(document);
        return false;
    }
    // Each file reads the files it includes at once, so a circle would never end. The walk goes
    // from this file out through its includers: when A includes B and B includes A, B is compared
    // first and then A matches. An unnamed outermost read, as LoadTemplate makes, is skipped.
    for (const FileRead* outer = this; outer; outer = outer->includer_) {
        if (!outer->file_.empty() && SameFile(outer->file_, file)) {
            error = "/: the template file includes itself (through \"" + file_ + "\")";
            return false;
        }
    }
    FileRead inner(registry_, file, settings_);
    // Must be set before the templates are read, since the circle check of the next file in line
    // starts from this link.
    inner.includer_ = this;
    for (const auto& [key, value] : document.items()) {
        if (key == "assets")
            inner.Assets(value, "/assets");
        else if (key == "templates")
            inner.Templates(value, "/templates");
        else if (key != "object")
            inner.Fault(Join("", key), "unknown template file key \"" + json_text::Cut(key) +
                                           "\" (assets, templates, object)");
    }
    // Covers the templates in the inner file's own table. Its "object" becomes a template of this
    // file and is checked with this file's others.
    inner.CheckTemplates();
    // Copied as they are, because they already begin with the inner file's name.
    faults.insert(faults.end(), inner.faults.begin(), inner.faults.end());
    // The object's source is put together by hand because it mixes two files: path, description
    // and names belong to the inner file, while the template is declared under a name in this one.
    auto source = std::make_shared<TemplateSource>();
    source->registry = &registry_;
    source->settings = settings_;
    source->file = file;
    source->path = "/object";
    source->description = document["object"];
    // From the inner read, so names in the object mean what its own file says, and the includer's
    // assets are not visible to it.
    source->lookup = inner.MakeLookup();
    // The inner file's templates stay alive with whoever keeps this file's tables.
    for (auto& table : inner.Tables())
        innerTables_.push_back(std::move(table));
    // Named() also holds what the inner file took from its own includes, so names from each level
    // reach the scene.
    for (auto& entry : inner.Named())
        innerNamed_.push_back(std::move(entry));
    // Reports success even if the inner file had faults; these already stand in `faults`, and the
    // name stays declared, so its uses are not reported as unknown.
    Declare(name, std::move(source));
    return true;
}

void FileRead::Declare(const std::string& name, std::shared_ptr<TemplateSource> source) {
    sources_.push_back(source);
    // The function holds the source, so the template can build copies after this FileRead is gone.
    // The final true removes a partial copy, since it would be in a live scene.
    auto tmpl = std::make_shared<Template>(name, [source](Scene& scene, std::string& error) {
        return BuildCopy(*source, scene, error, true);
    });
    templates_->entries.emplace_back(name, AssetValue{tmpl, typeid(Template), name});
}

void FileRead::CheckTemplates() {
    World& world = World::Current();
    for (const auto& source : sources_) {
        // A new scene for each template, which goes at the end of the round together with the copy
        // in it.
        Scene scratch("template check", -1);
        // The copy is built with activation deferred, and what was deferred for the scratch scene
        // is discarded before the deferral ends. Turning it off first would let the check copies
        // be activated.
        world.DeferActivation(true);
        std::string error;
        // No discard is needed, as the scratch scene is thrown away anyway. The objects still
        // count towards the budget of the load.
        SceneObject* root = BuildCopy(*source, scratch, error, false);
        world.DiscardDeferred(scratch);
        world.DeferActivation(false);
        if (!root) {
            // Split again into one fault per entry, so that JoinFaults can recognise the same
            // fault when another use of the template reports it.
            std::istringstream lines(error);
            for (std::string line; std::getline(lines, line);)
                faults.push_back(line);
        }
    }
}

// Settings of a scene file: layer and tag names, the collision matrix, the physics step,
// gravity and the default trigger rule of casts.
void ReadSettings(const Json& json, SceneSettings& settings, FileRead& read) {
    // The path is fixed because settings stand at one place in a scene file. Known keys are stored
    // as they are read and the rest keep the defaults of SceneSettings; a bad value does not stop
    // the others.
    const std::string path = "/settings";
    if (!json.is_object()) {
        read.Fault(path,
                   "wrong value type: expected an object, got " + json_fields::Describe(json));
        return;
    }
    // Left empty because it serves gravity alone, a plain vector without assets or references.
    json_fields::ReadContext context;
    for (const auto& [key, value] : json.items()) {
        const std::string at = Join(path, key);
        if (key == "layers") {
            if (!value.is_object()) {
                read.Fault(at, "wrong value type: expected {\"8\": \"Ground\", ...}, got " +
                                   json_fields::Describe(value));
                continue;
            }
            for (const auto& [index, name] : value.items()) {
                int i = -1;
                try {
                    std::size_t used = 0;
                    i = std::stoi(index, &used);
                    // stoi stops at the first character that is no digit: for "8x" it reads 8 with
                    // used = 1, while the key has 2 characters, so the index is refused.
                    if (used != index.size())
                        i = -1;
                } catch (const std::exception&) {
                    // stoi throws for a key without a number and for one too large for an int;
                    // both become the ordinary range fault.
                    i = -1;
                }
                if (i < 0 || i > 31)
                    read.Fault(Join(at, index),
                               "layer index \"" + json_text::Cut(index) + "\" is not in 0..31");
                else if (!name.is_string())
                    read.Fault(Join(at, index), "wrong value type: expected a layer name, got " +
                                                    json_fields::Describe(name));
                else
                    settings.layerNames[static_cast<std::size_t>(i)] = name.get<std::string>();
            }
        } else if (key == "tags") {
            if (!value.is_array()) {
                read.Fault(at, "wrong value type: expected a list of tag names, got " +
                                   json_fields::Describe(value));
                continue;
            }
            for (std::size_t i = 0; i < value.size(); ++i) {
                // A tag that is already known is passed over without a fault, so listing one twice
                // does no harm.
                if (!value[i].is_string())
                    read.Fault(Join(at, i), "wrong value type: expected a tag name, got " +
                                                json_fields::Describe(value[i]));
                else if (!settings.HasTag(value[i].get<std::string>()))
                    settings.tags.push_back(value[i].get<std::string>());
            }
        } else if (key == "collisionMatrix") {
            // Anything beside "ignore" is refused as well, so a misspelt second key cannot go
            // unnoticed.
            if (!value.is_object() || !value.contains("ignore") || value.size() != 1 ||
                !value["ignore"].is_array()) {
                read.Fault(at,
                           "wrong value type: expected {\"ignore\": [[layer, layer], ...]}, "
                           "got " +
                               json_fields::Describe(value));
                continue;
            }
            const Json& pairs = value["ignore"];
            for (std::size_t i = 0; i < pairs.size(); ++i) {
                const Json& pair = pairs[i];
                int layers[2] = {-1, -1};
                bool ok = pair.is_array() && pair.size() == 2;
                // Stops at the first layer that is not known, so the matrix changes only when both
                // are good. Each may be a name or a number: ["Ground", 8] is a valid pair if
                // Ground is declared.
                for (std::size_t k = 0; ok && k < 2; ++k) {
                    if (pair[k].is_string())
                        layers[k] = settings.LayerIndex(pair[k].get<std::string>());
                    else if (pair[k].is_number_integer())
                        layers[k] = pair[k].get<long long>() <= 31
                                        ? static_cast<int>(pair[k].get<long long>())
                                        : -1;
                    ok = layers[k] >= 0 && layers[k] <= 31;
                }
                if (!ok)
                    read.Fault(
                        Join(Join(at, "ignore"), i),
                        "expected a pair of known layers, got " + json_fields::Describe(pair));
                else
                    settings.SetLayersCollide(layers[0], layers[1], false);
            }
        } else if (key == "physicsStep") {
            // The type is tested first because get<double> would throw on a string. Zero is
            // refused and 1 is accepted, so 0.02 passes and 1.5 does not.
            if (!value.is_number() || !(value.get<double>() > 0.0) || value.get<double>() > 1.0)
                read.Fault(at, "expected a step in seconds in (0, 1], got " +
                                   json_fields::Describe(value));
            else
                settings.fixedDeltaTime = value.get<float>();
        } else if (key == "gravity") {
            FieldValue v;
            json_fields::Fault fault;
            if (json_fields::Read(value, FieldTraits<Vector3>::Type(), nullptr, context, v, fault))
                settings.gravity = *v.As<Vector3>();
            else
                read.Fault(at + fault.path, fault.reason);
        } else if (key == "queriesHitTriggers") {
            if (value.is_boolean())
                settings.queriesHitTriggers = value.get<bool>();
            else
                read.Fault(at, "wrong value type: expected true or false, got " +
                                   json_fields::Describe(value));
        } else {
            read.Fault(at, "unknown settings key \"" + json_text::Cut(key) + "\"");
        }
    }
}

}  // namespace

bool SceneLoader::Load(Scene& scene, const std::string& path, std::string& error) const {
    std::string text;
    if (!ReadFile(path, text, error)) {
        // No place in the document can be given when the file was not read, so the path part is
        // "/".
        error = path + ": /: " + error;
        return false;
    }
    return LoadText(scene, text, path, error);
}

bool SceneLoader::LoadText(Scene& scene, std::string_view text, const std::string& fileName,
                           std::string& error) const {
    // Opened before anything is built, so the checking copies and the scene's own objects draw on
    // one budget.
    BudgetScope scope;
    Json document;
    std::string at;
    if (!Parse(text, document, error, at)) {
        error = fileName + ": " + at + ": " + error;
        return false;
    }
    if (!document.is_object()) {
        error = fileName + ": /: wrong value type: expected an object, got " +
                json_fields::Describe(document);
        return false;
    }
    for (const auto& [key, value] : document.items()) {
        (void)value;
        // Unlike faults further in, an unknown key at the top ends the load at once, before
        // anything has been built.
        if (key != "settings" && key != "assets" && key != "templates" && key != "objects") {
            error = fileName + ": " + Join("", key) + ": unknown scene key \"" +
                    json_text::Cut(key) + "\" (settings, assets, templates, objects)";
            return false;
        }
    }

    // Settings first: layer and tag names are needed by everything after.
    auto settings = std::make_shared<SceneSettings>();
    // Gets the settings by shared pointer, so what ReadSettings stores next is visible to it and
    // to the templates it declares.
    FileRead read(registry_, fileName, settings);
    if (document.contains("settings"))
        ReadSettings(document["settings"], *settings, read);
    if (document.contains("assets"))
        read.Assets(document["assets"], "/assets");
    if (document.contains("templates"))
        read.Templates(document["templates"], "/templates");
    // Runs before the objects are built, and also covers templates that no object uses, so a
    // broken one is found at loading and not when a copy is first asked for.
    read.CheckTemplates();

    // Made after the tables are filled, though it would see later entries too, as it shares them.
    Build build(registry_, fileName, *settings, read.MakeLookup());
    if (document.contains("objects")) {
        const Json& objects = document["objects"];
        if (!objects.is_array()) {
            read.Fault("/objects", "wrong value type: expected a list of objects, got " +
                                       json_fields::Describe(objects));
        } else {
            // Each entry becomes a root object. Those built before a fault is found stay in the
            // scene when the load returns false.
            for (std::size_t i = 0; i < objects.size(); ++i)
                build.BuildObject(scene, objects[i], Join("/objects", i), nullptr);
            // Taken after the loop, so a reference can reach each root from any other, whatever
            // their order in the file.
            std::vector<SceneObject*> roots;
            scene.RootObjects(roots);
            // Has to happen before `document` goes out of scope, as the waiting fields point into
            // it.
            build.ResolvePending(roots);
        }
    }
    // Faults of settings, assets and templates come first, as they are often the cause of those
    // found in the objects.
    read.faults.insert(read.faults.end(), build.faults.begin(), build.faults.end());
    if (!read.faults.empty()) {
        // A template's fault turns up in its check and again at each use; joining drops the
        // repeats.
        error = JoinFaults(read.faults);
        return false;
    }
    // From here on nothing can add a fault, so the scene gets its settings only from a file that
    // was read without one.
    scene.Settings() = *settings;
    // Copies made later find nested templates through weak pointers to these tables. If the scene
    // did not hold them, a template that uses another would fail once the load had ended.
    for (auto& table : read.Tables())
        scene.KeepAlive(std::move(table));
    // Hands over the names of assets and templates, those of included files too, after the scene
    // has loaded.
    SceneAssets::Attach(scene, read.Named());
    return true;
}

std::shared_ptr<Template> SceneLoader::LoadTemplate(const std::string& path,
                                                    std::string& error) const {
    BudgetScope scope;
    // "props/crate.json" loses the 6 characters of "props/" and then the 5 of ".json", which
    // leaves "crate".
    std::string name = path.substr(Directory(path).size());
    if (name.ends_with(".json"))
        name.resize(name.size() - 5);
    // There is no scene to take settings from, so tags and layers are checked against the defaults
    // of SceneSettings.
    auto settings = std::make_shared<SceneSettings>();
    // No including file: every fault is one of the template file, and named with it.
    FileRead read(registry_, "", settings);
    std::string reason;
    // A false result means the file itself is unusable. Otherwise exactly one template has been
    // declared in this outer read, and that is why the first entry can be taken further down.
    if (!read.TemplateFile(name, path, reason)) {
        error = path + ": " + reason;
        return nullptr;
    }
    // Builds the file's own object once; the templates inside the file were checked while it was
    // read.
    read.CheckTemplates();
    if (!read.faults.empty()) {
        error = JoinFaults(read.faults);
        return nullptr;
    }
    // The returned template keeps the templates of its file alive.
    auto inner = std::static_pointer_cast<Template>(read.Templates()->entries.front().second.asset);
    // The outer table holds `inner`, so storing the tables inside `inner` would make a circle that
    // is never freed. The new template around it holds both instead, and lets them go together.
    auto tables = read.Tables();
    return std::make_shared<Template>(inner->Name(),
                                      [inner, tables](Scene& scene, std::string& message) {
                                          return inner->BuildInto(scene, message);
                                      });
}

bool SceneLoader::ReadBuildList(const std::string& path, std::vector<BuildEntry>& out,
                                std::string& error) {
    std::string text, at = "/";
    Json document;
    // Reading and parsing share one message; `at` keeps "/" unless Parse finds a more exact place.
    if (!ReadFile(path, text, error) || !Parse(text, document, error, at)) {
        error = path + ": " + at + ": " + error;
        return false;
    }
    if (!document.is_object() || !document.contains("scenes") || !document["scenes"].is_array()) {
        error = path + ": /: expected {\"scenes\": [...]}";
        return false;
    }
    // Cleared only once the list has the right form, so an unreadable file leaves `out` untouched.
    // A bad entry further on leaves the entries before it in place.
    out.clear();
    const Json& scenes = document["scenes"];
    // Scene names must differ even when the paths do: "a/One.json" and "b/One.json" both give
    // "One", and the second is refused.
    std::unordered_set<std::string> names;
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        const Json& entry = scenes[i];
        BuildEntry scene;
        if (entry.is_string()) {
            // Paths are relative to the build list. In "content/build.json" the entry
            // "levels/One.json" gets the path "content/levels/One.json" and the name "One".
            scene.path = Directory(path) + entry.get<std::string>();
            std::string file = entry.get<std::string>();
            file = file.substr(
                file.find_last_of('/') == std::string::npos ? 0 : file.find_last_of('/') + 1);
            scene.name = file.ends_with(".json") ? file.substr(0, file.size() - 5) : file;
        } else if (entry.is_object() && entry.contains("name") && entry["name"].is_string() &&
                   (!entry.contains("path") || entry["path"].is_string())) {
            // The name is taken as written here, with no ending removed. Without "path" the
            // entry's path stays empty.
            scene.name = entry["name"].get<std::string>();
            if (entry.contains("path"))
                scene.path = Directory(path) + entry["path"].get<std::string>();
        } else {
            error = path + ": " + Join("/scenes", i) +
                    ": expected a scene file name or {\"name\": ..., \"path\": ...}, got " +
                    json_fields::Describe(entry);
            // The first bad entry ends the reading; build lists do not gather faults as scene
            // files do.
            return false;
        }
        if (!names.insert(scene.name).second) {
            error = path + ": " + Join("/scenes", i) + ": scene \"" + json_text::Cut(scene.name) +
                    "\" is listed twice";
            return false;
        }
        out.push_back(std::move(scene));
    }
    return true;
}

bool SceneLoader::Install(SceneManager& scenes, const TypeRegistry& registry,
                          const std::string& buildListPath, std::string& error) {
    std::vector<BuildEntry> entries;
    // An empty path means there is no list to read, and the manager's build list is left alone.
    // When reading fails, the manager has not been changed at all.
    if (!buildListPath.empty() && !ReadBuildList(buildListPath, entries, error))
        return false;
    if (!buildListPath.empty())
        scenes.SetBuildList(std::move(entries));
    // The loader keeps this pointer and uses it at every later load, so the registry must outlive
    // the scene manager's use of it.
    const TypeRegistry* reg = &registry;
    // A SceneLoader is made for each load, so nothing but the registry carries over from one file
    // to the next.
    scenes.SetFileLoader([reg](Scene& scene, const std::string& path, std::string& message) {
        return SceneLoader(*reg).Load(scene, path, message);
    });
    return true;
}

}  // namespace engine
