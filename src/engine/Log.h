// The process log: information and error lines. Goes to standard error unless a sink is
// installed (tests install a capture). The one piece of process-wide state of the engine.
#pragma once

#include <string_view>

#include "platform/LogSink.h"

namespace bg::engine {

class Log {
public:
    static void Info(std::string_view line);
    static void Error(std::string_view line);
    // Replaces the sink (nullptr restores standard error); returns the previous one.
    static platform::LogSink* SetSink(platform::LogSink* sink);
};

}  // namespace bg::engine
