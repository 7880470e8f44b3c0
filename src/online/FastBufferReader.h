#pragma once
// Reads values written by FastBufferWriter from a received payload. Reading past the end,
// or a text longer than a fixed text may hold, throws: the payload came from another device.
// Holds its own copy of the bytes, so a handler may keep it beyond the delivery.

#include <cstddef>
#include <string>
#include <utility>

#include "online/FixedString64Bytes.h"

namespace bg {

class FastBufferReader {
public:
    explicit FastBufferReader(std::string bytes) : bytes_(std::move(bytes)) {}

    void ReadValueSafe(FixedString64Bytes& value);

private:
    std::string bytes_;
    std::size_t position_ = 0;
};

}  // namespace bg
