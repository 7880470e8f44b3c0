/*
 * Reads and writes the line-based text of kept state, where a line is a key followed by words
 * separated by single spaces. AnyLine takes the next line and moves at_ and line_ past it, while
 * Next only looks ahead. Number, Flag and Bytes then convert single words, and whatever does not
 * fit goes to Fail, which throws with the current line number.
 */
#include "online/KeptText.h"

namespace bg {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// Two spaces in a row give an empty word, which the converters refuse. An empty line gives one
// empty word, so the result has at least one element and front() in AnyLine is valid.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t start = 0;
    for (;;) {
        const std::size_t space = line.find(' ', start);
        words.push_back(line.substr(start, space - start));
        if (space == std::string_view::npos) {
            return words;
        }
        start = space + 1;
    }
}

}  // namespace

std::string KeptBytes(std::string_view bytes) {
    // The leading x keeps an empty string visible as a word. "Hi" becomes x4869.
    std::string word = "x";
    for (const char c : bytes) {
        // Made unsigned first, since a negative char would give an index outside the digits.
        const auto byte = static_cast<unsigned char>(c);
        word += kHexDigits[byte >> 4];
        word += kHexDigits[byte & 0xf];
    }
    return word;
}

std::string_view KeptTextReader::NextLine() const {
    const std::size_t end = text_.find('\n', at_);
    return end == std::string_view::npos ? std::string_view() : text_.substr(at_, end - at_);
}

bool KeptTextReader::Next(std::string_view key) const {
    const std::string_view line = NextLine();
    return line.substr(0, line.find(' ')) == key;
}

std::vector<std::string_view> KeptTextReader::AnyLine(std::string_view key) {
    // A last line without its newline counts as cut short, even if its words look complete. line_
    // is raised first so that the error names the line that was expected.
    if (text_.find('\n', at_) == std::string_view::npos) {
        ++line_;
        Fail("cut short: '" + std::string(key) + "' expected");
    }
    const std::string_view line = NextLine();
    at_ += line.size() + 1;
    ++line_;
    std::vector<std::string_view> words = Words(line);
    if (words.front() != key) {
        Fail("'" + std::string(key) + "' expected");
    }
    words.erase(words.begin());
    return words;
}

std::vector<std::string_view> KeptTextReader::Line(std::string_view key, std::size_t count) {
    std::vector<std::string_view> words = AnyLine(key);
    if (words.size() != count) {
        Fail("'" + std::string(key) + "' takes " + std::to_string(count) + " words");
    }
    return words;
}

std::uint32_t KeptTextReader::Number(std::string_view word, std::uint32_t max) const {
    // Ten digits are enough for the largest 32-bit value, 4294967295, and cannot overflow the
    // 64-bit sum, so the range can be checked once after the loop.
    if (word.empty() || word.size() > 10) {
        Fail("not a number");
    }
    std::uint64_t value = 0;
    for (const char c : word) {
        if (c < '0' || c > '9') {
            Fail("not a number");
        }
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (value > max) {
        Fail("a number over " + std::to_string(max));
    }
    return static_cast<std::uint32_t>(value);
}

bool KeptTextReader::Flag(std::string_view word) const {
    return Number(word, 1) == 1;
}

std::string KeptTextReader::Bytes(std::string_view word, std::size_t size) const {
    // The x and whole pairs of digits make an odd length: "x" alone is empty bytes, "x4" is
    // refused. This also keeps word[i + 1] within the word.
    if (word.empty() || word[0] != 'x' || word.size() % 2 == 0) {
        Fail("not bytes");
    }
    std::string bytes;
    for (std::size_t i = 1; i < word.size(); i += 2) {
        const int high = HexValue(word[i]);
        const int low = HexValue(word[i + 1]);
        if (high < 0 || low < 0) {
            Fail("not bytes");
        }
        bytes += static_cast<char>(high * 16 + low);
    }
    // With npos as the size, any length is accepted.
    if (size != std::string::npos && bytes.size() != size) {
        Fail(std::to_string(size) + " bytes expected");
    }
    return bytes;
}

// Does not return, and the callers rely on that: they go on after a failed check without a return
// of their own.
void KeptTextReader::Fail(const std::string& what) const {
    throw KeptTextError("line " + std::to_string(line_) + ": " + what);
}

}  // namespace bg
