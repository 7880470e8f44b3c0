/*
 * Appends length-prefixed texts to a buffer with a fixed limit, in the layout FastBufferReader
 * reads back.
 */
#include "online/FastBufferWriter.h"

#include <stdexcept>

namespace bg {

FastBufferWriter::FastBufferWriter(std::size_t capacity) : capacity_(capacity) {
    bytes_.reserve(capacity);
}

void FastBufferWriter::WriteValueSafe(const FixedString64Bytes& value) {
    const std::string& text = value.Value();
    // Tested before the first append, so a refusal leaves no half-written text. With capacity 10,
    // a 5-byte text takes 7 bytes and a second one would need 14, so it throws.
    if (bytes_.size() + 2 + text.size() > capacity_) {
        throw std::length_error("payload writer is full");
    }
    bytes_ += static_cast<char>(text.size() & 0xff);
    bytes_ += static_cast<char>((text.size() >> 8) & 0xff);
    bytes_ += text;
}

}  // namespace bg
