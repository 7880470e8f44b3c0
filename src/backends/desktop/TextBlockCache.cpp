// The label layout cache.
#include "backends/desktop/TextBlockCache.h"

#include "backends/desktop/TextFit.h"

namespace bg::platform::desktop {

const TextBlock& TextBlockCache::Get(const void* key, std::string_view text, int pixelSize,
                                     int minPixelSize, engine::Vec2 box, uint64_t frame) {
    auto [it, added] = entries_.try_emplace(key);
    Entry& entry = it->second;
    if (added || entry.text != text || entry.pixelSize != pixelSize ||
        entry.minPixelSize != minPixelSize || entry.box != box ||
        entry.generation != fonts_.Generation()) {
        entry.text = text;
        entry.pixelSize = pixelSize;
        entry.minPixelSize = minPixelSize;
        entry.box = box;
        entry.block = FitText(
            [&](int size, bool breakWords) {
                return LayoutText(fonts_, text, size, box.x, breakWords);
            },
            box, pixelSize, minPixelSize);
        // Laying out may have filled the atlas; the next frame's BeginFrame empties it and
        // so marks this layout old.
        entry.generation = fonts_.Generation();
    }
    entry.lastUsedFrame = frame;
    return entry.block;
}

void TextBlockCache::Evict(uint64_t frame, uint64_t maxAgeFrames) {
    std::erase_if(entries_, [&](const auto& item) {
        return frame - item.second.lastUsedFrame > maxAgeFrames;
    });
}

}  // namespace bg::platform::desktop
