/*
 * Plays a scenario against a World and prints JSON lines: log messages, call results, probe
 * samples and a final summary. Run installs its own log sink and key-value store, has RunState
 * load the scene and check the targets, then repeats one cycle: apply the events that are due,
 * step a frame, sample the probes if their time has come. RunState writes counts and faults into
 * the Result that Run returns. Targets are checked before the first frame, so Set and Call can
 * look up types and members again without handling those errors; objects are looked up when
 * needed, since they come and go.
 */
#include "engine/app/ScenarioRunner.h"

#include <cassert>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>

#include "engine/app/ScenarioJson.h"
#include "engine/app/ScenarioTarget.h"
#include "engine/core/DebugLog.h"
#include "engine/core/Suggestion.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/render/Screen.h"
#include "engine/scenefile/FieldJson.h"
#include "engine/scenefile/JsonText.h"
#include "engine/scenefile/TypeRegistry.h"
#include "engine/scenefile/UnknownNames.h"
#include "engine/storage/KeyValueStore.h"

namespace engine {

namespace sj = scenario_json;
using Kind = ScenarioEvent::Kind;

namespace {

// Keeps the scenario's physics step through scene loads (a load applies the scene's own step)
// and tells the runner that objects may have changed.
class ScenarioClock final : public WorldSystem {
public:
    explicit ScenarioClock(float fixedDelta) : fixedDelta_(fixedDelta) {}
    // A step of 0 leaves the scene's own value alone. The load is counted in either case, because
    // RunState::Sample compares the count with the one it saw last.
    void SceneLoaded(Scene&) override {
        if (fixedDelta_ > 0.0f)
            Time::SetFixedDeltaTime(fixedDelta_);
        loads_ += 1;
    }
    int Loads() const { return loads_; }

private:
    float fixedDelta_;
    int loads_ = 0;
};

// A registered field reached from a target, down through record fields.
struct FieldPath {
    const FieldInfo* field = nullptr;
    std::vector<std::size_t> sub;  // indices into nested record fields
    // Type of the value at the end of the path; the type of `field` itself when `sub` is empty.
    FieldType leafType;
};

// Resolves `target`'s member as a field; false with `error` naming the unknown piece.
bool ResolveField(const TypeRegistry& registry, const ScenarioTarget& target, FieldPath& out,
                  std::string& error) {
    const TypeInfo* type = registry.Find(target.typeName);
    if (!type) {
        error = UnknownTypeMessage(registry, target.typeName);
        return false;
    }
    out.field = registry.FindField(*type, target.member);
    if (!out.field) {
        error = UnknownFieldMessage(registry, *type, target.member);
        return false;
    }
    out.leafType = out.field->type;
    for (const std::string& name : target.subFields) {
        // Descends only while the type reached so far is a record. For a member "stats" with
        // sub-fields "hp" and "max", where hp is a plain number, the second round finds no record
        // and fails on "max".
        const TypeInfo* record =
            out.leafType.kind == FieldKind::Record ? registry.Find(out.leafType.cppType) : nullptr;
        if (!record) {
            error = "\"" + target.member + "\" is no record with a field \"" + name + "\"";
            return false;
        }
        std::size_t i = 0;
        while (i < record->fields.size() && record->fields[i].name != name)
            ++i;
        if (i == record->fields.size()) {
            error = "record " + record->name + " has no field \"" + name + "\"" +
                    RecordFieldSuggestion(*record, name);
            return false;
        }
        // Storing the index spares ReadField and Set the search by name; both index the record
        // value with it directly.
        out.sub.push_back(i);
        out.leafType = record->fields[i].type;
    }
    return true;
}

// Reads the field of `instance`; false when the instance is not of the field's type.
bool ReadField(Object& instance, const FieldPath& path, FieldValue& out) {
    // The getter takes the pointer made by the owner type's cast, not the Object itself, and a
    // null result means that the object is of another type.
    void* self =
        path.field->owner && path.field->owner->cast ? path.field->owner->cast(instance) : nullptr;
    if (!self)
        return false;
    out = path.field->get(self);
    for (std::size_t i : path.sub) {
        const RecordValue* record = out.As<RecordValue>();
        // The indices come from the registered type, so the value actually held is checked again
        // before it is indexed.
        if (!record || i >= record->fields.size())
            return false;
        // `record` points into `out`. Assigning the field to `out` directly would destroy the
        // record while reading from it, hence the detour through `inner`.
        FieldValue inner = record->fields[i];
        out = std::move(inner);
    }
    return true;
}

// One entry of the probe list. Start fills in the target and the path; Sample looks for the
// instance and keeps it between lines.
struct Probe {
    std::string prefix;  // ,"<text>":
    std::string where;   // probes[i]
    ScenarioTarget target;
    FieldPath path;
    Ref<Object> instance;
    // An object may appear only later (spawned, or in a scene loaded later); a probe whose
    // object never existed during the whole run names a wrong path.
    bool everFound = false;
    // Finish quotes it when the object was never found.
    std::string missing;  // why the last look-up failed
};

// One run: the world, the output and everything resolved from the scenario.
class RunState {
public:
    RunState(const ScenarioFile& scenario, const TypeRegistry& registry, std::ostream& out,
             std::ostream& err, ScenarioRunner::Result& result)
        : scenario_(scenario), registry_(registry), out_(out), err_(err), result_(result) {}

    // Records the fault and always returns false, so that a caller can stop with `return
    // Fault(...)`. The message reads origin, place, reason; an empty origin or place is left out
    // together with its colon. A later fault would replace an earlier one in the result.
    bool Fault(const std::string& where, const std::string& reason) {
        std::string message;
        if (!scenario_.origin.empty())
            message = scenario_.origin + ": ";
        if (!where.empty())
            message += where + ": ";
        // Names from the file (probes, targets) are echoed: a megabyte one is cut.
        message += json_text::CutLongWords(reason);
        result_.exitCode = ScenarioRunner::EXIT_BAD_SCENARIO;
        result_.fault = message;
        // The human line: a scene with a hundred faults shows the first ones (the summary line
        // for tools keeps them all).
        err_ << CapLines(message) << std::endl;
        return false;
    }

    // Called through the log sink during the run. Besides printing the message it keeps the text
    // of the latest error, from which Start and Apply learn why a scene did not load.
    void OnLog(LogLevel level, std::string_view text) {
        if (level == LogLevel::Error) {
            result_.errors += 1;
            lastError_ = std::string(text);
        }
        if (level == LogLevel::Warning)
            result_.warnings += 1;
        logLine_.clear();
        logLine_ += "{\"t\":";
        // The sink is installed before a fresh World exists and outlives it, so a message may
        // arrive when there is no clock to ask; it is then stamped 0.
        sj::AppendSeconds(logLine_, World::HasCurrent() ? Time::RealTime() : 0.0);
        logLine_ += ",\"log\":";
        sj::AppendString(logLine_, json_text::CutLongWords(text));
        logLine_ += ",\"level\":\"";
        logLine_ += LogLevelName(level);
        logLine_ += "\"}\n";
        out_ << logLine_ << std::flush;
    }

    // Loads the scene, resolves the probes, then checks the events, and stops at the first fault.
    // Types and members are checked here but objects are not, since a later spawn or load may
    // still bring them.
    bool Start(World& world, ScenarioClock& clock, ScenarioInput* input) {
        world_ = &world;
        clock_ = &clock;
        input_ = input;
        // Otherwise an error logged earlier, during set-up for instance, would be given as the
        // reason for a failed load.
        lastError_.clear();
        const bool loaded = scenario_.sceneBuildIndex >= 0
                                ? world.Scenes().LoadSceneNow(scenario_.sceneBuildIndex)
                                : world.Scenes().LoadSceneNow(scenario_.scene);
        if (!loaded) {
            // The scene manager has logged why; that message names the scene.
            return Fault("scene", lastError_.empty() ? "cannot load the scene" : lastError_);
        }
        // Read after the load, so that the first Sample does not take the starting scene for a
        // change.
        loadsSeen_ = clock.Loads();
        for (std::size_t i = 0; i < scenario_.probes.size(); ++i) {
            const std::string where = "probes[" + std::to_string(i) + "]";
            Probe probe;
            std::string error;
            if (!ScenarioTarget::Parse(scenario_.probes[i], probe.target, error) ||
                !ResolveField(registry_, probe.target, probe.path, error))
                return Fault(where, error);
            probe.where = where;
            // The part of the line that never changes is built once: the probe "A:B.c" gives
            // ,"A:B.c": and Sample adds just the value.
            probe.prefix.assign(1, ',');
            sj::AppendString(probe.prefix, scenario_.probes[i]);
            probe.prefix += ':';
            probes_.push_back(std::move(probe));
        }
        for (const ScenarioEvent& e : scenario_.events) {
            std::string error;
            if (ScenarioEvent::IsInput(e.kind)) {
                // Apply hands input events to the ScenarioInput without a null test and relies on
                // this refusal.
                if (!input_)
                    return Fault(e.where,
                                 "input events need the input system, which this run "
                                 "does not have");
                if (!input_->Check(e, error))
                    return Fault(e.where, error);
            }
            if (e.kind == Kind::Set || e.kind == Kind::Call) {
                ScenarioTarget target;
                if (!ScenarioTarget::Parse(e.name, target, error))
                    return Fault(e.where, error);
                if (e.kind == Kind::Set) {
                    FieldPath path;
                    if (!ResolveField(registry_, target, path, error))
                        return Fault(e.where, error);
                    // Tests the registered field, not the sub-field, because Set writes the outer
                    // field back as a whole.
                    if (!path.field->writable)
                        return Fault(e.where, "set " + e.name + ": " + path.field->owner->name +
                                                  "." + path.field->name +
                                                  " is run-time state: it can be read, not set");
                } else if (!FindMethod(target, error)) {
                    return Fault(e.where, error);
                }
            }
        }
        return true;
    }

    // After the last frame: a probe that never found its object is a fault of the scenario.
    bool Finish() {
        // everFound is set while sampling, so an object that lived only between two samples still
        // counts as never found.
        for (const Probe& p : probes_) {
            if (!p.everFound)
                return Fault(p.where, p.missing + " (at no time of the run)");
        }
        return true;
    }

    // Returns null with `error` set when the type or method is unknown. Methods belong to the type
    // itself, so a target that goes on into sub-fields is refused.
    const MethodInfo* FindMethod(const ScenarioTarget& target, std::string& error) const {
        const TypeInfo* type = registry_.Find(target.typeName);
        if (!type) {
            error = UnknownTypeMessage(registry_, target.typeName);
            return nullptr;
        }
        if (!target.subFields.empty()) {
            error = "\"" + target.member + "." + target.subFields[0] + "\" is no method name";
            return nullptr;
        }
        const MethodInfo* method = registry_.FindMethod(*type, target.member);
        if (!method)
            error = UnknownMethodMessage(registry_, *type, target.member);
        return method;
    }

    // Carries out one event that is due. False means that a fault has been recorded and the run
    // has to end.
    bool Apply(const ScenarioEvent& e, ScenarioInput* input) {
        switch (e.kind) {
            case Kind::Set:
                return Set(e);
            case Kind::Call:
                return Call(e);
            case Kind::Date:
                Time::SetToday(e.date);
                return true;
            case Kind::Screen:
                Screen::SetSize(e.width, e.height);
                return true;
            case Kind::Load: {
                // Cleared so that the reason quoted below can only come from this load.
                lastError_.clear();
                const bool ok = e.buildIndex >= 0 ? world_->Scenes().LoadSceneNow(e.buildIndex)
                                                  : world_->Scenes().LoadSceneNow(e.name);
                if (!ok)
                    return Fault(e.where,
                                 lastError_.empty() ? "cannot load the scene" : lastError_);
                return true;
            }
            default:
                // The input kinds end up here; Start has made sure that `input` is not null when
                // the timeline has any.
                input->Deliver(e);
                return true;
        }
    }

    // Changes a field or a value nested in its records. The setter takes only the whole registered
    // field, so the present value is read, altered in a copy and written back.
    bool Set(const ScenarioEvent& e) {
        ScenarioTarget target;
        FieldPath path;
        std::string error;
        ScenarioTarget::Parse(e.name, target, error);  // checked at the start
        ResolveField(registry_, target, path, error);
        Object* instance = ScenarioTarget::Resolve(*world_, target, registry_, error);
        if (!instance)
            return Fault(e.where, "set " + e.name + ": " + error);
        void* self = path.field->owner && path.field->owner->cast
                         ? path.field->owner->cast(*instance)
                         : nullptr;
        if (!self)
            return Fault(e.where, "set " + e.name + ": the object is not a " + target.typeName);
        // Values along the record chain, outermost first; the leaf is replaced, then each record
        // is written back into its parent.
        std::vector<FieldValue> chain{path.field->get(self)};
        // Afterwards chain[0] is the registered field and chain[k] a copy of the value k levels
        // down, one entry more than path.sub has.
        for (std::size_t i : path.sub) {
            const RecordValue* record = chain.back().As<RecordValue>();
            if (!record || i >= record->fields.size())
                return Fault(e.where, "set " + e.name + ": the field holds no such record");
            chain.push_back(record->fields[i]);
        }
        FieldValue leaf;
        // The result goes to `leaf` while the present value is passed along as the last argument,
        // so the chain stays as it was until the JSON has been read.
        if (!FieldJson::Read(e.valueJson, path.leafType, registry_, &world_->Scenes().ActiveScene(),
                             leaf, error, &chain.back()))
            return Fault(e.where, "set " + e.name + ": " + error);
        chain.back() = std::move(leaf);
        // Goes from the inside out, since each copy must already hold the change when it is put
        // into its parent. With sub = {2, 0}, chain[2] goes into field 0 of chain[1], then
        // chain[1] into field 2 of chain[0]. The walk down has shown that these parents are
        // records, so std::get does not throw.
        for (std::size_t k = path.sub.size(); k > 0; --k) {
            auto& parent = std::get<RecordValue>(chain[k - 1].data);
            parent.fields[path.sub[k - 1]] = chain[k];
        }
        if (!registry_.WriteField(*instance, self, *path.field, chain.front(), error))
            return Fault(e.where, "set " + e.name + ": " + error);
        return true;
    }

    // Converts the JSON arguments to the method's types, calls it on the object found now, and
    // prints a line if it returned a value.
    bool Call(const ScenarioEvent& e) {
        ScenarioTarget target;
        std::string error;
        ScenarioTarget::Parse(e.name, target, error);  // checked at the start
        const MethodInfo* method = FindMethod(target, error);
        // Holds because Start refuses a scenario whose call targets FindMethod does not know; a
        // build with NDEBUG drops the assert and rests on that check alone.
        assert(method && "call targets are checked before the first frame");
        Object* instance = ScenarioTarget::Resolve(*world_, target, registry_, error);
        if (!instance)
            return Fault(e.where, "call " + e.name + ": " + error);
        // With exceptions turned off, malformed text gives a discarded value that is no array,
        // reported below as "got none".
        const nlohmann::json args = nlohmann::json::parse(e.valueJson, nullptr, false);
        // The counts must agree before the loop, which indexes the arguments and their types
        // together. Two arguments for a method of one give "takes 1 argument(s), got 2".
        if (!args.is_array() || args.size() != method->args.size())
            return Fault(e.where, "call " + e.name + ": takes " +
                                      std::to_string(method->args.size()) + " argument(s), got " +
                                      (args.is_array() ? std::to_string(args.size()) : "none"));
        std::vector<FieldValue> values(args.size());
        for (std::size_t i = 0; i < args.size(); ++i) {
            // FieldJson reads text, so the parsed element is turned back into JSON first.
            if (!FieldJson::Read(args[i].dump(), method->args[i], registry_,
                                 &world_->Scenes().ActiveScene(), values[i], error))
                return Fault(e.where,
                             "call " + e.name + ": argument " + std::to_string(i) + " " + error);
        }
        void* self =
            method->owner && method->owner->cast ? method->owner->cast(*instance) : nullptr;
        FieldValue returned;
        if (!self || !method->call(self, values, returned))
            return Fault(e.where, "call " + e.name + ": the call was refused");
        // A method that returns nothing leaves no line in the output.
        if (!returned.IsNone()) {
            line_.clear();
            line_ += "{\"t\":";
            sj::AppendSeconds(line_, Time::RealTime());
            line_ += ",\"frame\":" + std::to_string(Time::FrameCount()) + ",\"call\":";
            sj::AppendString(line_, e.name);
            line_ += ",\"result\":";
            line_ += FieldJson::Write(returned, FieldType{}, registry_);
            line_ += "}\n";
            out_ << line_ << std::flush;
        }
        return true;
    }

    // Prints one line with the probes in file order, a value or null for each, so a reader finds
    // the same members in every sample. Without probes there is no line at all.
    void Sample() {
        if (probes_.empty())
            return;
        // Comparing counts covers several loads between two samples with a single reset.
        if (clock_->Loads() != loadsSeen_) {
            // Objects of the old scene are gone (or kept); find each probe's instance again.
            loadsSeen_ = clock_->Loads();
            for (Probe& p : probes_)
                p.instance.Reset();
        }
        line_.clear();
        line_ += "{\"t\":";
        sj::AppendSeconds(line_, Time::RealTime());
        line_ += ",\"frame\":";
        line_ += std::to_string(Time::FrameCount());
        for (Probe& p : probes_) {
            line_ += p.prefix;
            if (!p.instance) {
                // The look-up runs only while no instance is held; one that was found is kept
                // until it is gone or a scene is loaded. everFound stays true from then on, even
                // if the object disappears.
                p.instance.Reset(ScenarioTarget::Resolve(*world_, p.target, registry_, p.missing));
                p.everFound = p.everFound || p.instance;
            }
            FieldValue value;
            if (p.instance && ReadField(*p.instance.Get(), p.path, value))
                line_ += FieldJson::Write(value, p.path.leafType, registry_);
            else
                line_ += "null";  // the object is gone (destroyed, or not in this scene)
        }
        line_ += "}\n";
        // Flushed line by line: a crash later in the run must not lose what was printed.
        out_ << line_ << std::flush;
    }

private:
    const ScenarioFile& scenario_;
    const TypeRegistry& registry_;
    std::ostream& out_;
    std::ostream& err_;
    // Belongs to Run, which reads the counts and the fault from it for the summary.
    ScenarioRunner::Result& result_;
    // This pointer and the next two are borrowed and set by Start, so Start has to come before
    // Apply and Sample.
    World* world_ = nullptr;
    ScenarioClock* clock_ = nullptr;
    ScenarioInput* input_ = nullptr;
    // The load count at which the probes' instances were last dropped.
    int loadsSeen_ = 0;
    std::vector<Probe> probes_;
    std::string line_;
    std::string logLine_;  // apart from line_: a getter may log while a probe line is built
    std::string lastError_;
};

// A relative store path is taken from the scenario's folder: the store "save.dat" of "runs/a.json"
// opens "runs/save.dat". Without an origin the path stays relative to the working directory.
std::unique_ptr<KeyValueStore> OpenStore(const ScenarioFile& scenario) {
    if (scenario.store == "memory")
        return KeyValueStore::OpenInMemory();
    std::filesystem::path path = scenario.store;
    if (path.is_relative() && !scenario.origin.empty())
        path = std::filesystem::path(scenario.origin).parent_path() / path;
    return KeyValueStore::OpenFile(path.string());
}

}  // namespace

ScenarioRunner::ScenarioRunner(const TypeRegistry& registry) : registry_(registry) {}

ScenarioRunner::~ScenarioRunner() = default;

namespace {
double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// For scenarios that fail to parse or load. No run begins, so the fault goes to `err` and the
// result, and `out` gets no summary line.
ScenarioRunner::Result Refused(std::string message, std::ostream& err) {
    ScenarioRunner::Result result;
    result.exitCode = ScenarioRunner::EXIT_BAD_SCENARIO;
    result.fault = std::move(message);
    err << CapLines(result.fault) << '\n';
    return result;
}
}  // namespace

// `origin` is used beyond messages: a relative store path is resolved against its folder.
ScenarioRunner::Result ScenarioRunner::RunText(std::string_view text, std::string_view origin,
                                               std::ostream& out, std::ostream& err) {
    ScenarioFile scenario;
    std::string error;
    if (!ScenarioFile::Parse(text, origin, scenario, error))
        return Refused(std::move(error), err);
    return Run(scenario, out, err);
}

ScenarioRunner::Result ScenarioRunner::RunFile(const std::string& path, std::ostream& out,
                                               std::ostream& err) {
    ScenarioFile scenario;
    std::string error;
    if (!ScenarioFile::Load(path, scenario, error))
        return Refused(std::move(error), err);
    return Run(scenario, out, err);
}

// Replaces process-wide state for the length of the run and puts the sink, store and screen size
// back before the summary. Past this point faults do not return early, so the restoring code and
// the summary are reached after them too.
ScenarioRunner::Result ScenarioRunner::Run(const ScenarioFile& scenario, std::ostream& out,
                                           std::ostream& err) {
    const auto wallStart = std::chrono::steady_clock::now();
    // A start time given to the runner lets startupSeconds include what happened before this call;
    // wallSeconds always counts from here.
    const auto startupFrom = startTime_.value_or(wallStart);
    Result result;
    RunState run(scenario, registry_, out, err, result);
    // The lambda refers to the local `run`, so the old sink has to be back before this function
    // returns. Installing it ahead of OpenStore lets messages from opening the store reach the
    // output too.
    DebugLog::Sink previousSink = DebugLog::SetSink(
        [&run](LogLevel level, std::string_view text) { run.OnLog(level, text); });
    std::unique_ptr<KeyValueStore> previousStore = KeyValueStore::SetInstance(OpenStore(scenario));
    // Seeded before the world is built and set up, so random numbers drawn there already follow
    // the scenario's seed.
    Random::Global().InitState(scenario.seed);
    // A `screen` event changes the process-wide screen size; the run leaves it as it found it.
    const int screenWidth = Screen::Width(), screenHeight = Screen::Height();

    double endTime = 0.0;
    {
        // Stays empty when a host lends its world. A fresh one ends with this block, while the
        // run's store and sink are still in place for whatever its destruction saves or logs.
        std::optional<World> fresh;
        if (!host_.world)
            fresh.emplace();
        World& world = host_.world ? *host_.world : *fresh;
        Time::SetToday(scenario.date);
        // Set here for the set-up and the time before the first load; ScenarioClock sets it again
        // after scene loads.
        if (scenario.fixedDelta > 0.0f)
            Time::SetFixedDeltaTime(scenario.fixedDelta);
        std::string error;
        // A "store" file that cannot serve (not a store of ours, unreadable, read-only) was
        // left untouched; running on a store in memory instead would answer another question.
        const std::string& storeNotice = KeyValueStore::Instance().Notice();
        if (!storeNotice.empty()) {
            run.Fault("store", storeNotice);
        } else if (setup_ && !setup_(world, error)) {
            // Gets its own exit code and bypasses Fault, which would mark the scenario itself as
            // bad.
            result.exitCode = EXIT_SETUP_FAILED;
            result.fault = "cannot prepare the world: " + error;
            err << result.fault << '\n';
        } else {
            // Added before Start, so that the clock hears of the first scene load and can restore
            // the fixed step.
            ScenarioClock& clock = world.AddSystem<ScenarioClock>(scenario.fixedDelta);
            std::unique_ptr<ScenarioInput> input = inputFactory_ ? inputFactory_(world) : nullptr;
            if (run.Start(world, clock, input.get())) {
                // The number of frames is the index of the first frame that starts at or after the
                // end: 2 s at a delta of 0.5 s give 4, frames 0 to 3.
                const std::uint64_t frames = scenario.FrameOf(scenario.duration);
                // The clock may fall just short of a sample time through rounding. At a delta of
                // 0.02 s the slack is 0.00002 s, so a time of 0.09999 still counts as 0.1.
                const double tolerance = scenario.frameDelta * 1e-3;
                std::size_t next = 0;
                // Which multiple of `every` is due next. It starts at 1 because the sample below,
                // taken before any event or frame, stands for multiple 0.
                std::uint64_t samples = 1;
                run.Sample();
                bool ok = true;
                result.startupSeconds = SecondsSince(startupFrom);
                for (std::uint64_t k = 0; k < frames && ok; ++k) {
                    // `next` only moves forward, which works because the events are sorted by
                    // time. At a delta of 0.5 s an event at 0.7 belongs to frame 2, which starts
                    // at 1.0, and is applied just before that frame is stepped. An event at the
                    // very end of the duration falls on a frame that is not run and is not
                    // applied.
                    while (ok && next < scenario.events.size() &&
                           scenario.FrameOf(scenario.events[next].t) <= k)
                        ok = run.Apply(scenario.events[next++], input.get());
                    if (!ok)
                        break;
                    if (host_.world) {
                        // Leaves `ok` true, since this is no fault; the smaller frame count is
                        // what keeps Finish from judging the probes.
                        if (!host_.step(scenario.frameDelta))
                            break;  // the host stopped (its window was closed)
                    } else {
                        world.Step(scenario.frameDelta);
                    }
                    // Counted after the step, so a frame the host declined is not included.
                    result.frames += 1;
                    const double now = Time::RealTime();
                    if (progress_)
                        progress_(now, scenario.duration);
                    if (scenario.every <= 0.0) {
                        run.Sample();
                    } else if (now + tolerance >= static_cast<double>(samples) * scenario.every) {
                        run.Sample();
                        // The next sample time after now, in one step (a loop of one interval
                        // at a time would take for ever after a long frame).
                        const double due = now + tolerance;
                        // With `every` at 0.1 and `due` at 0.35, floor(3.5) + 1 gives 4, so the
                        // next line is due at 0.4. Multiples that a long frame jumped over are
                        // skipped, not printed late. The division may round across a whole number,
                        // which the two loops below correct.
                        samples = static_cast<std::uint64_t>(std::floor(due / scenario.every)) + 1;
                        // The same first multiple past `due` as counting up would find.
                        while (samples > 1 &&
                               static_cast<double>(samples - 1) * scenario.every > due)
                            --samples;
                        while (static_cast<double>(samples) * scenario.every <= due)
                            ++samples;
                    }
                }
                // A run its host cut short may end before a probe's object appeared.
                if (ok && result.frames == frames)
                    run.Finish();
            }
            // Read inside the block, because a fresh World and its clock are gone after it.
            endTime = Time::RealTime();
        }
        // When no frame was completed, through a fault, a failed set-up, a zero duration or a host
        // that stopped at once, the time up to here counts as start-up.
        if (result.frames == 0)
            result.startupSeconds = SecondsSince(startupFrom);
    }
    KeyValueStore::SetInstance(std::move(previousStore));
    // Put back only after the world and the store were dealt with, so messages from their closing
    // are still counted in the summary.
    DebugLog::SetSink(std::move(previousSink));
    Screen::SetSize(screenWidth, screenHeight);

    result.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::string line = "{\"summary\":true,\"t\":";
    sj::AppendSeconds(line, endTime);
    line += ",\"frames\":" + std::to_string(result.frames) + ",\"wallSeconds\":";
    sj::AppendSeconds(line, result.wallSeconds);
    line += ",\"startupSeconds\":";
    sj::AppendSeconds(line, result.startupSeconds);
    line += ",\"errors\":" + std::to_string(result.errors) +
            ",\"warnings\":" + std::to_string(result.warnings) +
            ",\"exitCode\":" + std::to_string(result.exitCode);
    // The member is present only when there is a fault, so its absence tells a tool that none was
    // recorded.
    if (!result.fault.empty()) {
        line += ",\"fault\":";
        sj::AppendString(line, result.fault);
    }
    line += "}\n";
    out << line << std::flush;
    return result;
}

}  // namespace engine
