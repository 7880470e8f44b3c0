// Match files: the format as written, recorded matches read back to the same moves
// and score, the odd cases, other programs' spellings, and damaged files refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordedMatches.h"
#include "TestBoards.h"
#include "rules/match/MatchFile.h"

namespace bg {
namespace {

using Kind = RecordedAction::Kind;

// A file says which checker went where, not which die a bear-off used: compare that.
struct PlayedMove {
    int from;
    int to;
    bool hit;
    MoveType type;
    bool operator==(const PlayedMove&) const = default;
};

void PrintTo(const PlayedMove& m, std::ostream* out) {
    *out << m.from << "->" << m.to << (m.hit ? "*" : "") << " type " << static_cast<int>(m.type);
}

std::vector<PlayedMove> Played(const std::vector<Move>& moves) {
    std::vector<PlayedMove> played;
    for (const Move& m : moves) {
        played.push_back({m.checkerIndex, m.moveToPosition, m.isHit, m.moveType});
    }
    return played;
}

void ExpectSameMatch(const MatchRecord& read, const MatchRecord& written) {
    EXPECT_EQ(read.length, written.length);
    EXPECT_EQ(read.names, written.names);
    ASSERT_EQ(read.games.size(), written.games.size());
    for (std::size_t g = 0; g < read.games.size(); ++g) {
        SCOPED_TRACE("game " + std::to_string(g + 1));
        const GameRecord& a = read.games[g];
        const GameRecord& b = written.games[g];
        EXPECT_EQ(a.scoreBefore, b.scoreBefore);
        EXPECT_EQ(a.crawford, b.crawford);
        EXPECT_EQ(a.result, b.result);
        ASSERT_EQ(a.actions.size(), b.actions.size());
        for (std::size_t i = 0; i < a.actions.size(); ++i) {
            SCOPED_TRACE("action " + std::to_string(i + 1));
            EXPECT_EQ(a.actions[i].kind, b.actions[i].kind);
            EXPECT_EQ(a.actions[i].side, b.actions[i].side);
            EXPECT_EQ(a.actions[i].dice, b.actions[i].dice);
            EXPECT_EQ(Played(a.actions[i].moves), Played(b.actions[i].moves));
        }
    }
}

TEST(MatchFile, WritesTheColumnsOtherProgramsRead) {
    MatchRecord record;
    record.length = 3;
    record.names = {"Ann", "Bob"};
    GameRecord& game = record.games.emplace_back();
    // Bob wins the opening 6-4 and runs a back checker; Ann doubles and Bob passes.
    game.actions = {
        RecordedAction::Roll(1, {4, 6}, {Plain(0, 4, {6}), Plain(4, 10, {})}),
        RecordedAction::Roll(0, {3, 1}, {Plain(7, 4, {1}), Plain(5, 4, {})}),
        RecordedAction::Cube(Kind::Double, 1),
        RecordedAction::Cube(Kind::Pass, 0),
    };
    game.result = GameResult::Passed(1, 1);
    const std::string expected =
        " 3 point match\n"
        "\n"
        " Game 1\n"
        " Ann : 0                         Bob : 0\n"
        "  1)                             46: 24/20 20/14\n"
        "  2) 31: 8/5 6/5                 Doubles => 2\n"
        "  3) Drops\n"
        "                                 Wins 1 point\n";
    EXPECT_EQ(WriteMatchFile(record), expected);
}

TEST(MatchFile, RecordedMatchesReadBackToTheSameMovesAndScore) {
    for (const int length : {1, 3, 5, 7}) {
        for (std::uint64_t seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE("length " + std::to_string(length) + " seed " + std::to_string(seed));
            const MatchRecord record = RandomMatch(seed, length);
            ExpectSameMatch(ReadMatchFile(WriteMatchFile(record)), record);
        }
    }
}

bool HasAction(const MatchRecord& record, Kind kind) {
    for (const GameRecord& game : record.games) {
        for (const RecordedAction& action : game.actions) {
            if (action.kind == kind) {
                return true;
            }
        }
    }
    return false;
}

// The odd cases, each found among the seeded matches and read back.
struct OddCase {
    std::string name;
    bool (*found)(const MatchRecord&);
};

TEST(MatchFile, TheOddCasesReadBack) {
    const std::vector<OddCase> cases = {
        {"APass", [](const MatchRecord& r) { return HasAction(r, Kind::Pass); }},
        {"ARedouble",
         [](const MatchRecord& r) {
             for (const GameRecord& g : r.games) {
                 int takes = 0;
                 for (const RecordedAction& a : g.actions) {
                     takes += a.kind == Kind::Take ? 1 : 0;
                 }
                 if (takes >= 2) {
                     return true;
                 }
             }
             return false;
         }},
        {"ACrawfordGame",
         [](const MatchRecord& r) {
             for (const GameRecord& g : r.games) {
                 if (g.crawford) {
                     return true;
                 }
             }
             return false;
         }},
        {"APostCrawfordDouble",
         [](const MatchRecord& r) {
             bool crawfordSeen = false;
             for (const GameRecord& g : r.games) {
                 if (crawfordSeen && !g.crawford) {
                     for (const RecordedAction& a : g.actions) {
                         if (a.kind == Kind::Double) {
                             return true;
                         }
                     }
                 }
                 crawfordSeen = crawfordSeen || g.crawford;
             }
             return false;
         }},
        {"ABackgammon",
         [](const MatchRecord& r) {
             for (const GameRecord& g : r.games) {
                 if (g.result && g.result->ending == GameEnding::Backgammon) {
                     return true;
                 }
             }
             return false;
         }},
        {"ATurnWithoutAMove",
         [](const MatchRecord& r) {
             for (const GameRecord& g : r.games) {
                 for (const RecordedAction& a : g.actions) {
                     if (a.kind == Kind::Roll && a.moves.empty()) {
                         return true;
                     }
                 }
             }
             return false;
         }},
    };
    for (const OddCase& c : cases) {
        SCOPED_TRACE(c.name);
        bool found = false;
        for (std::uint64_t seed = 1; seed <= 200 && !found; ++seed) {
            const MatchRecord record = RandomMatch(seed, 5);
            if (c.found(record)) {
                found = true;
                const MatchRecord read = ReadMatchFile(WriteMatchFile(record));
                EXPECT_TRUE(c.found(read));
                ExpectSameMatch(read, record);
            }
        }
        EXPECT_TRUE(found) << "no seeded match has the case";
    }
}

TEST(MatchFile, AMatchLeftEarlyEndsAfterItsLastAction) {
    int leftEarly = 0;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        const MatchRecord record = RandomMatch(seed, 7, 2);
        if (record.games.back().result.has_value()) {
            continue;  // the first game ended the match
        }
        ++leftEarly;
        const std::string text = WriteMatchFile(record);
        const MatchRecord read = ReadMatchFile(text);
        ExpectSameMatch(read, record);
        EXPECT_FALSE(read.games.back().result.has_value());
        EXPECT_EQ(text.find("and the match"), std::string::npos);
    }
    EXPECT_GE(leftEarly, 5);
}

std::string Header(const std::string& length = "5");

TEST(MatchFile, TheLastTurnOfAMatchLeftDuringItMayStopShort) {
    const MatchRecord read = ReadMatchFile(Header() + "  1) 31: 8/5\n");
    ASSERT_EQ(read.games.size(), 1u);
    ASSERT_EQ(read.games[0].actions.size(), 1u);
    EXPECT_EQ(read.games[0].actions[0].moves.size(), 1u);
    EXPECT_FALSE(read.games[0].result.has_value());
}

TEST(MatchFile, ASingleGameIsAOnePointMatch) {
    const MatchRecord record = RandomMatch(3, 1);
    const std::string text = WriteMatchFile(record);
    EXPECT_EQ(text.rfind(" 1 point match\n", 0), 0u);
    EXPECT_NE(text.find("and the match"), std::string::npos);
    EXPECT_EQ(ReadMatchFile(text).games.size(), 1u);
}

TEST(MatchFile, NamesAreKeptWhereTheFormatCanHoldThem) {
    EXPECT_EQ(MatchFileName("  Ann\tLee ", "P"), "Ann Lee");
    EXPECT_EQ(MatchFileName("a : b\n", "P"), "a . b");
    EXPECT_EQ(MatchFileName(" \r ", "Player 2"), "Player 2");
    EXPECT_EQ(MatchFileName("Ünal", "P"), "Ünal");
    MatchRecord record = RandomMatch(4, 3);
    record.names = {"Ann : 3   Bob", "\n"};
    const MatchRecord read = ReadMatchFile(WriteMatchFile(record));
    EXPECT_EQ(read.names, (std::array<std::string, 2>{"Ann . 3   Bob", "Player 2"}));
}

TEST(MatchFile, ReadsOtherProgramsSpellings) {
    // Repeats, a chain through a stop, "Passes", comments and CRLF line ends.
    const std::string text =
        "; [Site \"somewhere\"]\r\n"
        " 1 point match\r\n"
        "\r\n"
        " Game 1\r\n"
        " Ann : 0                         Bob : 0\r\n"
        "  1) 31: 8/5 6/5                 55: 13/3(2)\r\n"
        "  2) 64: 24/18/14\r\n";
    const MatchRecord read = ReadMatchFile(text);
    ASSERT_EQ(read.games.size(), 1u);
    const std::vector<RecordedAction>& actions = read.games[0].actions;
    ASSERT_EQ(actions.size(), 3u);
    // Bob's 13/3 twice: each the combined move of two fives.
    EXPECT_EQ(Played(actions[1].moves), (std::vector<PlayedMove>{{11, 21, false, MoveType::Move},
                                                                 {11, 21, false, MoveType::Move}}));
    // A chain is read as one move to each stop.
    EXPECT_EQ(Played(actions[2].moves), (std::vector<PlayedMove>{{23, 17, false, MoveType::Move},
                                                                 {17, 13, false, MoveType::Move}}));
}

struct DamageCase {
    std::string name;
    std::string text;
    std::string message;  // part of the error
};

std::string Header(const std::string& length) {
    return " " + length + " point match\n\n Game 1\n Ann : 0                         Bob : 0\n";
}

TEST(MatchFile, RefusesDamagedFilesNamingTheLine) {
    const std::vector<DamageCase> cases = {
        {"Empty", "", "line 0: expected 'N point match'"},
        {"NoHeader", " Game 1\n", "line 1: expected 'N point match'"},
        {"LengthOutOfRange", Header("99"), "line 1: match length 99"},
        {"NoScoreLine", " 5 point match\n Game 1\n  1) 31: 8/5 6/5\n",
         "line 3: expected the score"},
        {"GameNumberSkipped", " 5 point match\n Game 2\n", "line 2: expected 'Game 1'"},
        {"IllegalMove", Header() + "  1) 31: 8/3\n", "line 5: '31: 8/3' is not a play"},
        {"IncompleteTurn", Header() + "  1) 31: 8/5                     64: 24/18 13/9\n",
         "line 5: '31: 8/5' is not a play"},
        {"NotAMove", Header() + "  1) 31: 8-5 6/5\n", "line 5: '8-5' is not a move"},
        {"PointOutOfRange", Header() + "  1) 31: 26/23 6/5\n", "'26/23' is not a move"},
        {"MovingBackwards", Header() + "  1) 31: 5/8 6/5\n", "'5/8' is not a move"},
        {"TooManyRepeats", Header() + "  1) 31: 8/5(9)\n", "'8/5(9)' is not a move"},
        {"OpeningDouble", Header() + "  1) 33: 8/5(2) 6/3(2)\n", "opening throw cannot be"},
        {"ThrowOutOfTurn", Header() + "  1) 31: 8/5 6/5\n  2) 31: 8/5 6/5\n", "out of turn"},
        {"DoubleBeforeTheOpening", Header() + "  1) Doubles => 2\n", "only the player about"},
        {"WrongCubeValue", Header() + "  1) 31: 8/5 6/5                 Doubles => 4\n",
         "expected 'Doubles => 2'"},
        {"TakeWithoutDouble", Header() + "  1) 31: 8/5 6/5                 Takes\n",
         "no double to answer"},
        {"ThrowBeforeTheAnswer",
         Header() + "  1) 31: 8/5 6/5                 Doubles => 2\n  2) 31: 8/5 6/5\n",
         "waits for its answer"},
        {"RedoubleOfTheOpponentsCube",
         Header() + "  1) 31: 8/5 6/5                 Doubles => 2\n"
                    "  2) Takes                       31: 8/5 6/5\n"
                    "  3) 31: 8/5 6/5                 Doubles => 4\n",
         "the cube is on the other side"},
        {"WrongPoints",
         Header() + "  1) 31: 8/5 6/5                 Doubles => 2\n  2) Drops\n"
                    "                                 Wins 2 points\n",
         "the game gives player 2 1 points, not player 2 2"},
        {"WinnerOnTheWrongSide",
         Header() + "  1) 31: 8/5 6/5                 Doubles => 2\n  2) Drops\n"
                    "     Wins 1 point\n",
         "not player 1 1"},
        {"ScoreLineWrong",
         Header("3") + "  1) 31: 8/5 6/5                 Doubles => 2\n  2) Drops\n"
                       "                                 Wins 1 point\n\n Game 2\n"
                       " Ann : 0                         Bob : 0\n",
         "line 10: the score line says 0-0, the games before give 0-1"},
        {"GameAfterAnUnfinishedOne",
         Header() + "  1) 31: 8/5 6/5\n Game 2\n Ann : 0      Bob : 0\n",
         "line 6: the game before has no result"},
        {"ThreeEntriesInARow", Header() + "  1) 31: 8/5 6/5  42: 8/4 6/4  Takes\n",
         "more entries than the row's two columns"},
        {"StrayWord", Header() + "  1) hello\n", "not 'hello'"},
        {"StrayLine", Header() + "hello there\n", "line 5: not a line of a match file"},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ReadMatchFile(c.text);
            ADD_FAILURE() << "read without error";
        } catch (const MatchFileError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

// Every cut of a written file and every byte of it changed to one of a few characters
// that mean something to the reader is read or refused with a MatchFileError, never more.
TEST(MatchFile, EveryCutOrChangedByteIsReadOrRefused) {
    const std::string text = WriteMatchFile(RandomMatch(11, 3, 2));
    std::size_t refused = 0;
    const auto read = [&](const std::string& damaged) {
        try {
            ReadMatchFile(damaged);
        } catch (const MatchFileError&) {
            ++refused;
        }
    };
    for (std::size_t cut = 0; cut < text.size(); ++cut) {
        read(text.substr(0, cut));
    }
    for (std::size_t at = 0; at < text.size(); ++at) {
        for (const char c : {'9', '0', '/', '*', '(', ':', '\n', 'x'}) {
            std::string damaged = text;
            damaged[at] = c;
            read(damaged);
        }
    }
    EXPECT_GT(refused, text.size());
}

TEST(MatchFile, ADoubleInTheCrawfordGameIsRefused) {
    // Bob passes at 2 in a 3-point match after a take: 2-0, the Crawford game.
    const std::string text = Header("3") +
                             "  1) 31: 8/5 6/5                 Doubles => 2\n"
                             "  2) Takes                       31: 8/5 6/5\n"
                             "  3) Doubles => 4                Drops\n"
                             "     Wins 2 points\n"
                             "\n Game 2\n Ann : 2                         Bob : 0\n"
                             "  1) 31: 8/5 6/5                 Doubles => 2\n";
    try {
        ReadMatchFile(text);
        ADD_FAILURE() << "read without error";
    } catch (const MatchFileError& error) {
        EXPECT_NE(std::string(error.what())
                      .find("line 12: a double the rules refuse: no "
                            "doubling in the Crawford game"),
                  std::string::npos)
            << error.what();
    }
}

}  // namespace
}  // namespace bg
