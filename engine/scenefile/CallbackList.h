#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/scenefile/FieldValue.h"

namespace engine {

struct MethodInfo;
struct TypeInfo;

// A parameterless event that designers fill per scene (a list of "call this method on that
// object" entries, invoked through the type registry) and code fills with listeners.
// Invoking allocates nothing unless a called method does.
class CallbackList {
public:
    struct Entry {
        std::string target;            // path as written: "@Door" or "@Door:Light"
        std::string method;            // registered method name: "SetActive"
        std::vector<FieldValue> args;  // the constant argument, if the method takes one

        // Filled when the scene loads (or by Bind): what the entry calls.
        Ref<Object> boundTarget;
        const TypeInfo* boundType = nullptr;
        const MethodInfo* boundMethod = nullptr;

        bool operator==(const Entry& o) const;
    };

    void AddEntry(Entry entry) { entries_.push_back(std::move(entry)); }
    const std::vector<Entry>& Entries() const { return entries_; }
    std::vector<Entry>& Entries() { return entries_; }

    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    // Drops the listeners added in code; the designer's entries stay.
    void RemoveAllListeners() { listeners_.clear(); }
    bool Empty() const { return entries_.empty() && listeners_.empty(); }

    // Calls every entry whose target is still alive, in order, then every listener. An entry
    // whose target was destroyed is skipped.
    void Invoke() const;

    // Listeners are code and compare equal only by count; entries compare by what they call.
    bool operator==(const CallbackList& o) const;

private:
    std::vector<Entry> entries_;
    std::vector<std::function<void()>> listeners_;
};

}  // namespace engine
