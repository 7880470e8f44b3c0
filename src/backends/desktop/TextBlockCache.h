// TextBlockCache: the laid-out text of each label (fitted to its box, FitText), kept from
// frame to frame. A label's text is laid out again only when its text, pixel sizes or box
// changed or the font atlas was emptied, so a frame of unchanged labels lays out (and
// allocates) nothing. Entries of labels not drawn for a while are dropped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "backends/desktop/TextLayout.h"
#include "engine/Math.h"

namespace bg::platform::desktop {

class TextBlockCache {
public:
    explicit TextBlockCache(FontAtlas& fonts) : fonts_(fonts) {}

    // The layout of `text` for the label `key` in a box of `box` pixels (see FitText).
    const TextBlock& Get(const void* key, std::string_view text, int pixelSize, int minPixelSize,
                         engine::Vec2 box, uint64_t frame);
    // Drops the entries not used for more than `maxAgeFrames` frames.
    void Evict(uint64_t frame, uint64_t maxAgeFrames);
    size_t Size() const { return entries_.size(); }

private:
    struct Entry {
        std::string text;
        int pixelSize = 0;
        int minPixelSize = 0;
        engine::Vec2 box{0.0f};
        uint64_t generation = 0;
        uint64_t lastUsedFrame = 0;
        TextBlock block;
    };
    FontAtlas& fonts_;
    std::unordered_map<const void*, Entry> entries_;
};

}  // namespace bg::platform::desktop
