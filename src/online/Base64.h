#pragma once
// Standard base64 (RFC 4648, with padding), as the service sends key and id bytes.

#include <optional>
#include <string>
#include <string_view>

namespace bg {

class Base64 {
public:
    static std::string Encode(std::string_view bytes);
    // Nothing for text that is not valid padded base64.
    static std::optional<std::string> Decode(std::string_view text);
};

}  // namespace bg
