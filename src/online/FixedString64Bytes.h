#pragma once
// A text of fixed capacity as it travels in a match message: 64 bytes in all, of which at
// most 61 are UTF-8 text. A longer text keeps its longest prefix of whole characters.

#include <cstddef>
#include <string>
#include <string_view>

namespace bg {

class FixedString64Bytes {
public:
    static constexpr std::size_t kCapacityBytes = 61;

    FixedString64Bytes() = default;
    explicit FixedString64Bytes(std::string_view text);

    const std::string& Value() const { return text_; }

private:
    std::string text_;
};

}  // namespace bg
