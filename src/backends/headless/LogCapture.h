// Captures the engine log while it exists (tests). Restores the previous sink at the end.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/LogSink.h"

namespace bg::platform {

class LogCapture : public LogSink {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    ~LogCapture() override;

    void Write(LogLevel level, std::string_view line) override;
    bool Contains(std::string_view part) const;
    int Count(LogLevel level) const;

    std::vector<Line> lines;

private:
    LogSink* previous_;
};

}  // namespace bg::platform
