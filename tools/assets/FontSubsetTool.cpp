// bg-font-subset INPUT FACE OUTPUT RANGE...
//
// Writes the glyphs face FACE of the font file INPUT (a collection may hold several) has for
// the code points of the RANGEs (hexadecimal, "4E00-9FFF" or "3000") into OUTPUT, a font of
// its own (HarfBuzz's subsetter): the window's fallback for names in scripts the game's own
// fonts lack, without the tens of megabytes of a whole collection. Runs at build time only.
#include <hb-subset.h>
#include <hb.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Adds "A-B" or "A" (hexadecimal code points) to `set`; false when malformed.
bool AddRange(const std::string& range, hb_set_t* set) {
    const size_t dash = range.find('-');
    char* end = nullptr;
    const unsigned long first = std::strtoul(range.c_str(), &end, 16);
    if (end == range.c_str()) {
        return false;
    }
    unsigned long last = first;
    if (dash != std::string::npos) {
        const char* from = range.c_str() + dash + 1;
        last = std::strtoul(from, &end, 16);
        if (end == from) {
            return false;
        }
    }
    if (*end != '\0' || last < first || last > 0x10FFFF) {
        return false;
    }
    hb_set_add_range(set, static_cast<hb_codepoint_t>(first), static_cast<hb_codepoint_t>(last));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: bg-font-subset INPUT FACE OUTPUT RANGE...\n");
        return 2;
    }
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(argv[1]);
    if (blob == nullptr) {
        std::fprintf(stderr, "bg-font-subset: cannot read %s\n", argv[1]);
        return 1;
    }
    const unsigned faceIndex = static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10));
    if (faceIndex >= hb_face_count(blob)) {
        std::fprintf(stderr, "bg-font-subset: %s has no face %u\n", argv[1], faceIndex);
        return 1;
    }
    hb_face_t* face = hb_face_create(blob, faceIndex);
    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    if (input == nullptr) {
        std::fprintf(stderr, "bg-font-subset: out of memory\n");
        return 1;
    }
    hb_set_t* codepoints = hb_subset_input_unicode_set(input);
    for (int i = 4; i < argc; ++i) {
        if (!AddRange(argv[i], codepoints)) {
            std::fprintf(stderr, "bg-font-subset: not a range of code points: %s\n", argv[i]);
            return 2;
        }
    }
    // Hinting is of no use to a renderer that does not hint; it is a good part of the size.
    hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_NO_HINTING);
    hb_face_t* subset = hb_subset_or_fail(face, input);
    if (subset == nullptr) {
        std::fprintf(stderr, "bg-font-subset: subsetting %s failed\n", argv[1]);
        return 1;
    }
    hb_blob_t* result = hb_face_reference_blob(subset);
    unsigned length = 0;
    const char* data = hb_blob_get_data(result, &length);
    FILE* out = std::fopen(argv[3], "wb");
    if (out == nullptr || std::fwrite(data, 1, length, out) != length || std::fclose(out) != 0) {
        std::fprintf(stderr, "bg-font-subset: cannot write %s\n", argv[3]);
        return 1;
    }
    hb_blob_destroy(result);
    hb_face_destroy(subset);
    hb_subset_input_destroy(input);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
    return 0;
}
