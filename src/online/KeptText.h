// KeptText: the text in which a restarted process finds what it kept of an online match (its
// seat, SeatText; the game's document around it). One record a line, its words separated by
// single spaces: a key, then numbers in decimal and bytes as "x" and lowercase hex, so that
// any bytes, none included, make one word. Reading is strict: anything else throws
// KeptTextError naming the line, so a damaged text is refused whole, never half used.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace bg {

class KeptTextError : public std::runtime_error {
public:
    explicit KeptTextError(const std::string& message) : std::runtime_error(message) {}
};

// `bytes` as one word.
std::string KeptBytes(std::string_view bytes);

class KeptTextReader {
public:
    explicit KeptTextReader(std::string_view text) : text_(text) {}

    // Whether the next line's key is `key`.
    bool Next(std::string_view key) const;
    // The words after the key of the next line, which must be `key` with `count` of them.
    std::vector<std::string_view> Line(std::string_view key, std::size_t count);
    // The same with any number of words.
    std::vector<std::string_view> AnyLine(std::string_view key);
    // The text after the lines read so far.
    std::string_view Rest() const { return text_.substr(at_); }
    // How many lines have been read.
    int LinesRead() const { return line_; }

    std::uint32_t Number(std::string_view word,
                         std::uint32_t max = std::numeric_limits<std::uint32_t>::max()) const;
    bool Flag(std::string_view word) const;
    // Bytes of `size` (any size when npos).
    std::string Bytes(std::string_view word, std::size_t size = std::string::npos) const;
    [[noreturn]] void Fail(const std::string& what) const;

private:
    std::string_view NextLine() const;

    std::string_view text_;
    std::size_t at_ = 0;
    int line_ = 0;
};

}  // namespace bg
