// The saved text of a match: its exact form for a short match, names that need escaping, and
// damaged or unknown texts, each refused whole with an error that says what is wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/match/MatchText.h"

namespace bg::testing {
namespace {

// A match against the strong computer: the opening 3-1 won by Ann, her first move.
Match ShortMatch() {
    Match match(MatchSetup::AgainstComputer("Ann Lee", "Computer", ComputerLevel::Strong));
    // The opening is thrown one die at a time: side 0 throws 3, EndTurn hands over, and side 1
    // throws 1. The higher die gives side 0 the first turn.
    EXPECT_TRUE(match.Throw(3, 0));
    EXPECT_TRUE(match.ListMoves());
    EXPECT_TRUE(match.EndTurn());
    EXPECT_TRUE(match.Throw(0, 1));
    EXPECT_TRUE(match.ListMoves());
    EXPECT_TRUE(match.StartFirstTurn());
    // Picks entry 2 of the listed moves by its index, so the list has to exist before this call.
    // The saved text keeps that index, not the points moved between.
    EXPECT_TRUE(match.ChooseMove(2));
    EXPECT_TRUE(match.FinishMove());
    return match;
}

constexpr const char* kShortMatch =
    "backgammon-match 2\n"
    "type 0\n"
    "lan 0\n"
    "length 1\n"
    "side 0 person normal Ann Lee\n"
    "side 1 computer strong Computer\n"
    "throw 3\n"
    "list\n"
    "pass\n"
    "throw 1\n"
    "list\n"
    "first\n"
    "move 2\n"
    "done\n"
    "end\n";

TEST(MatchTextTest, WritesTheSetupThenTheActions) {
    const Match match = ShortMatch();
    EXPECT_EQ(MatchText::Write(match), kShortMatch);
    EXPECT_EQ(MatchText::Parse(kShortMatch), match);
    // The newline after end is optional when reading, although Write puts one there.
    std::string withoutLastNewline = kShortMatch;
    withoutLastNewline.pop_back();
    EXPECT_EQ(MatchText::Parse(withoutLastNewline), match);
    // Version 1 had no length line: a single game.
    std::string version1 = kShortMatch;
    // Both edits are needed: the version is lowered, and the 9 characters of the length line,
    // newline included, are removed. In version 2 a missing length line is an error.
    version1.replace(version1.find("match 2"), 7, "match 1");
    version1.erase(version1.find("length 1\n"), 9);
    EXPECT_EQ(MatchText::Parse(version1), match);
}

// A line break inside a name would split its side line, and a bare percent sign would read as an
// escape: the name %41 would come back as A. The empty name is kept too, although a side line that
// lacks its name is refused.
TEST(MatchTextTest, NamesKeepEveryCharacter) {
    for (const std::string name :
         {"", " ", "100% Ann", "Zeile\nzwei\r", "\xD8\xB9\xD9\x84\xD9\x8A", "tab\there", "%41"}) {
        SCOPED_TRACE(name);
        Match match(MatchSetup::Online(false, true, name, "b"));
        const std::string text = MatchText::Write(match);
        // The match has no actions yet, so its text is the six setup lines and end. An eighth
        // newline would mean that one from the name was written unescaped.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 7);  // one name, one line
        EXPECT_EQ(MatchText::Parse(text).setup.players[0].name, name);
    }
}

// The joining device has no list of moves yet, so even -1 is held: an index can be checked against
// its range once there is a list. Saving has to keep such a move as it came, without refusing it.
TEST(MatchTextTest, HeldActionsAreKeptAfterTheActions) {
    Match match(MatchSetup::Online(false, false, "Host", "Guest"));
    ASSERT_EQ(match.ReceiveMove(3).verdict, RemoteVerdict::Hold);
    ASSERT_EQ(match.ReceiveMove(-1).verdict, RemoteVerdict::Hold);
    // Set directly because this device is waiting for the host's throw, which would be staged at
    // once and not held.
    match.held.pendingDice = std::array<int, 2>{5, -1};
    const std::string text = MatchText::Write(match);
    // Held moves keep the order they arrived in, and the held dice follow them, directly before
    // end.
    EXPECT_NE(text.find("held-move 3\nheld-move -1\nheld-dice 5 -1\nend\n"), std::string::npos);
    EXPECT_EQ(MatchText::Parse(text), match);
}

// Replaces the first `from` in the short match's text by `to`.
std::string Damaged(const std::string& from, const std::string& to) {
    std::string text = kShortMatch;
    const std::size_t at = text.find(from);
    // This check does not stop the function. If the piece is missing, at is npos and replace
    // throws std::out_of_range, so a mistyped case fails and does not go on to test an undamaged
    // text.
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

TEST(MatchTextTest, DamagedTextsAreRefusedSayingWhy) {
    const struct {
        const char* what;
        std::string text;
        // A part of the message, not the whole of it. Where a line number is given, it counts from
        // 1.
        const char* error;
    } cases[] = {
        {"empty", "", "line 1: this is not a saved match"},
        {"another file", "PNG\n", "line 1: this is not a saved match"},
        {"a newer version", Damaged("match 2", "match 3"), "version 3 is not known"},
        {"a version that is no number", Damaged("match 2", "match one"), "not a whole number"},
        {"cut short", Damaged("done\nend\n", "done\n"), "cut short"},
        {"cut in the setup", "backgammon-match 2\ntype 0\n", "cut short"},
        {"a type out of range", Damaged("type 0", "type 3"), "line 2: the type of match"},
        {"lan not 0 or 1", Damaged("lan 0", "lan yes"), "line 3: lan must be 0 or 1"},
        {"no length", Damaged("length 1\n", ""), "line 4: expected \"length\""},
        {"a length not offered", Damaged("length 1", "length 4"),
         "do not make a match of type 0 to 4 points"},
        {"the sides swapped", Damaged("side 0", "side 1"), "line 5: expected side 0"},
        {"an unknown kind", Damaged("computer strong", "robot strong"), "not a kind of player"},
        {"an unknown level", Damaged("computer strong", "computer hard"), "not a computer level"},
        {"players of another match", Damaged("type 0", "type 1"), "do not make a match of type 1"},
        {"a side without a name", Damaged("normal Ann Lee", "normal"), "line 5: a side takes"},
        {"a broken escape", Damaged("Ann Lee", "Ann%4"), "broken %XX escape"},
        {"a bad escape", Damaged("Ann Lee", "Ann%G1"), "broken %XX escape"},
        {"an unknown action", Damaged("list\npass", "list\njump"),
         "line 9: \"jump\" is not an action"},
        {"a die out of range", Damaged("throw 3", "throw 7"), "line 7: the rules refuse it"},
        {"two dice in the opening", Damaged("throw 3", "throw 3 1"), "takes 1 values, found 2"},
        {"a move not listed", Damaged("move 2", "move 40"),
         "line 13: the rules refuse it: move 40"},
        {"a move out of turn", Damaged("first\n", ""), "line 12: the rules refuse it: no moves"},
        {"a move that is no number", Damaged("move 2", "move two"), "not a whole number"},
        {"a number with a sign", Damaged("move 2", "move +2"), "not a whole number"},
        {"a double space", Damaged("move 2", "move  2"), "takes 1 values, found 2"},
        {"a word with a value", Damaged("done", "done 1"), "takes 0 values"},
        {"a carriage return", Damaged("done\n", "done\r\n"), "\"done%0D\" is not an action"},
        {"held in a local match", Damaged("done\n", "done\nheld-move 1\n"), "only an online match"},
        {"text after the end", std::string(kShortMatch) + "move 0\n", "nothing may follow"},
        {"an unknown reason to leave", Damaged("done\n", "done\nleave bored\n"), "not a reason"},
        {"a double in a single game", Damaged("done\n", "done\ndouble\n"),
         "the rules refuse it: a double is offered only before a throw"},
        {"a take without a double", Damaged("done\n", "done\ntake\n"),
         "the rules refuse it: no double waits"},
        {"a next game before the end", Damaged("done\n", "done\nnext-game\n"),
         "the rules refuse it: no game of the match has just ended"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            MatchText::Parse(c.text);
            // Reached when Parse returns without throwing, which means that the damaged text was
            // taken as a match.
            ADD_FAILURE() << "accepted";
        } catch (const MatchTextError& error) {
            // The type of the exception is not enough: a text refused for some other reason would
            // pass without this check.
            EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << error.what();
        }
    }
}

TEST(MatchTextTest, HeldLinesAreCheckedToo) {
    const std::string online = MatchText::Write(Match(MatchSetup::Online(true, false, "a", "b")));
    auto withHeld = [&](const std::string& lines) {
        std::string text = online;
        // The 4 characters skipped are the closing end and its newline, so the lines land after
        // the actions, where held lines belong. The lambda returns a copy, although insert gives a
        // reference to the local string.
        return text.insert(text.size() - 4, lines);
    };
    EXPECT_NO_THROW(MatchText::Parse(withHeld("held-dice 6 -1\n")));
    // In turn: a die of 0, a single die, a second held throw where there is room for one, a move
    // without its index, and an action after a held line. The last throw would suit a host's
    // opening, so it is its place that is wrong.
    for (const std::string lines :
         {"held-dice 0 3\n", "held-dice 6\n", "held-dice 1 2\nheld-dice 3 4\n", "held-move\n",
          "held-move 1\nthrow 4\n"}) {
        SCOPED_TRACE(lines);
        EXPECT_THROW(MatchText::Parse(withHeld(lines)), MatchTextError);
    }
}

}  // namespace
}  // namespace bg::testing
