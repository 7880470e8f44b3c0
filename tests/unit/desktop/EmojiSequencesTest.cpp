// Emoji sequences in text: where one begins, how many code points its one picture takes,
// and whether it is drawn as a picture or as text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/desktop/EmojiSequences.h"
#include "backends/desktop/Utf8.h"

namespace bg::platform::desktop {
namespace {

// Short UTF-8 strings are decoded into code points and handed to two functions. EmojiSequenceAt,
// asked at index 0, must give the length and the colour of the picture that starts there, and
// IsInvisible must pick out the code points that need no width. Several texts go on after the
// picture, so a length that runs too far fails.
TEST(EmojiSequences, EachSequenceIsOnePictureOfItsOwnLength) {
    struct Case {
        const char* what;
        const char* text;
        // Counted in code points, not bytes: the family is three people and two joiners, 5; the
        // subdivision flag is the black flag, five tag letters and a closing tag, 7. Zero means
        // that no picture starts here.
        size_t length;
        bool colour;
    };
    for (const Case& c : {
             Case{"a face", "😀x", 1, true},
             Case{"a skin tone", "👍🏽x", 2, true},
             Case{"a family joined by U+200D", "👨‍👩‍👧x", 5, true},
             Case{"a profession with a skin tone", "👩🏾‍💻", 4, true},
             Case{"a flag: two regional indicators", "🇯🇵🇫🇷", 2, true},
             Case{"a lone regional indicator", "🇯x", 1, true},
             Case{"a keycap", "1️⃣2", 3, true},
             Case{"a keycap without its selector", "#⃣", 2, true},
             Case{"a subdivision flag: black flag and tags", "🏴󠁧󠁢󠁳󠁣󠁴󠁿x", 7,
                  true},
             Case{"a heart as text", "♥x", 1, false},
             Case{"a heart asked for as a picture", "❤️x", 2, true},
             Case{"a picture asked for as text", "😀︎", 2, false},
             Case{"a joiner with nothing after it", "😀‍", 1, true},
             Case{"a digit alone", "1x", 0, false},
             Case{"a letter", "Ann", 0, false},
             Case{"an ideograph", "山", 0, false},
         }) {
        SCOPED_TRACE(c.what);
        const std::vector<char32_t> text = DecodeUtf8(c.text);
        const EmojiSequence sequence = EmojiSequenceAt(text, 0);
        EXPECT_EQ(sequence.length, c.length);
        // With length 0 there is no picture, so the colour is left unchecked.
        if (c.length > 0) {
            EXPECT_EQ(sequence.colour, c.colour);
        }
    }
    // In an empty text even index 0 lies past the end, and the answer must still be length 0.
    EXPECT_EQ(EmojiSequenceAt(std::vector<char32_t>{}, 0).length, 0u);
}

TEST(EmojiSequences, JoinersSelectorsTagsAndMarksTakeNoRoom) {
    for (char32_t c : {U'\u200d', U'\u200c', U'\ufe0f', U'\ufe0e', U'\U000e0067', U'\u200f',
                       U'\u202e', U'\u2066', U'\ufeff'}) {
        EXPECT_TRUE(IsInvisible(c)) << std::hex << static_cast<unsigned>(c);
    }
    for (char32_t c : {U'a', U' ', U'\u0644', U'\u5c71', U'\U0001f600'}) {
        EXPECT_FALSE(IsInvisible(c)) << std::hex << static_cast<unsigned>(c);
    }
}

}  // namespace
}  // namespace bg::platform::desktop
