// EmojiPack: the colour pictures of emoji sequences for the text of names, read on demand
// from the emoji pack file (EmojiPackFormat.h): the index when the pack is opened, one PNG
// when its emoji is first drawn. A missing, short or malformed file gives an empty pack
// (names then show the fonts' black and white emoji, or the replacement sign), never a crash.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <vector>

#include "backends/desktop/EmojiPackFormat.h"

namespace bg::platform::desktop {

struct EmojiPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // straight alpha, rows from the top
    float pixelsPerEm = 0;
};

class EmojiPack {
public:
    explicit EmojiPack(const std::filesystem::path& file);

    size_t Size() const { return entries_.size(); }
    // The picture of `sequence` (variation selectors are ignored), or none.
    std::optional<EmojiPicture> Find(std::span<const char32_t> sequence);

private:
    struct Entry {
        std::vector<char32_t> key;
        uint32_t offset = 0;
        uint32_t size = 0;
    };
    std::ifstream file_;
    float pixelsPerEm_ = 0;
    std::vector<Entry> entries_;  // sorted by key
};

}  // namespace bg::platform::desktop
