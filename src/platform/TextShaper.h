// Shapes right-to-left text (Arabic, Persian) for a text renderer that draws left to right.
//
// One fixed mode: letters take their contextual presentation forms (lam-alef as one
// ligature) and are ordered as a right-to-left paragraph in visual order; diacritics are
// dropped; Western digits become Eastern Arabic digits; a text of several lines is shaped
// line by line. Text without right-to-left letters keeps its letters (only its digits
// change). The desktop backend shapes with FriBidi, the browser's with tables generated
// from the Unicode data; both give the same output.
#pragma once

#include <string>
#include <string_view>

namespace bg::platform {

class TextShaper {
public:
    virtual ~TextShaper() = default;
    // `text` is UTF-8 in logical order; so is the result, in visual order. Invalid UTF-8
    // sequences are dropped.
    virtual std::string Shape(std::string_view text) const = 0;
};

}  // namespace bg::platform
