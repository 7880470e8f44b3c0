// Structured logging: one JSON object per line on stderr. Callers pass fields as
// key/value pairs; nothing secret (tokens, keys, MACs, codes) may be passed here.
#pragma once

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace bg::server {

enum class LogLevel { Debug = 0, Info = 1, Warn = 2, Error = 3 };

class Log {
public:
    // A field whose value is std::monostate is left out of the line.
    using Value = std::variant<std::monostate, std::string_view, std::int64_t, double, bool>;
    using Field = std::pair<std::string_view, Value>;

    static void SetLevel(LogLevel level);
    static bool Enabled(LogLevel level);
    static bool ParseLevel(std::string_view text, LogLevel& level);
    static void Write(LogLevel level, std::string_view message,
                      std::initializer_list<Field> fields = {});

private:
    static std::mutex mutex_;
    static std::atomic<LogLevel> level_;
};

}  // namespace bg::server
