/*
 * Puts itself in place of the engine's log sink and keeps the lines it is given until its
 * destructor puts the former sink back, so nested captures must end in reverse order.
 */
#include "backends/headless/LogCapture.h"

#include "engine/Log.h"

namespace bg::platform {

LogCapture::LogCapture() : previous_(engine::Log::SetSink(this)) {}

LogCapture::~LogCapture() {
    engine::Log::SetSink(previous_);
}

void LogCapture::Write(LogLevel level, std::string_view line) {
    // The view is copied because its characters may not outlive the call.
    lines.push_back({level, std::string(line)});
}

bool LogCapture::Contains(std::string_view part) const {
    for (const Line& line : lines) {
        if (line.text.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int count = 0;
    for (const Line& line : lines) {
        count += line.level == level ? 1 : 0;
    }
    return count;
}

}  // namespace bg::platform
