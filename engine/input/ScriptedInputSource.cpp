/*
 * Moves the queued events to the caller in order and empties the queue.
 */
#include "engine/input/ScriptedInputSource.h"

namespace engine {

void ScriptedInputSource::Poll(std::vector<InputEvent>& events) {
    for (InputEvent& e : pending_)
        events.push_back(std::move(e));
    pending_.clear();
}

}  // namespace engine
