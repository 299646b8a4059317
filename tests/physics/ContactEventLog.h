#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

namespace tarnwick::test {

// Writes every contact event its object hears into a list shared by all receivers, as
// "self kind other" (kind: enter, exit, tenter, texit).
struct ContactEventLog : engine::Component {
    std::vector<std::string>* out = nullptr;
    void Note(const char* kind, const std::string& other) {
        if (out)
            out->push_back(Name() + " " + kind + " " + other);
    }
    void OnCollisionEnter(const engine::Collision& c) override {
        Note("enter", c.collider->Name());
    }
    void OnCollisionExit(const engine::Collision& c) override { Note("exit", c.collider->Name()); }
    void OnTriggerEnter(engine::Collider& other) override { Note("tenter", other.Name()); }
    void OnTriggerExit(engine::Collider& other) override { Note("texit", other.Name()); }
};

// The shared list. Put it as a base before the test's world, so that it outlives the world's
// last teardown.
struct ContactEvents {
    std::vector<std::string> log;
    // Gives `o` a log writing here.
    engine::SceneObject& Logged(engine::SceneObject& o) {
        o.AddComponent<ContactEventLog>().out = &log;
        return o;
    }
    // The events since the last call, one per line.
    std::string Take() {
        std::string text;
        for (const std::string& line : log)
            text += line + "\n";
        log.clear();
        return text;
    }
};

}  // namespace tarnwick::test
