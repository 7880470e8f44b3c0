// The desktop backend's pieces that need no window: UTF-8 decoding for labels, option
// parsing, which addresses may reach the browser, documents handed to the user, and the
// synthesised clips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "backends/desktop/DesktopOptions.h"
#include "backends/desktop/DesktopSystemServices.h"
#include "backends/desktop/SoundSynth.h"
#include "backends/desktop/Utf8.h"

namespace bg::platform::desktop {
namespace {

// Checks the window-free parts of the desktop backend by feeding them plain values and comparing
// results. The UTF-8 tests decode fixed byte strings, then encode code points and decode them
// back. The option tests go through one helper that builds an argument array, and malformed values
// must throw. The rest checks which addresses are accepted and measures the length, peak and last
// sample of the generated clips.
TEST(Utf8Test, DecodesValidTextAndReplacesMalformedBytes) {
    struct Case {
        std::string text;
        std::u32string expected;
    };
    // The number of U+FFFD marks matters as well as their presence. C0 can't start a sequence and
    // A0 can't follow ED, so those bytes are replaced one by one: two marks and three. E2 82 is a
    // correct beginning that merely stops early, so its two bytes give a single mark.
    const Case cases[] = {
        {"Ab", U"Ab"},
        {"\xD8\xB3", U"\u0633"},              // Arabic seen
        {"\xEF\xBA\x8E", U"\uFE8E"},          // a presentation form
        {"\xF0\x9F\x98\x80", U"\U0001F600"},  // four bytes
        {"\x80"
         "a",
         U"\uFFFDa"},                             // stray continuation byte
        {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong '/'
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
        {"a\xE2\x82", U"a\uFFFD"},                // cut short at the end
    };
    for (const Case& c : cases) {
        const std::vector<char32_t> decoded = DecodeUtf8(c.text);
        EXPECT_EQ(std::u32string(decoded.begin(), decoded.end()), c.expected) << c.text;
    }
}

TEST(Utf8Test, EncodesEveryCodePointSoThatItDecodesBack) {
    // The first and last code point of each encoded length, and values of no code point.
    const char32_t points[] = {0x0, 0x7F, 0x80, 0x7FF, 0x800, 0xFFFF, 0x10000, 0x10FFFF};
    for (char32_t c : points) {
        std::string encoded;
        AppendUtf8(c, encoded);
        // The limits are the first values needing one more byte: 0x7FF still takes two, 0x800
        // takes three, and 0x10000 takes four.
        const std::size_t length = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        EXPECT_EQ(encoded.size(), length) << std::hex << static_cast<unsigned>(c);
        EXPECT_EQ(DecodeUtf8(encoded), std::vector<char32_t>{c})
            << std::hex << static_cast<unsigned>(c);
    }
    std::string beyond = "a";
    // 0x110000 is one past the last code point, so the string must keep just the "a" it had;
    // appending adds to existing text and does not replace it.
    AppendUtf8(0x110000, beyond);
    EXPECT_EQ(beyond, "a");
}

DesktopOptions Parse(std::vector<const char*> args) {
    // Puts a program name at index 0, as in a real argv, so that the options under test start at
    // index 1.
    args.insert(args.begin(), "program");
    return ParseDesktopOptions(static_cast<int>(args.size()), args.data());
}

TEST(DesktopOptionsTest, TakesWindowOptionsAndLeavesTheRest) {
    // Window options and unknown ones are interleaved on purpose: "--pose" and "menu" must come
    // out in rest, in their order, without disturbing the "--screenshot" that follows.
    const DesktopOptions o =
        Parse({"--size", "800x600", "--fullscreen", "--pose", "menu", "--screenshot", "a.png"});
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 600);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.screenshotPath, "a.png");
    EXPECT_EQ(o.frames, 1);  // a screenshot alone means one frame
    EXPECT_EQ(o.rest, (std::vector<std::string>{"--pose", "menu"}));
    EXPECT_EQ(Parse({"--frames", "30"}).frames, 30);
    EXPECT_TRUE(Parse({"--fixed-step"}).fixedStep);
    EXPECT_EQ(Parse({"--profile", "second_2-b"}).profile, "second_2-b");
    EXPECT_EQ(Parse({}).width, 1280);
    // The look: the driver decides unless told.
    EXPECT_TRUE(Parse({}).fxaa);
    // -1 stands for "not chosen", distinct from 0 for "blob" and 1 for "map", so a default can't
    // be mistaken for a request.
    EXPECT_EQ(Parse({}).shadowMap, -1);
    EXPECT_FALSE(Parse({"--fxaa", "off"}).fxaa);
    EXPECT_EQ(Parse({"--shadows", "map"}).shadowMap, 1);
    EXPECT_EQ(Parse({"--shadows", "blob"}).shadowMap, 0);
}

TEST(DesktopOptionsTest, RejectsMalformedValues) {
    // Covers missing values, a zero or absent width, trailing characters after a number ("8e2"), a
    // width that is too large, a negative count and words outside the accepted set.
    const std::vector<std::vector<const char*>> bad = {
        {"--size"},          {"--size", "800"},      {"--size", "0x600"},   {"--size", "x600"},
        {"--size", "8e2x6"}, {"--size", "99999x10"}, {"--frames", "-1"},    {"--frames", "ten"},
        {"--screenshot"},    {"--fxaa", "1"},        {"--shadows", "soft"}, {"--shadows"},
    };
    for (const auto& args : bad) {
        EXPECT_THROW(Parse(args), std::invalid_argument) << args[0];
    }
}

TEST(DesktopSystemServicesTest, OnlyPlainWebAddressesReachTheBrowser) {
    EXPECT_TRUE(DesktopSystemServices::IsOpenableUrl("https://example.org/privacy"));
    EXPECT_TRUE(DesktopSystemServices::IsOpenableUrl("http://example.org/a?b=c&d=e"));
    // Besides other schemes, this holds an option-like "-h", an empty string, and web addresses
    // containing a space or a newline, which are refused despite their https beginning.
    for (const char* url :
         {"file:///etc/passwd", "javascript:alert(1)", "-h", "", "https://example.org/a b",
          "https://example.org/\n--x", "ftp://example.org"}) {
        EXPECT_FALSE(DesktopSystemServices::IsOpenableUrl(url)) << url;
    }
}

// The text of a file, or empty.
std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(DesktopSystemServicesTest, DocumentsGoToTheDocumentsFolderUnderNamesOfTheirOwn) {
    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / "bg-documents-test" / "Documents";
    std::filesystem::remove_all(folder.parent_path());
    ::setenv("XDG_DOCUMENTS_DIR", folder.c_str(), 1);
    DesktopSystemServices services;

    // The folder is made; a name taken gets -2, then -3; the text is kept byte for byte.
    const std::string text = " 3 point match\n\n Game 1\n";
    for (const std::string expected :
         {"backgammon-match.mat", "backgammon-match-2.mat", "backgammon-match-3.mat"}) {
        const HandedDocument handed = services.HandToUser("backgammon-match.mat", text);
        ASSERT_TRUE(handed.kept) << expected;
        EXPECT_EQ(handed.where, (folder / expected).string());
        EXPECT_EQ(FileText(handed.where), text);
    }
    // Not kept, and nothing written: a name that is not a plain file name, and a documents
    // "folder" that is a file.
    for (const std::string name : {"../escape.mat", "a/b.mat", ""}) {
        EXPECT_FALSE(services.HandToUser(name, text).kept) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(folder.parent_path() / "escape.mat"));
    const std::filesystem::path file = folder / "backgammon-match.mat";
    ::setenv("XDG_DOCUMENTS_DIR", file.c_str(), 1);
    EXPECT_FALSE(services.HandToUser("other.mat", text).kept);
    ::unsetenv("XDG_DOCUMENTS_DIR");
    std::filesystem::remove_all(folder.parent_path());
}

TEST(SoundSynthTest, MakesTheFourClipsAudibleAndUnclipped) {
    const std::vector<SoundClip> clips = SynthesiseGameSounds();
    std::vector<std::string> names;
    for (const SoundClip& clip : clips) {
        SCOPED_TRACE(clip.name);
        names.push_back(clip.name);
        // Longer than a fiftieth of a second and, below, shorter than two seconds. This must be an
        // ASSERT: back() further down is undefined on an empty clip.
        ASSERT_GT(clip.samples.size(), static_cast<size_t>(kSampleRate / 50));
        EXPECT_LT(clip.samples.size(), static_cast<size_t>(kSampleRate * 2));
        int peak = 0;
        for (const int16_t s : clip.samples) {
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        }
        EXPECT_GT(peak, 16000);                                           // loud enough to hear
        EXPECT_LT(peak, 32000);                                           // never clipped
        EXPECT_LT(std::abs(static_cast<int>(clip.samples.back())), 200);  // ends without a click
    }
    // The order is compared too, so reordering the clips fails even if their sound is unchanged.
    EXPECT_EQ(names, (std::vector<std::string>{"cup", "bounce", "finish", "emoji"}));
}

}  // namespace
}  // namespace bg::platform::desktop
