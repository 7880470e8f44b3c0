// UnicodeShaper: the browser's right-to-left shaper (platform/TextShaper.h), from tables
// generated out of the Unicode Character Database at build time, with the same output as
// the desktop's FriBidi shaping.
// One line of text is a right-to-left paragraph: diacritics are dropped, Western digits
// become Eastern Arabic ones, Arabic letters take their joining forms (lam-alef as one
// ligature), the bidirectional algorithm's weak, neutral and implicit rules give each
// character a level, mirrored characters at odd levels are mirrored, and the line is
// reordered into visual order. Lines ('\n') are shaped one by one.
#pragma once

#include <string>
#include <string_view>

#include "platform/TextShaper.h"

namespace bg::platform::web {

class UnicodeShaper final : public TextShaper {
public:
    // UTF-8 in and out; invalid sequences are dropped.
    std::string Shape(std::string_view text) const override;
};

}  // namespace bg::platform::web
