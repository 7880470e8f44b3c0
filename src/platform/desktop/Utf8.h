// Decoding UTF-8 into code points for text drawing. Malformed bytes become U+FFFD so a bad
// string never stops a label from drawing.
#pragma once

#include <string_view>
#include <vector>

namespace bg::platform::desktop {

std::vector<char32_t> DecodeUtf8(std::string_view text);

}  // namespace bg::platform::desktop
