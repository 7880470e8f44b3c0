// Where log lines go: standard error in the app, a capture in tests.
#pragma once

#include <string_view>

namespace bg::platform {

enum class LogLevel { Info, Error };

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view line) = 0;
};

}  // namespace bg::platform
