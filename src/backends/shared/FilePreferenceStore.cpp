/*
 * Keeps preferences in memory and mirrors them to a line-based text file. The constructor loads
 * the file, getters and setters work on memory_, and setters and DeleteKey mark the store dirty
 * until a Save succeeds. Serialize and Parse are counterparts: a header line, one typed entry per
 * line and an end mark, with Escape and Unescape keeping tabs and line breaks inside keys and
 * values from splitting an entry.
 */
#include "backends/shared/FilePreferenceStore.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

#include "engine/Log.h"

namespace bg::platform {
namespace {

constexpr const char* kHeader = "bg-preferences 1";

// Keys and values are written with \\, \n, \t and \r escaped so every entry is one line.
std::string Escape(const std::string& text) {
    // Backslash itself must be escaped too, or a stored backslash followed by "n" would read back
    // as a line break.
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Reverses Escape and returns false for anything Escape cannot produce after a backslash: an
// unknown letter, or the end of the text. `out` may then hold a partial result.
bool Unescape(const std::string& text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size()) {
            return false;
        }
        switch (text[i]) {
            case '\\':
                out += '\\';
                break;
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            default:
                return false;
        }
    }
    return true;
}

// Writes `content` to `path` completely and flushes it to the disk.
bool WriteDurably(const std::string& path, const std::string& content) {
    // Truncation discards what an interrupted save may have left in the file; a newly created one
    // is readable and writable by its owner only.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    std::size_t written = 0;
    while (written < content.size()) {
        // write may accept fewer bytes than asked: if 60 of 100 are taken, the next round offers
        // the remaining 40 from offset 60. An interrupted call is simply repeated.
        const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            ::close(fd);
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    const bool synced = ::fsync(fd) == 0;
    // close comes first in the condition so that the descriptor is released even when the flush
    // failed.
    return ::close(fd) == 0 && synced;
}

}  // namespace

FilePreferenceStore::FilePreferenceStore(std::string path) : path_(std::move(path)) {
    Load();
}

FilePreferenceStore::~FilePreferenceStore() {
    // Loading does not set dirty_, so a corrupt file stays as it is until a preference is changed
    // or Save is called.
    if (dirty_) {
        Save();
    }
}

bool FilePreferenceStore::HasKey(const std::string& key) const {
    return memory_.HasKey(key);
}

std::string FilePreferenceStore::GetString(const std::string& key,
                                           const std::string& fallback) const {
    return memory_.GetString(key, fallback);
}

int FilePreferenceStore::GetInt(const std::string& key, int fallback) const {
    return memory_.GetInt(key, fallback);
}

void FilePreferenceStore::SetString(const std::string& key, const std::string& value) {
    memory_.SetString(key, value);
    dirty_ = true;
}

void FilePreferenceStore::SetInt(const std::string& key, int value) {
    memory_.SetInt(key, value);
    dirty_ = true;
}

void FilePreferenceStore::DeleteKey(const std::string& key) {
    memory_.DeleteKey(key);
    dirty_ = true;
}

void FilePreferenceStore::Load() {
    std::ifstream file(path_, std::ios::binary);
    if (!file) {
        return;  // no file yet: defaults
    }
    std::ostringstream content;
    content << file.rdbuf();
    // Parse may fail after storing some entries, so it fills a local map, and memory_ takes it
    // over only when the whole file was valid.
    PreferenceValues values;
    if (!file.bad() && Parse(content.str(), values)) {
        memory_.values = std::move(values);
        return;
    }
    engine::Log::Error("Preferences file " + path_ + " is unreadable or corrupt; using defaults");
}

void FilePreferenceStore::Save() {
    std::error_code error;
    const std::filesystem::path target(path_);
    if (target.has_parent_path()) {
        // The error is not checked here: if the folder is still missing, opening the temporary
        // file fails and is logged below.
        std::filesystem::create_directories(target.parent_path(), error);
    }
    const std::string temporary = path_ + ".tmp";
    if (!WriteDurably(temporary, Serialize(memory_.values))) {
        engine::Log::Error("Could not write preferences to " + temporary + ": " +
                           std::strerror(errno));
        return;
    }
    if (std::rename(temporary.c_str(), path_.c_str()) != 0) {
        engine::Log::Error("Could not replace preferences file " + path_ + ": " +
                           std::strerror(errno));
        return;
    }
    // Reached only after the rename. A failed save leaves dirty_ as it was, so unsaved changes are
    // tried again by the next Save or the destructor.
    dirty_ = false;
}

std::string FilePreferenceStore::DefaultPath(const std::string& appName) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // An empty variable counts as unset. Without HOME as well, the path starts at the working
    // directory: "./.config/<app>/preferences".
    if (config != nullptr && *config != '\0') {
        return std::string(config) + "/" + appName + "/preferences";
    }
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : ".") + "/.config/" + appName + "/preferences";
}

// Strict on purpose of detecting damage: one bad line rejects the whole content. Entries are added
// to `out` without clearing it, and a repeated key keeps its last value.
bool FilePreferenceStore::Parse(const std::string& content, PreferenceValues& out) {
    std::istringstream lines(content);
    std::string line;
    if (!std::getline(lines, line) || line != kHeader) {
        return false;
    }
    bool ended = false;
    while (std::getline(lines, line)) {
        if (line == "end") {
            ended = true;
            continue;
        }
        if (ended) {
            return false;  // nothing may follow the end mark
        }
        // "s<TAB>key<TAB>value" or "i<TAB>key<TAB>number"
        const auto first = line.find('\t');
        // npos is passed through, since npos + 1 would wrap to 0 and search from the start. The
        // one npos test below then covers a missing first or second tab.
        const auto second = first == std::string::npos ? first : line.find('\t', first + 1);
        if (second == std::string::npos || first != 1) {
            return false;
        }
        std::string key;
        std::string value;
        // In "i<TAB>volume<TAB>7" the tabs are at 1 and 8, so the key is the 6 characters from 2
        // and the value starts at 9.
        if (!Unescape(line.substr(first + 1, second - first - 1), key) ||
            !Unescape(line.substr(second + 1), value)) {
            return false;
        }
        if (line[0] == 's') {
            out[key] = value;
        } else if (line[0] == 'i') {
            int number = 0;
            const auto [end, status] =
                std::from_chars(value.data(), value.data() + value.size(), number);
            // from_chars stops at the first character that is not part of the number, so "12x" is
            // caught by the end check and a number too large for int by the status.
            if (status != std::errc() || end != value.data() + value.size()) {
                return false;
            }
            out[key] = number;
        } else {
            return false;
        }
    }
    return ended;  // a file without its end mark was cut short
}

// A store holding only volume = 7 gives three lines: the header, "i<TAB>volume<TAB>7" and "end".
// An empty store still gets the header and the end mark, which Parse requires.
std::string FilePreferenceStore::Serialize(const PreferenceValues& values) {
    std::string out = std::string(kHeader) + "\n";
    for (const auto& [key, value] : values) {
        if (std::holds_alternative<int>(value)) {
            out += "i\t" + Escape(key) + "\t" + std::to_string(std::get<int>(value)) + "\n";
        } else {
            out += "s\t" + Escape(key) + "\t" + Escape(std::get<std::string>(value)) + "\n";
        }
    }
    return out + "end\n";
}

}  // namespace bg::platform
