// EmojiSequences: where an emoji begins in text and how many code points it takes, so that
// a face with a skin tone, a family joined by U+200D, a flag or a keycap is drawn as the one
// picture it is; and the code points drawn as nothing (joiners, variation selectors, tags,
// direction marks). The pictographic ranges are Unicode's Extended_Pictographic blocks,
// slightly widened: a code point there that no emoji picture has is drawn as text.
#pragma once

#include <cstddef>
#include <span>

namespace bg::platform::desktop {

struct EmojiSequence {
    size_t length = 0;    // code points; 0 when no emoji starts here
    bool colour = false;  // drawn as a picture: the emoji has emoji presentation
};

// The emoji sequence that starts at text[at].
EmojiSequence EmojiSequenceAt(std::span<const char32_t> text, size_t at);
// Whether `c` takes no room and has no picture of its own.
bool IsInvisible(char32_t c);

}  // namespace bg::platform::desktop
