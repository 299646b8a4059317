#include "engine/scenefile/CallbackList.h"

#include "engine/scenefile/TypeRegistry.h"

namespace engine {

bool CallbackList::Entry::operator==(const Entry& o) const {
    return target == o.target && method == o.method && args == o.args &&
           boundTarget == o.boundTarget && boundMethod == o.boundMethod;
}

void CallbackList::Invoke() const {
    // By index, as the listeners below: a called method may replace this list (a scenario
    // "set", a component reconfiguring itself) while it runs.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& entry = entries_[i];
        Object* target = entry.boundTarget.Get();
        if (!target || !entry.boundType || !entry.boundMethod || target->IsDestroyRequested())
            continue;
        void* self = entry.boundType->cast ? entry.boundType->cast(*target) : nullptr;
        if (!self)
            continue;
        FieldValue result;
        entry.boundMethod->call(self, entry.args, result);
    }
    // By index: a listener may add listeners while the list runs.
    for (std::size_t i = 0; i < listeners_.size(); ++i)
        listeners_[i]();
}

bool CallbackList::operator==(const CallbackList& o) const {
    return entries_ == o.entries_ && listeners_.size() == o.listeners_.size();
}

}  // namespace engine
