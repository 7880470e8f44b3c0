// Line breaking and glyph placement.
#include "backends/desktop/TextLayout.h"

#include "backends/desktop/LineBreaker.h"
#include "backends/desktop/Utf8.h"

namespace bg::platform::desktop {

namespace {

float MeasureRun(FontAtlas& fonts, const std::vector<char32_t>& text, size_t begin, size_t end,
                 int pixelSize) {
    float width = 0;
    for (size_t i = begin; i < end; ++i) {
        width += fonts.GetGlyph(text[i], pixelSize).advance;
        if (i + 1 < end) {
            width += fonts.Kerning(text[i], text[i + 1], pixelSize);
        }
    }
    return width;
}

}  // namespace

TextBlock LayoutText(FontAtlas& fonts, std::string_view utf8, int pixelSize, float maxWidth,
                     bool breakWords) {
    const std::vector<char32_t> text = DecodeUtf8(utf8);
    const FontMetrics metrics = fonts.Metrics(pixelSize);
    const float spaceWidth = fonts.GetGlyph(U' ', pixelSize).advance;

    const std::vector<LineRange> lines = BreakLines(
        text,
        [&](size_t begin, size_t end) { return MeasureRun(fonts, text, begin, end, pixelSize); },
        spaceWidth, maxWidth, breakWords);

    TextBlock block;
    block.pixelSize = pixelSize;
    for (size_t n = 0; n < lines.size(); ++n) {
        const auto [begin, end] = lines[n];
        const float baseline = metrics.ascent + metrics.lineHeight * static_cast<float>(n);
        float pen = 0;
        for (size_t i = begin; i < end; ++i) {
            const Glyph& glyph = fonts.GetGlyph(text[i], pixelSize);
            block.glyphs.push_back({&glyph, pen, baseline, static_cast<int>(n)});
            pen += glyph.advance;
            if (i + 1 < end) {
                pen += fonts.Kerning(text[i], text[i + 1], pixelSize);
            }
        }
        block.lineWidths.push_back(pen);
    }
    block.height = metrics.lineHeight * static_cast<float>(lines.size() - 1) + metrics.ascent +
                   metrics.descent;
    return block;
}

}  // namespace bg::platform::desktop
