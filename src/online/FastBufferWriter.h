#pragma once
// Payload writer of a named message: a buffer of fixed capacity that never grows. Writing
// past the capacity throws and leaves the buffer unchanged.

#include <cstddef>
#include <string>

#include "online/FixedString64Bytes.h"

namespace bg {

class FastBufferWriter {
public:
    explicit FastBufferWriter(std::size_t capacity);

    // Two bytes of length (little-endian), then the UTF-8 bytes.
    void WriteValueSafe(const FixedString64Bytes& value);
    const std::string& Bytes() const { return bytes_; }

private:
    std::size_t capacity_;
    std::string bytes_;
};

}  // namespace bg
