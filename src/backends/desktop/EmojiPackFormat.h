// The emoji pack: the window's colour emoji for names, one picture per emoji sequence,
// written at build time by tools/assets' bg-emoji-pack and read by EmojiPack. All numbers
// are 32-bit little-endian:
//   "BGEMOJI1", the pictures' pixels per em, entry count,
//   entries (kEmojiPackEntryWords numbers each) sorted by their sequence: its length, its
//   code points (kEmojiPackMaxLength, the unused ones 0), the offset of its PNG from the
//   file's start and the PNG's size in bytes,
//   the PNGs, as the emoji font holds them.
// A sequence is kept without its variation selectors (U+FE0E, U+FE0F), so text typed with
// or without them finds the same picture.
#pragma once

#include <cstddef>
#include <cstdint>

namespace bg::platform::desktop {

inline constexpr char kEmojiPackMagic[8] = {'B', 'G', 'E', 'M', 'O', 'J', 'I', '1'};
inline constexpr size_t kEmojiPackMaxLength = 10;
inline constexpr size_t kEmojiPackEntryWords = kEmojiPackMaxLength + 3;
inline constexpr size_t kEmojiPackHeaderBytes = sizeof(kEmojiPackMagic) + 2 * sizeof(uint32_t);

inline constexpr bool IsVariationSelector(char32_t c) {
    return c == U'\ufe0e' || c == U'\ufe0f';
}

}  // namespace bg::platform::desktop
