/*
 * Sends each message to a single process-wide sink, or to stderr while that sink is empty.
 * LogCapture swaps in a sink of its own and puts the earlier one back when it is destroyed, so
 * nested captures have to end in reverse order, and only the innermost sees the lines.
 */
#include "engine/core/DebugLog.h"

#include <cstdio>

#include "engine/core/Suggestion.h"

namespace engine {

namespace {
// A local static is built on first use, so logging already works while other globals are being
// initialised.
DebugLog::Sink& CurrentSink() {
    static DebugLog::Sink sink;
    return sink;
}
}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void DebugLog::Info(std::string_view message) {
    Write(LogLevel::Info, message);
}
void DebugLog::Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void DebugLog::Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

void DebugLog::Write(LogLevel level, std::string_view message) {
    // A sink gets the message whole; only the stderr path below shortens it.
    if (auto& sink = CurrentSink()) {
        sink(level, message);
        return;
    }
    // A scene file with a hundred faults is one message of a hundred lines: the first ones tell
    // what is wrong, the rest would scroll them away.
    const std::string shown = CapLines(message);
    std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), shown.c_str());
}

DebugLog::Sink DebugLog::SetSink(Sink sink) {
    // A moved-from std::function has an unspecified state, so the assignment has to follow even
    // when the new sink is empty.
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

LogCapture::LogCapture() {
    // The sink holds `this`, so the capture must stay at one address while installed. The text is
    // copied because the view is only good for the call.
    previous_ = DebugLog::SetSink([this](LogLevel level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    DebugLog::SetSink(std::move(previous_));
}

bool LogCapture::Contains(std::string_view text) const {
    for (const auto& line : lines_) {
        // Each captured message is searched by itself, so text running across two of them is not
        // found.
        if (line.text.find(text) != std::string::npos)
            return true;
    }
    return false;
}

std::size_t LogCapture::Count(LogLevel level) const {
    std::size_t n = 0;
    for (const auto& line : lines_)
        n += line.level == level ? 1 : 0;
    return n;
}

}  // namespace engine
