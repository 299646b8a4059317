#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };
const char* LogLevelName(LogLevel level);

// The debug log. Lines go to a replaceable sink (stderr by default); the scenario runner and tests
// install their own.
class DebugLog {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Replaces the sink; returns the previous one. An empty sink restores stderr.
    static Sink SetSink(Sink sink);
};

// Collects every log line while it lives (tests use it to assert messages), then restores the
// previous sink.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return lines_; }
    // True when some line contains `text`.
    bool Contains(std::string_view text) const;
    std::size_t Count(LogLevel level) const;

private:
    std::vector<Line> lines_;
    DebugLog::Sink previous_;
};

}  // namespace engine
