// The move and dice messages as the wire carries them: the texts the online match component
// sends, and which received texts it hands to the game as messages.
#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <vector>

#include "game/online/MessageText.h"

namespace bg::testing {
namespace {

TEST(MessageTextTest, BuildsAndSplitsTheTexts) {
    EXPECT_EQ(MessageText::Dice({true, {5, -1}}), "1---5----1");
    EXPECT_EQ(MessageText::Dice({false, {-1, 3}}), "2----1---3");
    EXPECT_EQ(MessageText::Dice({false, {6, 2}}), "2---6---2");
    EXPECT_EQ(MessageText::Move({true, 3}), "1---3");
    EXPECT_EQ(MessageText::Move({false, 12}), "2---12");
    using Fields = std::vector<std::string_view>;
    EXPECT_EQ(MessageText::Split("1---5----1"), (Fields{"1", "5", "-1"}));
    EXPECT_EQ(MessageText::Split("2----1---3"), (Fields{"2", "-1", "3"}));
    EXPECT_EQ(MessageText::Split("------"), (Fields{"", "", ""}));
    EXPECT_EQ(MessageText::Split("7"), (Fields{"7"}));
    int value = 0;
    EXPECT_TRUE(MessageText::ParseInt("-1", value));
    EXPECT_EQ(value, -1);
    for (const char* bad : {"", "+1", " 1", "1 ", "1.0", "0x1", "99999999999"}) {
        EXPECT_FALSE(MessageText::ParseInt(bad, value)) << bad;
    }
    EXPECT_EQ(MessageText::Printable("a\nb"), "a?b");
}

// What the numbers say is the match's to check; here only the form counts.
TEST(MessageTextTest, ReadsTheMessagesOfTheirFormOnly) {
    const struct {
        const char* text;
        std::optional<DiceMessage> dice;
    } diceCases[] = {
        {"1---5----1", DiceMessage{true, {5, -1}}},
        {"2----1---3", DiceMessage{false, {-1, 3}}},
        {"2---6---2", DiceMessage{false, {6, 2}}},
        {"1---7---0", DiceMessage{true, {7, 0}}},
        {"1---5---2---x", DiceMessage{true, {5, 2}}},  // what follows the dice is not read
        {"1---5", std::nullopt},
        {"1---x----1", std::nullopt},
        {"1---5---", std::nullopt},
        {"1---5---3.5", std::nullopt},
        {"3---5----1", std::nullopt},
        {"1--- 5----1", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : diceCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MessageText::ParseDice(c.text), c.dice);
    }
    const struct {
        const char* text;
        std::optional<MoveMessage> move;
    } moveCases[] = {
        {"1---3", MoveMessage{true, 3}},
        {"2---12", MoveMessage{false, 12}},
        {"2----1", MoveMessage{false, -1}},
        {"2---x", std::nullopt},
        {"2", std::nullopt},
        {"0---1", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : moveCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MessageText::ParseMove(c.text), c.move);
    }
}

}  // namespace
}  // namespace bg::testing
