// Line breaking for labels: left-to-right text fills from the left, right-to-left text (in
// display order) from the right, so the first line always starts the sentence.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/desktop/LineBreaker.h"
#include "backends/desktop/Utf8.h"

namespace bg::platform::desktop {
namespace {

// Every character one unit wide, a space one unit.
std::vector<std::u32string> Break(const std::string& utf8, float maxWidth,
                                  bool breakWords = false) {
    const std::vector<char32_t> text = DecodeUtf8(utf8);
    const auto lines = BreakLines(
        text, [](size_t begin, size_t end) { return static_cast<float>(end - begin); }, 1.0f,
        maxWidth, breakWords);
    std::vector<std::u32string> out;
    for (const auto& [begin, end] : lines) {
        out.emplace_back(text.begin() + static_cast<long>(begin),
                         text.begin() + static_cast<long>(end));
    }
    return out;
}

TEST(LineBreakerTest, BreaksLeftToRightTextBetweenWordsFromTheLeft) {
    struct Case {
        std::string text;
        float width;
        std::vector<std::u32string> lines;
    };
    const Case cases[] = {
        {"aaa bbb ccc", 7, {U"aaa bbb", U"ccc"}}, {"aaa bbb ccc", 11, {U"aaa bbb ccc"}},
        {"aaa bbb ccc", 0, {U"aaa bbb ccc"}},      // no wrapping
        {"aaaaaaaaa b", 4, {U"aaaaaaaaa", U"b"}},  // a long word keeps its own line
        {"ab\ncd ef", 3, {U"ab", U"cd", U"ef"}},  {"", 5, {U""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Break(c.text, c.width), c.lines) << c.text << " in " << c.width;
    }
    // ...or, asked to, breaks between its letters.
    EXPECT_EQ(Break("aaaaaaaaa b", 4, true),
              (std::vector<std::u32string>{U"aaaa", U"aaaa", U"a b"}));
}

TEST(LineBreakerTest, FillsRightToLeftTextFromItsRightEnd) {
    // Display order: the sentence's first word (U+FE8E U+FE8E) is the rightmost.
    const std::string third = "\uFEE3\uFEE3";
    const std::string second = "\uFEA3\uFEA3";
    const std::string first = "\uFE8E\uFE8E";
    const std::string text = third + " " + second + " " + first;
    const auto lines = Break(text, 5);
    ASSERT_EQ(lines.size(), 2u);
    const std::vector<char32_t> top = DecodeUtf8(second + " " + first);
    const std::vector<char32_t> bottom = DecodeUtf8(third);
    EXPECT_EQ(lines[0], std::u32string(top.begin(), top.end()));
    EXPECT_EQ(lines[1], std::u32string(bottom.begin(), bottom.end()));
}

TEST(LineBreakerTest, BreaksALongRightToLeftWordWithItsBeginningOnTop) {
    // Display order: the word reads from its right end.
    const std::vector<char32_t> word = DecodeUtf8("\uFEE3\uFEA3\uFE8E\uFEAE\uFEE3");
    const std::string utf8 = "\uFEE3\uFEA3\uFE8E\uFEAE\uFEE3";
    const auto lines = Break(utf8, 2, true);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], std::u32string(word.end() - 2, word.end()));
    EXPECT_EQ(lines[1], std::u32string(word.end() - 4, word.end() - 2));
    EXPECT_EQ(lines[2], std::u32string(word.begin(), word.begin() + 1));
}

TEST(LineBreakerTest, TellsTheDirectionByItsLetters) {
    const std::vector<char32_t> arabic = DecodeUtf8("\uFEE3\uFEAE\uFEA3 12 ab");
    EXPECT_TRUE(IsRightToLeft(arabic, 0, arabic.size()));
    const std::vector<char32_t> latin = DecodeUtf8("player \uFEE3");
    EXPECT_FALSE(IsRightToLeft(latin, 0, latin.size()));
}

}  // namespace
}  // namespace bg::platform::desktop
