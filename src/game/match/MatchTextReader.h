// MatchTextReader: the lines of a saved match as MatchText reads them: split at single
// spaces, numbers and words checked, names unescaped (%XX for "%", control bytes and DEL),
// and every fault thrown as a MatchTextError naming the line. Only MatchText uses it.
#pragma once

#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include "game/match/MatchText.h"

namespace bg::matchtext {

// Serves both directions. Unescaped looks digits up here too, so "%0A" is read and "%0a" is
// refused.
inline constexpr std::string_view kHex = "0123456789ABCDEF";

inline bool NeedsEscape(unsigned char byte) {
    return byte < 0x20 || byte == 0x7f || byte == '%';
}

// A line feed becomes "%0A" and a percent sign "%25", so a name stays on its line and reads back
// unchanged. Spaces and bytes from 0x80 up pass as they are, which leaves UTF-8 names intact.
inline std::string Escaped(std::string_view name) {
    std::string out;
    for (const char c : name) {
        // Where char is signed, a byte from 0x80 up would be negative; as unsigned, byte >> 4
        // stays within 0 to 15.
        const auto byte = static_cast<unsigned char>(c);
        if (NeedsEscape(byte)) {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

// Splits the text into lines once, then hands them out in order through Take, the one method that
// moves on. The lines and the fields are views into the caller's text, which must outlive the
// Reader and whatever Take returned.
class Reader {
public:
    explicit Reader(std::string_view text) {
        if (!text.empty() && text.back() == '\n') {
            text.remove_suffix(1);
        }
        std::size_t start = 0;
        // With `<=`, a newline at the very end still yields the empty line after it: "end\n\n"
        // loses one newline above and gives "end" and "". An empty text gives one empty line.
        while (start <= text.size()) {
            const std::size_t end = text.find('\n', start);
            lines_.push_back(text.substr(
                start, end == std::string_view::npos ? text.size() - start : end - start));
            if (end == std::string_view::npos) {
                break;
            }
            start = end + 1;
        }
    }

    bool AtEnd() const { return next_ >= lines_.size(); }
    // next_ counts from 0 and already stands past the line taken last, so it equals that line's
    // number counted from 1.
    int LineNumber() const { return static_cast<int>(next_); }  // of the line taken last

    // The next line split at single spaces; `restFrom` joins the fields from that one on
    // (a name may hold spaces).
    std::vector<std::string_view> Take(std::size_t restFrom = 0) {
        if (AtEnd()) {
            throw MatchTextError("the saved match is cut short: it has no end line");
        }
        const std::string_view line = lines_[next_++];
        std::vector<std::string_view> fields;
        std::size_t start = 0;
        while (true) {
            if (restFrom != 0 && fields.size() == restFrom) {
                fields.push_back(line.substr(start));
                break;
            }
            // Two spaces in a row make an empty field between them, so "move  3" has three fields
            // and Expect refuses it.
            const std::size_t space = line.find(' ', start);
            fields.push_back(line.substr(
                start, space == std::string_view::npos ? std::string_view::npos : space - start));
            if (space == std::string_view::npos) {
                break;
            }
            start = space + 1;
        }
        return fields;
    }

    [[noreturn]] void Fail(const std::string& what) const {
        throw MatchTextError("line " + std::to_string(LineNumber()) + ": " + what);
    }

    // The whole field must be the number: "3x", "+3", an empty field and a value too large for int
    // all fail, while "-1" is read. Ranges are left to the caller.
    int Number(std::string_view field) const {
        int value = 0;
        const char* end = field.data() + field.size();
        const auto [ptr, error] = std::from_chars(field.data(), end, value);
        if (field.empty() || error != std::errc() || ptr != end) {
            Fail("\"" + Escaped(field) + "\" is not a whole number");
        }
        return value;
    }

    // `count` includes the word itself, so "move 3" is checked with 2 and the message speaks of 1
    // value.
    void Expect(const std::vector<std::string_view>& fields, std::string_view word,
                std::size_t count) const {
        if (fields[0] != word) {
            Fail("expected \"" + std::string(word) + "\", found \"" + Escaped(fields[0]) + "\"");
        }
        if (fields.size() != count) {
            Fail("\"" + std::string(word) + "\" takes " + std::to_string(count - 1) +
                 " values, found " + std::to_string(fields.size() - 1));
        }
    }

    template <typename T, std::size_t N>
    T Choice(std::string_view field, const std::string_view (&words)[N], const char* what) const {
        for (std::size_t i = 0; i < N; ++i) {
            if (words[i] == field) {
                return static_cast<T>(i);
            }
        }
        Fail("\"" + Escaped(field) + "\" is not a " + what);
    }

    std::string Unescaped(std::string_view name) const {
        std::string out;
        for (std::size_t i = 0; i < name.size(); ++i) {
            const auto byte = static_cast<unsigned char>(name[i]);
            if (byte != '%') {
                if (NeedsEscape(byte)) {
                    Fail("a name holds a control character");
                }
                out += name[i];
                continue;
            }
            // Both digits must lie inside the name: in "ab%4" the sign is at 2 and the size is 4,
            // so 2 + 2 reaches the end and fails.
            if (i + 2 >= name.size()) {
                Fail("a name ends in a broken %XX escape");
            }
            const std::size_t high = kHex.find(name[i + 1]);
            const std::size_t low = kHex.find(name[i + 2]);
            if (high == std::string_view::npos || low == std::string_view::npos) {
                Fail("a name has a broken %XX escape");
            }
            // "%41" gives 4 * 16 + 1 = 65, the letter A. The two digits are then skipped, and the
            // loop steps past the last one.
            out += static_cast<char>(high * 16 + low);
            i += 2;
        }
        return out;
    }

private:
    std::vector<std::string_view> lines_;
    std::size_t next_ = 0;
};

}  // namespace bg::matchtext
