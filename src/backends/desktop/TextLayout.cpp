// Line breaking and glyph placement.
#include "backends/desktop/TextLayout.h"

#include "backends/desktop/EmojiSequences.h"
#include "backends/desktop/LineBreaker.h"
#include "backends/desktop/Utf8.h"

namespace bg::platform::desktop {

namespace {

// The glyph each code point starts: an emoji sequence's picture stands on its first code
// point and the rest take no room (nullptr).
std::vector<const Glyph*> GlyphsOf(FontAtlas& fonts, const std::vector<char32_t>& text,
                                   int pixelSize) {
    std::vector<const Glyph*> glyphs(text.size(), nullptr);
    for (size_t i = 0; i < text.size();) {
        const EmojiSequence sequence = EmojiSequenceAt(text, i);
        if (sequence.length > 0 && sequence.colour) {
            // A picture takes the whole sequence at once: the entries after `i` stay null, so they
            // get no glyph and no advance later.
            if (const Glyph* picture =
                    fonts.GetEmoji(std::span(text).subspan(i, sequence.length), pixelSize)) {
                glyphs[i] = picture;
                i += sequence.length;
                continue;
            }
            // No picture for the whole sequence (a combination newer than the pictures):
            // its emoji one by one, the joiners unseen.
            if (sequence.length > 1) {
                // Only one code point is used up here, so the next pass looks for a sequence again
                // from the one after it.
                if (const Glyph* first = fonts.GetEmoji(std::span(text).subspan(i, 1), pixelSize)) {
                    glyphs[i] = first;
                    ++i;
                    continue;
                }
            }
        }
        // The vector and later the TextBlock keep this address, so the atlas must not move or free
        // the glyph while either is in use.
        glyphs[i] = &fonts.GetGlyph(text[i], pixelSize);
        ++i;
    }
    return glyphs;
}

// Shared by measuring and placing, so that both follow the same rule for widths. `end` closes the
// range: its last glyph gets no kerning with whatever comes after, such as the first glyph of the
// next line.
float Advance(FontAtlas& fonts, const std::vector<char32_t>& text,
              const std::vector<const Glyph*>& glyphs, size_t i, size_t end, int pixelSize) {
    if (glyphs[i] == nullptr) {
        return 0.0f;
    }
    float advance = glyphs[i]->advance;
    // Kerning applies between two neighbouring plain glyphs; colour pictures and null entries are
    // left out.
    if (i + 1 < end && glyphs[i + 1] != nullptr && !glyphs[i]->colour && !glyphs[i + 1]->colour) {
        advance += fonts.Kerning(text[i], text[i + 1], pixelSize);
    }
    return advance;
}

}  // namespace

TextBlock LayoutText(FontAtlas& fonts, std::string_view utf8, int pixelSize, float maxWidth,
                     bool breakWords) {
    const std::vector<char32_t> text = DecodeUtf8(utf8);
    const FontMetrics metrics = fonts.Metrics(pixelSize);
    const float spaceWidth = fonts.GetGlyph(U' ', pixelSize).advance;
    const std::vector<const Glyph*> glyphs = GlyphsOf(fonts, text, pixelSize);

    const std::vector<LineRange> lines = BreakLines(
        text,
        [&](size_t begin, size_t end) {
            float width = 0;
            for (size_t i = begin; i < end; ++i) {
                width += Advance(fonts, text, glyphs, i, end, pixelSize);
            }
            return width;
        },
        spaceWidth, maxWidth, breakWords);

    TextBlock block;
    block.pixelSize = pixelSize;
    for (size_t n = 0; n < lines.size(); ++n) {
        const auto [begin, end] = lines[n];
        // The first line sits one ascent below the top. With ascent 12 and line height 20 the
        // baselines are 12, 32 and 52.
        const float baseline = metrics.ascent + metrics.lineHeight * static_cast<float>(n);
        float pen = 0;
        for (size_t i = begin; i < end; ++i) {
            if (glyphs[i] != nullptr) {
                block.glyphs.push_back({glyphs[i], pen, baseline, static_cast<int>(n)});
            }
            pen += Advance(fonts, text, glyphs, i, end, pixelSize);
        }
        block.lineWidths.push_back(pen);
    }
    // Three lines with ascent 12, descent 4 and line height 20 give 2 * 20 + 12 + 4 = 56: the last
    // line counts only down to its descent.
    block.height = metrics.lineHeight * static_cast<float>(lines.size() - 1) + metrics.ascent +
                   metrics.descent;
    return block;
}

}  // namespace bg::platform::desktop
