/*
 * Maps each event kind to a string literal, so the returned pointer stays valid and callers never
 * free it.
 */
#include "engine/audio/AudioEvent.h"

namespace engine {

const char* AudioEventKindName(AudioEvent::Kind kind) {
    switch (kind) {
        case AudioEvent::Kind::Play:
            return "play";
        case AudioEvent::Kind::OneShot:
            return "oneShot";
        case AudioEvent::Kind::Stop:
            return "stop";
        case AudioEvent::Kind::Pause:
            return "pause";
        case AudioEvent::Kind::Resume:
            return "resume";
    }
    // Reached only by a value outside the enum.
    return "play";
}

}  // namespace engine
