// RtlShaper: turns Arabic or Persian text in logical order into the form a left-to-right
// text label displays correctly.
//
// One fixed mode: letters take their contextual presentation forms (FriBidi's Arabic
// joining and shaping, lam-alef ligatures included) and are ordered right to left as a
// right-to-left paragraph in visual order; diacritics are dropped; Western digits become
// Eastern Arabic digits; a text of several lines is shaped line by line. Text without
// right-to-left letters keeps its letters (only its digits change).
#pragma once

#include <string>
#include <string_view>

namespace bg {

class RtlShaper {
public:
    // `text` is UTF-8; so is the result. Invalid UTF-8 sequences are dropped.
    static std::string Shape(std::string_view text);
};

}  // namespace bg
