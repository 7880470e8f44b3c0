/*
 * Converts between UTF-8 bytes and code points. The decoder takes the length from the lead byte,
 * gathers six bits from each byte after it, then checks the value before accepting it. The encoder
 * picks the shortest form for the value and splits it the same way.
 */
#include "backends/desktop/Utf8.h"

namespace bg::platform::desktop {

std::vector<char32_t> DecodeUtf8(std::string_view text) {
    constexpr char32_t kReplacement = 0xFFFD;
    std::vector<char32_t> out;
    // Every code point or replacement stands for at least one byte, so this is enough for any
    // input.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t c = 0;
        if (lead < 0x80) {
            length = 1;
            c = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            c = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            c = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            c = lead & 0x07;
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // A sequence cut off by the end of the text: all that remains becomes one replacement and
        // decoding stops.
        if (i + static_cast<size_t>(length) > text.size()) {
            out.push_back(kReplacement);
            break;
        }
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            // For E2 82 AC the lead gives 2, then `c` becomes 0x82, then 0x20AC.
            c = (c << 6) | (next & 0x3F);
        }
        // A value that would fit a shorter form is refused: C1 BF would give 0x7F, which needs one
        // byte.
        const bool overlong =
            (length == 2 && c < 0x80) || (length == 3 && c < 0x800) || (length == 4 && c < 0x10000);
        if (!valid || overlong || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out.push_back(kReplacement);
            // Stepping a single byte lets a valid character right after the bad lead still be
            // decoded.
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<size_t>(length);
    }
    return out;
}

void AppendUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x110000) {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace bg::platform::desktop
