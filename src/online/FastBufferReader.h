#pragma once
// Reads values written by FastBufferWriter from a received payload. Reading past the end,
// or a text longer than a fixed text may hold, throws: the payload came from another device.

#include <cstddef>
#include <string>
#include <string_view>

#include "online/FixedString64Bytes.h"

namespace bg {

class FastBufferReader {
public:
    explicit FastBufferReader(std::string_view bytes) : bytes_(bytes) {}

    void ReadValueSafe(FixedString64Bytes& value);

private:
    std::string_view bytes_;
    std::size_t position_ = 0;
};

}  // namespace bg
