// bg-emoji-pack FONT EMOJI_TEST OUTPUT
//
// Packs the picture of every emoji a keyboard offers (the fully-qualified sequences and the
// components of Unicode's emoji-test.txt, EMOJI_TEST) as the colour emoji font FONT draws it
// (its own PNG of the glyph that HarfBuzz's shaping gives the sequence) into OUTPUT, the
// emoji pack of src/backends/desktop/EmojiPackFormat.h. A sequence the font draws as more
// than one glyph (newer than the font) is left out. Runs at build time only.
#include <hb-ot.h>
#include <hb.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "backends/desktop/EmojiPackFormat.h"

namespace {

using bg::platform::desktop::kEmojiPackMaxLength;

struct Entry {
    std::vector<char32_t> key;       // without variation selectors
    std::vector<char32_t> sequence;  // as listed, for shaping
    std::vector<uint8_t> png;
};

// The sequences of the lines "CODE POINTS ; fully-qualified # ..." and "; component".
std::vector<std::vector<char32_t>> ReadSequences(const char* path) {
    std::ifstream in(path);
    std::vector<std::vector<char32_t>> sequences;
    std::string line;
    while (std::getline(in, line)) {
        const size_t semicolon = line.find(';');
        if (line.empty() || line[0] == '#' || semicolon == std::string::npos) {
            continue;
        }
        const std::string status = line.substr(semicolon + 1, line.find('#') - semicolon - 1);
        if (status.find("fully-qualified") == std::string::npos &&
            status.find("component") == std::string::npos) {
            continue;
        }
        std::istringstream codes(line.substr(0, semicolon));
        std::vector<char32_t> sequence;
        std::string code;
        while (codes >> code) {
            sequence.push_back(static_cast<char32_t>(std::stoul(code, nullptr, 16)));
        }
        if (!sequence.empty()) {
            sequences.push_back(std::move(sequence));
        }
    }
    return sequences;
}

// A PNG's width: the first field of its header chunk, big-endian, after the signature and
// the chunk's length and type.
constexpr size_t kPngWidthEnd = 20;
unsigned PngWidth(const std::vector<uint8_t>& png) {
    return (unsigned{png[16]} << 24) | (unsigned{png[17]} << 16) | (unsigned{png[18]} << 8) |
           unsigned{png[19]};
}

void AppendWord(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: bg-emoji-pack FONT EMOJI_TEST OUTPUT\n");
        return 2;
    }
    const std::vector<std::vector<char32_t>> sequences = ReadSequences(argv[2]);
    if (sequences.empty()) {
        std::fprintf(stderr, "bg-emoji-pack: no emoji sequences in %s\n", argv[2]);
        return 1;
    }
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(argv[1]);
    if (blob == nullptr) {
        std::fprintf(stderr, "bg-emoji-pack: cannot open %s\n", argv[1]);
        return 1;
    }
    hb_face_t* face = hb_face_create(blob, 0);
    hb_font_t* font = hb_font_create(face);
    hb_buffer_t* buffer = hb_buffer_create();
    unsigned pixelsPerEm = 0;

    std::vector<Entry> entries;
    for (const std::vector<char32_t>& sequence : sequences) {
        Entry entry;
        entry.sequence = sequence;
        std::copy_if(sequence.begin(), sequence.end(), std::back_inserter(entry.key),
                     [](char32_t c) { return !bg::platform::desktop::IsVariationSelector(c); });
        if (entry.key.empty() || entry.key.size() > kEmojiPackMaxLength) {
            continue;
        }
        hb_buffer_clear_contents(buffer);
        hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(sequence.data()),
                            static_cast<int>(sequence.size()), 0, -1);
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(font, buffer, nullptr, 0);
        unsigned glyphCount = 0;
        const hb_glyph_info_t* glyphs = hb_buffer_get_glyph_infos(buffer, &glyphCount);
        if (glyphCount != 1 || glyphs[0].codepoint == 0) {
            continue;
        }
        hb_blob_t* png = hb_ot_color_glyph_reference_png(font, glyphs[0].codepoint);
        unsigned length = 0;
        const char* data = hb_blob_get_data(png, &length);
        entry.png.assign(data, data + length);
        hb_blob_destroy(png);
        hb_glyph_extents_t extents{};
        if (entry.png.size() < kPngWidthEnd ||
            !hb_font_get_glyph_extents(font, glyphs[0].codepoint, &extents) || extents.width <= 0) {
            continue;
        }
        // The strike's size: the picture's width in pixels against its width in font units.
        pixelsPerEm =
            PngWidth(entry.png) * hb_face_get_upem(face) / static_cast<unsigned>(extents.width);
        entries.push_back(std::move(entry));
    }
    hb_buffer_destroy(buffer);
    hb_font_destroy(font);
    hb_face_destroy(face);
    hb_blob_destroy(blob);

    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.key < b.key; });
    entries.erase(std::unique(entries.begin(), entries.end(),
                              [](const Entry& a, const Entry& b) { return a.key == b.key; }),
                  entries.end());

    std::vector<uint8_t> file(std::begin(bg::platform::desktop::kEmojiPackMagic),
                              std::end(bg::platform::desktop::kEmojiPackMagic));
    AppendWord(file, pixelsPerEm);
    AppendWord(file, static_cast<uint32_t>(entries.size()));
    size_t offset = bg::platform::desktop::kEmojiPackHeaderBytes +
                    entries.size() * bg::platform::desktop::kEmojiPackEntryWords * 4;
    for (const Entry& entry : entries) {
        AppendWord(file, static_cast<uint32_t>(entry.key.size()));
        for (size_t i = 0; i < kEmojiPackMaxLength; ++i) {
            AppendWord(file, i < entry.key.size() ? static_cast<uint32_t>(entry.key[i]) : 0u);
        }
        AppendWord(file, static_cast<uint32_t>(offset));
        AppendWord(file, static_cast<uint32_t>(entry.png.size()));
        offset += entry.png.size();
    }
    for (const Entry& entry : entries) {
        file.insert(file.end(), entry.png.begin(), entry.png.end());
    }
    std::ofstream out(argv[3], std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()),
              static_cast<std::streamsize>(file.size()));
    if (!out) {
        std::fprintf(stderr, "bg-emoji-pack: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
