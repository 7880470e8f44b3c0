/*
 * Sends each line to the installed sink, or to standard error when there is none. The sink is not
 * owned here, so it must stay alive while installed.
 */
#include "engine/Log.h"

#include <cstdio>

namespace bg::engine {
namespace {

platform::LogSink* sink = nullptr;

void Write(platform::LogLevel level, std::string_view line) {
    if (sink != nullptr) {
        sink->Write(level, line);
        return;
    }
    const char* prefix = level == platform::LogLevel::Error ? "error: " : "";
    // The precision bounds the output, because a string_view need not end in a null character.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
}

}  // namespace

void Log::Info(std::string_view line) {
    Write(platform::LogLevel::Info, line);
}

void Log::Error(std::string_view line) {
    Write(platform::LogLevel::Error, line);
}

platform::LogSink* Log::SetSink(platform::LogSink* newSink) {
    platform::LogSink* previous = sink;
    sink = newSink;
    return previous;
}

}  // namespace bg::engine
