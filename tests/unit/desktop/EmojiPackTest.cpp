// The emoji pack file: a well-formed pack finds its pictures whether the text carries the
// variation selector or not, and a missing, foreign, cut-off or lying file gives an empty
// pack instead of a crash or a read outside the file.
#include <gtest/gtest.h>

#include <stb_image_write.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "backends/desktop/EmojiPack.h"

namespace bg::platform::desktop {
namespace {

// Writes the lowest byte first whatever the host's byte order: 0x2764 becomes 64 27 00 00.
void AppendWord(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

// Matches the write callback of stb_image_write, which passes `context` through untouched.
// Appending keeps the result right however many pieces the data arrives in.
void AppendPng(void* context, void* data, int size) {
    auto& out = *static_cast<std::vector<uint8_t>*>(context);
    out.insert(out.end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

// A pack of one 2x2 red picture for U+2764 (the heart), with `offsetShift` added to the
// offset its entry states.
std::vector<uint8_t> OneHeartPack(uint32_t offsetShift = 0) {
    const uint8_t red[16] = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    std::vector<uint8_t> png;
    // The last argument is the row stride: 2 pixels of 4 channels make 8 bytes.
    stbi_write_png_to_func(AppendPng, &png, 2, 2, 4, red, 8);
    std::vector<uint8_t> file(std::begin(kEmojiPackMagic), std::end(kEmojiPackMagic));
    AppendWord(file, 100);  // pixels per em
    AppendWord(file, 1);
    AppendWord(file, 1);
    // An entry has a fixed number of code point slots, so a shorter sequence is filled up with
    // zeros.
    for (size_t i = 0; i < kEmojiPackMaxLength; ++i) {
        AppendWord(file, i == 0 ? 0x2764u : 0u);
    }
    // The offset counts from the start of the file. Unshifted, it equals the header plus this one
    // entry, which is where the PNG bytes are appended below; a change to the layout above must
    // keep the two in step.
    AppendWord(file, static_cast<uint32_t>(kEmojiPackHeaderBytes + kEmojiPackEntryWords * 4 +
                                           offsetShift));
    AppendWord(file, static_cast<uint32_t>(png.size()));
    file.insert(file.end(), png.begin(), png.end());
    return file;
}

class EmojiPackFile : public ::testing::Test {
protected:
    // Replaces whatever an earlier call wrote. The stream is a temporary, so it is flushed and
    // closed at the end of the statement, before a pack opens the path.
    std::filesystem::path Write(const std::vector<uint8_t>& bytes) {
        std::ofstream(path_, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path_;
    }
    void TearDown() override { std::filesystem::remove(path_); }

    // The process id keeps test processes running at the same time from overwriting each other's
    // file.
    std::filesystem::path path_ = std::filesystem::temp_directory_path() /
                                  ("emoji-pack-test-" + std::to_string(::getpid()) + ".pack");
};

TEST_F(EmojiPackFile, FindsAPictureWithOrWithoutTheVariationSelector) {
    EmojiPack pack(Write(OneHeartPack()));
    ASSERT_EQ(pack.Size(), 1u);
    // The pack stores the bare U+2764, so the second text matches only if the lookup disregards
    // U+FE0F.
    for (const std::u32string& text :
         {std::u32string(U"\u2764"), std::u32string(U"\u2764\ufe0f")}) {
        const auto picture = pack.Find(text);
        ASSERT_TRUE(picture.has_value());
        EXPECT_EQ(picture->width, 2);
        EXPECT_EQ(picture->height, 2);
        EXPECT_FLOAT_EQ(picture->pixelsPerEm, 100.0f);
        // Red full and green zero show that the picture was decoded with its channels in RGBA
        // order.
        EXPECT_EQ(picture->rgba[0], 255);
        EXPECT_EQ(picture->rgba[1], 0);
    }
    EXPECT_FALSE(pack.Find(std::u32string(U"\U0001f600")).has_value());
}

TEST_F(EmojiPackFile, AnUnreadableFileGivesAnEmptyPack) {
    // Only the first magic byte differs from a valid pack, so nothing else can be the cause of the
    // rejection.
    std::vector<uint8_t> foreign = OneHeartPack();
    foreign[0] = 'X';
    const std::vector<uint8_t> whole = OneHeartPack();
    const std::vector<uint8_t> cutInTheIndex(whole.begin(), whole.begin() + 20);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // In the last case the file is whole and the stated length is right, but 1000 is more than the
    // tiny PNG's size, so the offset points beyond the end. That entry must not be counted either.
    for (const Case& c : {Case{"empty", {}}, Case{"another kind of file", foreign},
                          Case{"cut off in its index", cutInTheIndex},
                          Case{"a picture past the file's end", OneHeartPack(1000)}}) {
        SCOPED_TRACE(c.what);
        EmojiPack pack(Write(c.bytes));
        EXPECT_EQ(pack.Size(), 0u);
        EXPECT_FALSE(pack.Find(std::u32string(U"\u2764")).has_value());
    }
    // Nothing ever writes to this name, so the constructor meets a file that does not exist and
    // must still give a usable, empty pack.
    EmojiPack missing(path_.string() + ".absent");
    EXPECT_EQ(missing.Size(), 0u);
}

}  // namespace
}  // namespace bg::platform::desktop
