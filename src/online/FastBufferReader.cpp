/*
 * Reads length-prefixed texts one after another from a payload, checking each length against the
 * bytes left before using it. position_ never passes the end, so the unsigned subtractions cannot
 * wrap.
 */
#include "online/FastBufferReader.h"

#include <stdexcept>

namespace bg {

void FastBufferReader::ReadValueSafe(FixedString64Bytes& value) {
    if (bytes_.size() - position_ < 2) {
        throw std::out_of_range("payload too short for a text");
    }
    const std::size_t length =
        static_cast<unsigned char>(bytes_[position_]) |
        (static_cast<std::size_t>(static_cast<unsigned char>(bytes_[position_ + 1])) << 8);
    position_ += 2;
    // The capacity is tested here because the FixedString64Bytes constructor would quietly shorten
    // a longer text instead of refusing it.
    if (length > FixedString64Bytes::kCapacityBytes || bytes_.size() - position_ < length) {
        throw std::out_of_range("payload text has a bad length");
    }
    value = FixedString64Bytes(std::string_view(bytes_).substr(position_, length));
    position_ += length;
}

}  // namespace bg
