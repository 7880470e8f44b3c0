/*
 * Writes each entry as one JSON line to stderr when its level reaches a process-wide threshold.
 * The threshold is atomic, so a filtered entry costs no lock, and the line is fully built before
 * the mutex is taken for the write. ParseLevel compares against the same names that Write prints.
 */
#include "server/core/Log.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <type_traits>

#include "server/core/TimeText.h"

namespace bg::server {

std::mutex Log::mutex_;
std::atomic<LogLevel> Log::level_{LogLevel::Info};

namespace {

constexpr std::string_view LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warn:
            return "warn";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

}  // namespace

void Log::SetLevel(LogLevel level) {
    level_.store(level);
}

bool Log::Enabled(LogLevel level) {
    return level >= level_.load();
}

// The match is exact and case-sensitive; on failure `level` keeps the caller's value.
bool Log::ParseLevel(std::string_view text, LogLevel& level) {
    for (LogLevel l : {LogLevel::Debug, LogLevel::Info, LogLevel::Warn, LogLevel::Error}) {
        if (text == LevelName(l)) {
            level = l;
            return true;
        }
    }
    return false;
}

void Log::Write(LogLevel level, std::string_view message, std::initializer_list<Field> fields) {
    if (!Enabled(level)) {
        return;
    }
    // Log lines carry real time even under a test clock: they are read by people.
    const auto nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    // The ordered variant keeps insertion order, so ts, level and msg lead the line. A field that
    // reuses one of these keys overwrites its value.
    nlohmann::ordered_json line;
    line["ts"] = TimeText(nowMs);
    line["level"] = LevelName(level);
    line["msg"] = message;
    for (const Field& field : fields) {
        const std::string key(field.first);
        std::visit(
            [&](const auto& v) {
                if constexpr (!std::is_same_v<std::decay_t<decltype(v)>, std::monostate>) {
                    line[key] = v;
                }
            },
            field.second);
    }
    // Invalid UTF-8 is replaced, where the default handler would throw. Newlines inside values
    // come out escaped, so an entry stays on one line.
    const std::string text =
        line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    std::lock_guard lock(mutex_);
    // A log nobody reads any more (a closed pipe) loses the line; the server carries on.
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
    // The stream's error flag is sticky; clearing it keeps one failed write from marking later
    // ones.
    std::clearerr(stderr);
}

}  // namespace bg::server
