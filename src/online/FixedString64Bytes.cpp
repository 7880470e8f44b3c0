#include "online/FixedString64Bytes.h"

namespace bg {

namespace {

bool IsContinuationByte(char ch) {
    return (static_cast<unsigned char>(ch) & 0xc0) == 0x80;
}

}  // namespace

FixedString64Bytes::FixedString64Bytes(std::string_view text) {
    if (text.size() <= kCapacityBytes) {
        text_ = text;
        return;
    }
    // Cut before the character that would cross the limit: back up over continuation bytes.
    std::size_t cut = kCapacityBytes;
    while (cut > 0 && IsContinuationByte(text[cut])) {
        --cut;
    }
    text_ = text.substr(0, cut);
}

}  // namespace bg
