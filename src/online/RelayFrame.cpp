/*
 * Converts a relay frame to and from bytes; an unknown type byte is passed on unchecked.
 */
#include "online/RelayFrame.h"

namespace bg {

std::string RelayFrame::Encode() const {
    std::string bytes;
    bytes.reserve(kHeaderBytes + payload.size());
    bytes += static_cast<char>(type);
    // Highest byte first: peer 258 is written as 0, 0, 1, 2.
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes += static_cast<char>((peer >> shift) & 0xff);
    }
    bytes += payload;
    return bytes;
}

std::optional<RelayFrame> RelayFrame::Decode(std::string_view bytes) {
    if (bytes.size() < kHeaderBytes) {
        return std::nullopt;
    }
    RelayFrame frame;
    frame.type = static_cast<Type>(static_cast<unsigned char>(bytes[0]));
    for (int i = 1; i <= 4; ++i) {
        // Without the unsigned cast, bytes above 127 could sign-extend over the earlier ones.
        frame.peer = (frame.peer << 8) | static_cast<unsigned char>(bytes[i]);
    }
    frame.payload = bytes.substr(kHeaderBytes);
    return frame;
}

}  // namespace bg
