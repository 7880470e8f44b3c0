/*
 * Sends log lines to the browser console, choosing the console method by level.
 */
#include "backends/web/WebLogSink.h"

#include <emscripten.h>

#include <string>

namespace bg::platform::web {

namespace {

// clang-format off
EM_JS(void, ConsoleWrite, (int error, const char* line), {
    const text = UTF8ToString(line);
    if (error)
        console.error(text);
    else
        console.log(text);
});
// clang-format on

}  // namespace

void WebLogSink::Write(LogLevel level, std::string_view line) {
    // A string_view need not end in a zero, so a terminated copy is made for UTF8ToString.
    ConsoleWrite(level == LogLevel::Error ? 1 : 0, std::string(line).c_str());
}

}  // namespace bg::platform::web
