#pragma once
// Runs one of the tarnwick commands in this process, as main() would, and keeps what it wrote.
#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

struct CommandOutput {
    int exitCode = -1;
    std::string out;
    std::string err;
};

template <class Command>
CommandOutput RunCommand(Command command, std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    CommandOutput result;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    result.exitCode = command(static_cast<int>(args.size()), argv.data());
    std::cout.flush();
    std::cerr.flush();
    std::fflush(stdout);
    std::fflush(stderr);
    result.err = testing::internal::GetCapturedStderr();
    result.out = testing::internal::GetCapturedStdout();
    return result;
}

// The lines of scenario output without the summary (its wall time varies).
inline std::vector<std::string> ProbeLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.find("\"summary\"") == std::string::npos)
            lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}
