// UTF-8 for the backends: decoding text into code points for drawing (malformed bytes become
// U+FFFD so a bad string never stops a label from drawing) and encoding one code point
// (typed characters, shaped text).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bg::platform::desktop {

std::vector<char32_t> DecodeUtf8(std::string_view text);
// Appends the UTF-8 form of `c` to `out`; a value above U+10FFFF has none and adds nothing.
void AppendUtf8(char32_t c, std::string& out);

}  // namespace bg::platform::desktop
