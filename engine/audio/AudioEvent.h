#pragma once
#include <string>

namespace engine {

// One thing a capture backend saw a source do.
struct AudioEvent {
    enum class Kind { Play, OneShot, Stop, Pause, Resume };
    Kind kind = Kind::Play;
    std::string clip;    // the clip's name
    std::string source;  // the object's name
    float pitch = 1.0f;
    float volume = 1.0f;  // the voice's gain (one-shots: source volume times volume scale)
    bool loop = false;
    double time = 0.0;  // seconds of audio rendered before it happened
    friend bool operator==(const AudioEvent&, const AudioEvent&) = default;
};

const char* AudioEventKindName(AudioEvent::Kind kind);

}  // namespace engine
