// A played match as a match file: the file of every seeded match, finished or left, reads
// back (with the rules' reader) to the same throws, moves, doubles and scores.
#include <gtest/gtest.h>

#include <algorithm>
#include <variant>

#include "RandomMatch.h"
#include "game/match/MatchExport.h"
#include "rules/match/MatchFile.h"

namespace bg::testing {
namespace {

// The file holds which checker went where, not which die each bear-off used.
std::vector<std::array<int, 3>> Played(const std::vector<Move>& moves) {
    std::vector<std::array<int, 3>> played;
    for (const Move& m : moves) {
        played.push_back({m.checkerIndex, m.moveToPosition, m.isHit ? 1 : 0});
    }
    return played;
}

void ExpectSameGames(const MatchRecord& read, const MatchRecord& written) {
    ASSERT_EQ(read.games.size(), written.games.size());
    for (std::size_t g = 0; g < read.games.size(); ++g) {
        SCOPED_TRACE(::testing::Message() << "game " << g + 1);
        EXPECT_EQ(read.games[g].scoreBefore, written.games[g].scoreBefore);
        EXPECT_EQ(read.games[g].crawford, written.games[g].crawford);
        EXPECT_EQ(read.games[g].result, written.games[g].result);
        ASSERT_EQ(read.games[g].actions.size(), written.games[g].actions.size());
        for (std::size_t a = 0; a < read.games[g].actions.size(); ++a) {
            const RecordedAction& x = read.games[g].actions[a];
            const RecordedAction& y = written.games[g].actions[a];
            EXPECT_EQ(x.kind, y.kind);
            EXPECT_EQ(x.side, y.side);
            EXPECT_EQ(x.dice, y.dice);
            EXPECT_EQ(Played(x.moves), Played(y.moves));
        }
    }
}

TEST(MatchExportTest, EveryPlayedMatchReadsBackFromItsFile) {
    const MatchSetup setups[] = {
        MatchSetup::TwoHere("Ann", "Ben"),
        MatchSetup::TwoHere("Ann", "Ben").WithLength(5),
        MatchSetup::AgainstComputer("Ann", "Computer", ComputerLevel::Strong).WithLength(3),
        MatchSetup::Online(false, false, "Host", "Guest").WithLength(7),
    };
    int games = 0;
    int left = 0;
    for (const MatchSetup& setup : setups) {
        for (std::uint32_t seed = 1; seed <= 10; ++seed) {
            SCOPED_TRACE(::testing::Message() << setup.matchLength << " points, seed " << seed);
            Match match(setup);
            RandomMatch player(match, seed);
            while (player.Step()) {
            }
            const MatchRecord record = RecordOf(match);
            EXPECT_EQ(record.length, setup.matchLength);
            EXPECT_EQ(static_cast<int>(record.games.size()), match.game);
            const MatchRecord read = ReadMatchFile(MatchFileOf(match));
            EXPECT_EQ(read.names,
                      (std::array<std::string, 2>{setup.players[0].name, setup.players[1].name}));
            ExpectSameGames(read, record);
            games += static_cast<int>(record.games.size());
            left += match.phase == MatchPhase::Left ? 1 : 0;
        }
    }
    EXPECT_GT(games, 40);
    EXPECT_GT(left, 0);  // a match left early is written up to where it stopped
}

// A match set past its opening behind its record's back (as a test may set one): its replay
// takes the first throw for the opening roll and stops following the record, and the file
// is written up to there and reads back.
TEST(MatchExportTest, ARecordTheRulesStopFollowingIsWrittenUpToThere) {
    Match match(MatchSetup::TwoHere("Ann", "Ben").WithLength(3));
    match.firstRoll = false;
    match.phase = MatchPhase::Throw;
    RandomMatch player(match, 5);
    for (int step = 0; step < 40 && player.Step(); ++step) {
    }
    const auto& actions = match.Actions();
    ASSERT_GT(
        std::count_if(actions.begin(), actions.end(),
                      [](const MatchAction& a) { return std::holds_alternative<MoveAction>(a); }),
        0);
    const MatchRecord record = RecordOf(match);
    for (const GameRecord& game : record.games) {
        for (const RecordedAction& action : game.actions) {
            EXPECT_TRUE(action.moves.empty());
        }
    }
    ExpectSameGames(ReadMatchFile(MatchFileOf(match)), record);
}

}  // namespace
}  // namespace bg::testing
