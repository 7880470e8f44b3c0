// Right-to-left shaping and the language resources: presentation forms and order,
// Eastern Arabic digits, dropped diacritics, line-by-line shaping, locale matching,
// missing keys, and every language file carrying every key.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ads/ProviderScreens.h"
#include "backends/desktop/FriBidiShaper.h"
#include "engine/Log.h"
#include "game/LanguageHelper.h"
#include "game/Localization.h"

namespace bg {
namespace {

// UTF-8 of a code point sequence, so expectations can be written as code points.
std::string Utf8(const std::vector<char32_t>& codePoints) {
    std::string out;
    for (char32_t c : codePoints) {
        // The lead byte tells how many bytes follow, so the branch goes by size: one byte below
        // U+0080, two below U+0800, three from there on. The three-byte form holds only up to
        // U+FFFF, and every sequence in these tests stays under that.
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            // Arabic digits land here: for U+0661 the top bits give 0xC0 | 0x19 = 0xD9 and the low
            // six give 0x80 | 0x21 = 0xA1.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            // Presentation forms land here: U+FE8D becomes EF BA 8D.
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Every key the game and its ad and consent screens look up.
const std::vector<std::string> kAllKeys = {
    "join code", "player 1", "player 2", "computer", "left the game", "no internet connection",
    "connected", "waiting for another player", "searching for players", "wrong code",
    "player 1 name", "player 2 name", "animation speed", "normal", "fast", "no legal move",
    "hint lost", "pips",
    // The review of a finished match.
    "review", "reviewing", "review next", "review close", "review mistake", "review played",
    "review best", "review double", "review no double", "review take", "review pass",
    "review summary", "review no mistakes", "rating world class", "rating expert",
    "rating advanced", "rating intermediate", "rating casual", "rating beginner",
    "play the computer", "two players", "play online", "on this device", "private game",
    "computer level", "normal level", "strong level", "strong computer",
    "other device broke the rules", "dice verified", "undo", "play again",
    // The other device away online; a match gone back into whose seat was refused.
    "waiting for player to come back", "seconds left", "rejoin failed", "waiting to play again",
    // The settings screen.
    "settings", "language", "device language", "sound", "off", "on", "play forced moves",
    // The winner's end screen.
    "wins", "try again",
    // The how-to-play pages.
    "how to play", "rules goal", "rules move", "rules block", "rules hit", "rules bear off",
    // Match play.
    "match length", "single game", "double", "roll", "take", "pass", "double offered", "may double",
    "wins one point", "wins points", "score to", "save match", "match saved", "save failed",
    // The consent and privacy-options forms and the house ad.
    kAdsInThisGameKey, kAdsBeforeAMatchKey, kAllowAdsQuestionKey, kAllowAdsKey, kNoAdsKey,
    kPrivacyOptionsKey, kAdsAllowedNowKey, kNoAdsNowKey, kChooseAgainKey, kGameTitleKey,
    kHouseAdTaglineKey, kAdBadgeKey, kCloseKey};

// Keeps a copy of each line whatever its level, since a string_view need not outlive the call that
// passes it.
struct CaptureLog : platform::LogSink {
    std::vector<std::string> lines;
    void Write(platform::LogLevel, std::string_view line) override { lines.emplace_back(line); }
};

// `logical` is the text in reading order, `visual` the glyphs from left to right as they are
// drawn. `name` becomes part of the test's name, so it must be unique and hold only letters,
// digits or underscores.
struct ShapeCase {
    const char* name;
    std::string logical;
    std::string visual;
};

class ShapeTable : public testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeTable, GivesPresentationFormsInVisualOrder) {
    EXPECT_EQ(platform::desktop::FriBidiShaper().Shape(GetParam().logical), GetParam().visual);
}

INSTANTIATE_TEST_SUITE_P(
    FriBidiShaper, ShapeTable,
    testing::Values(
        // alef, lam, lam+alef (ligature), ain, beh, space, 1: read from the right,
        // with the digit as Eastern Arabic one on the left.
        ShapeCase{"ArabicPlayerOne", "اللاعب 1",
                  Utf8({0x0661, ' ', 0xFE90, 0xFECB, 0xFEFC, 0xFEDF, 0xFE8D})},
        // Persian letters keheh and farsi yeh take their own forms.
        ShapeCase{"PersianPlayerTwo", "بازیکن 2",
                  Utf8({0x0662, ' ', 0xFEE6, 0xFB91, 0xFBFE, 0xFEAF, 0xFE8E, 0xFE91})},
        // The tanween kasra on reh is dropped; reh then stands isolated.
        ShapeCase{"DiacriticDropped", "جارٍ", Utf8({0xFEAD, 0xFE8E, 0xFE9F})},
        // Several digits keep their left-to-right order.
        ShapeCase{"DigitsKeepTheirOrder", "رمز 2048",
                  Utf8({0x0662, 0x0660, 0x0664, 0x0668, ' ', 0xFEB0, 0xFEE3, 0xFEAD})},
        // Each line is shaped on its own; the lines stay in their order.
        ShapeCase{"LineByLine", "لا\nسطر", Utf8({0xFEFB, '\n', 0xFEAE, 0xFEC4, 0xFEB3})},
        ShapeCase{"LatinKeepsItsLetters", "Bob", "Bob"}, ShapeCase{"Empty", "", ""}),
    [](const testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

class LanguageFiles : public testing::Test {
protected:
    Localization localization{BG_LANGUAGE_FOLDER};
    const platform::desktop::FriBidiShaper shaper;
    LanguageHelper texts{BG_LANGUAGE_FOLDER, shaper};
};

TEST_F(LanguageFiles, EveryLanguageFileHasEveryKey) {
    // The fixed list guards the loop below, which runs over whatever codes were found and would
    // pass without checking anything if there were none.
    const std::vector<std::string> required = {"en", "ar", "fa", "tr", "el", "ru",
                                               "de", "fr", "es", "it", "pt"};
    for (const std::string& code : required) {
        EXPECT_TRUE(localization.IsSupported(code)) << code;
    }
    for (const std::string& code : localization.SupportedCodes()) {
        std::ifstream file(std::filesystem::path(BG_LANGUAGE_FOLDER) / (code + ".json"));
        // With exceptions off, text that does not parse gives a discarded value instead of a
        // throw, and the is_object check then reports the file by its code.
        nlohmann::json json = nlohmann::json::parse(file, nullptr, false);
        ASSERT_TRUE(json.is_object()) << code;
        for (const std::string& key : kAllKeys) {
            // This has to stop the test: on a non-const json, operator[] would insert a null for
            // an absent key, and get<std::string>() throws on a value that is not a string.
            ASSERT_TRUE(json.contains(key) && json[key].is_string()) << code << ": " << key;
            EXPECT_FALSE(json[key].get<std::string>().empty()) << code << ": " << key;
        }
        // Every key was found above, so equal counts leave no room for an extra one. This works
        // only while kAllKeys itself holds no duplicates.
        EXPECT_EQ(json.size(), kAllKeys.size()) << code << " has keys nobody looks up";
    }
}

// The texts with places for names and numbers ("{0}", "{1}" ...): every language has the
// places the English text has, each once, and Format fills them.
TEST_F(LanguageFiles, FormatsHaveTheirPlacesInEveryLanguage) {
    texts.ChooseLanguage("en");
    EXPECT_EQ(texts.Format("score to", {"3", "1", "5"}), "3-1 to 5");
    EXPECT_EQ(texts.Format("wins points", {"Ann {1}", "2"}), "Ann {1} wins 2 points:");
    const std::vector<std::pair<std::string, int>> formats = {
        {"double offered", 2}, {"may double", 1}, {"wins one point", 1},
        {"wins points", 2},    {"score to", 3},   {"match saved", 1}};
    for (const std::string& code : localization.SupportedCodes()) {
        std::ifstream file(std::filesystem::path(BG_LANGUAGE_FOLDER) / (code + ".json"));
        const nlohmann::json json = nlohmann::json::parse(file, nullptr, false);
        ASSERT_TRUE(json.is_object()) << code;
        for (const auto& [key, places] : formats) {
            const std::string text = json[key].get<std::string>();
            for (int i = 0; i < places; ++i) {
                const std::string mark = "{" + std::to_string(i) + "}";
                const std::size_t at = text.find(mark);
                EXPECT_NE(at, std::string::npos) << code << ": " << key << " lacks " << mark;
                EXPECT_EQ(text.find(mark, at + 1), std::string::npos) << code << ": " << key;
            }
            EXPECT_EQ(text.find("{" + std::to_string(places) + "}"), std::string::npos)
                << code << ": " << key;
        }
    }
}

TEST_F(LanguageFiles, DeviceLocalesMatchSupportedLanguages) {
    struct Case {
        const char* locale;
        std::optional<std::string> code;
    };
    // The language is what stands before the first '_', '-', '.' or '@', in either case:
    // "EL_GR@euro" gives "el". A locale that names no supported language gives nullopt, not an
    // empty string.
    const Case cases[] = {{"ar_EG.UTF-8", "ar"},   {"fa", "fa"},         {"pt_BR", "pt"},
                          {"de-AT", "de"},         {"EL_GR@euro", "el"}, {"C", std::nullopt},
                          {"POSIX", std::nullopt}, {"", std::nullopt},   {"xx_YY", std::nullopt}};
    for (const Case& c : cases) {
        EXPECT_EQ(localization.SystemLanguage(c.locale), c.code) << c.locale;
    }
}

TEST_F(LanguageFiles, ArabicAndPersianTextsComeOutShaped) {
    texts.ChooseLanguage("ar");
    EXPECT_TRUE(texts.IsRightToLeft());
    EXPECT_EQ(texts.GetTextValue("player 1"),
              Utf8({0x0661, ' ', 0xFE90, 0xFECB, 0xFEFC, 0xFEDF, 0xFE8D}));
    // "searching for players" carries a tanween in its first word.
    EXPECT_EQ(texts.GetTextValue("searching for players").find("\u064D"), std::string::npos);
    EXPECT_EQ(texts.JoinText("Ali 7"), Utf8({0x0667, ' ', 'A', 'l', 'i'}));

    texts.ChooseLanguage("fa_IR");
    EXPECT_EQ(texts.GetTextValue("player 2"),
              Utf8({0x0662, ' ', 0xFEE6, 0xFB91, 0xFBFE, 0xFEAF, 0xFE8E, 0xFE91}));
}

TEST_F(LanguageFiles, LeftToRightLanguagesAreLeftAlone) {
    texts.ChooseLanguage("de_DE.UTF-8");
    EXPECT_FALSE(texts.IsRightToLeft());
    EXPECT_EQ(texts.GetTextValue("computer"), "Computer");
    EXPECT_EQ(texts.JoinText("Ali 7"), "Ali 7");
}

TEST_F(LanguageFiles, MissingKeyGivesTheKeyAndIsLoggedOnce) {
    CaptureLog log;
    platform::LogSink* previous = engine::Log::SetSink(&log);
    texts.ChooseLanguage("xx_YY");  // not supported: English
    EXPECT_EQ(texts.LanguageCode(), "en");
    EXPECT_EQ(texts.GetTextValue("no such key"), "no such key");
    EXPECT_EQ(texts.GetTextValue("no such key"), "no such key");
    EXPECT_EQ(texts.GetTextValue("player 1"), "Player 1");
    engine::Log::SetSink(previous);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("no such key"), std::string::npos);
}

TEST(Localization, UnreadableFolderOrFileLeavesKeysAsTexts) {
    CaptureLog log;
    platform::LogSink* previous = engine::Log::SetSink(&log);
    auto folder = std::filesystem::path(testing::TempDir()) / "bg-broken-lang";
    std::filesystem::create_directories(folder);
    // The temporary stream is closed at the end of this statement, so the broken text is on disk
    // before the folder is read.
    std::ofstream(folder / "en.json") << "{ not json";
    Localization broken(folder);
    broken.SwitchLanguage("en");
    EXPECT_EQ(broken.GetText("player 1"), "player 1");
    Localization missing(folder / "absent");
    EXPECT_TRUE(missing.SupportedCodes().empty());
    engine::Log::SetSink(previous);
    // Covers both objects together: it shows that something was logged, not which of the two
    // caused it.
    EXPECT_FALSE(log.lines.empty());
}

}  // namespace
}  // namespace bg
