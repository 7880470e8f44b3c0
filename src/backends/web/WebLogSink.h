// WebLogSink: the game's log in the browser's console, errors as console errors.
#pragma once

#include "platform/LogSink.h"

namespace bg::platform::web {

class WebLogSink : public LogSink {
public:
    void Write(LogLevel level, std::string_view line) override;
};

}  // namespace bg::platform::web
