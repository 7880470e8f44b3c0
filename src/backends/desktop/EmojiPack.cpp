// Reading the emoji pack.
#include "backends/desktop/EmojiPack.h"

#include <stb_image.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "engine/Log.h"

namespace bg::platform::desktop {

namespace {

// A PNG larger than any emoji picture is not one.
constexpr uint32_t kMaxPictureBytes = 1u << 20;
constexpr uint32_t kMaxEntries = 1u << 16;

// Assembled byte by byte, so the result does not depend on the host's byte order and `bytes` may
// have any alignment: {0x80, 0x01, 0, 0} gives 384.
uint32_t Word(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

}  // namespace

// A file that does not open leaves an empty pack without a log line. Entries are collected in a
// local list and stored only after the last one has passed, so the pack ends up either complete or
// empty. The stream stays open because Find reads the pictures from it.
EmojiPack::EmojiPack(const std::filesystem::path& file) : file_(file, std::ios::binary) {
    if (!file_) {
        return;
    }
    std::error_code error;
    const auto fileSize = std::filesystem::file_size(file, error);
    std::array<uint8_t, kEmojiPackHeaderBytes> header{};
    if (error || !file_.read(reinterpret_cast<char*>(header.data()), header.size()) ||
        std::memcmp(header.data(), kEmojiPackMagic, sizeof(kEmojiPackMagic)) != 0) {
        engine::Log::Error("emoji pack not readable: " + file.string());
        return;
    }
    const uint32_t pixelsPerEm = Word(header.data() + sizeof(kEmojiPackMagic));
    const uint32_t count = Word(header.data() + sizeof(kEmojiPackMagic) + 4);
    const size_t indexBytes = static_cast<size_t>(count) * kEmojiPackEntryWords * 4;
    std::vector<uint8_t> index(indexBytes);
    // Zero pixels per em is refused because FontAtlas::GetEmoji divides by it.
    if (pixelsPerEm == 0 || count > kMaxEntries || kEmojiPackHeaderBytes + indexBytes > fileSize ||
        !file_.read(reinterpret_cast<char*>(index.data()),
                    static_cast<std::streamsize>(index.size()))) {
        engine::Log::Error("emoji pack malformed: " + file.string());
        return;
    }
    std::vector<Entry> entries;
    entries.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        // An entry is 13 words, 52 bytes: the length at byte 0, the code points at 4 to 43, the
        // offset at 44 and the size at 48.
        const uint8_t* words = index.data() + static_cast<size_t>(i) * kEmojiPackEntryWords * 4;
        const uint32_t length = Word(words);
        Entry entry;
        entry.offset = Word(words + 4 * (1 + kEmojiPackMaxLength));
        entry.size = Word(words + 4 * (2 + kEmojiPackMaxLength));
        // The sum is taken in 64 bits: in 32 bits, offset 0xFFFFFFFF with size 2 would wrap to 1
        // and pass.
        if (length == 0 || length > kEmojiPackMaxLength || entry.size > kMaxPictureBytes ||
            static_cast<uint64_t>(entry.offset) + entry.size > fileSize) {
            engine::Log::Error("emoji pack malformed: " + file.string());
            return;
        }
        for (uint32_t k = 0; k < length; ++k) {
            entry.key.push_back(static_cast<char32_t>(Word(words + 4 * (1 + k))));
        }
        entries.push_back(std::move(entry));
    }
    // Sorted by the tool; sorting again keeps the search right whatever the file says.
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.key < b.key; });
    entries_ = std::move(entries);
    pixelsPerEm_ = static_cast<float>(pixelsPerEm);
}

// Binary search by the whole key. No stored key is empty, so variation selectors alone find
// nothing. Each call reads and decodes the PNG again; FontAtlas keeps the scaled result.
std::optional<EmojiPicture> EmojiPack::Find(std::span<const char32_t> sequence) {
    std::vector<char32_t> key;
    for (char32_t c : sequence) {
        if (!IsVariationSelector(c)) {
            key.push_back(c);
        }
    }
    const auto it =
        std::lower_bound(entries_.begin(), entries_.end(), key,
                         [](const Entry& e, const std::vector<char32_t>& k) { return e.key < k; });
    if (it == entries_.end() || it->key != key) {
        return std::nullopt;
    }
    std::vector<uint8_t> png(it->size);
    // A read that ran short leaves the stream's fail bit set, and later seeks would then fail too.
    file_.clear();
    if (!file_.seekg(it->offset) || !file_.read(reinterpret_cast<char*>(png.data()),
                                                static_cast<std::streamsize>(png.size()))) {
        return std::nullopt;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    // The last argument asks for four channels whatever the PNG holds, so the copy below can count
    // on width * height * 4 bytes.
    stbi_uc* pixels = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &width,
                                            &height, &channels, 4);
    if (pixels == nullptr) {
        return std::nullopt;
    }
    EmojiPicture picture{width, height, {}, pixelsPerEm_};
    picture.rgba.assign(pixels, pixels + static_cast<size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return picture;
}

}  // namespace bg::platform::desktop
