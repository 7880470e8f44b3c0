// Taking moves back: undoing a move and playing it again gives the same match; undo goes
// back move by move to the start of the turn and never past it; it never takes back the
// computer's moves, an online match's or a move still under way; an undone match saves and
// restores like any other.
#include <gtest/gtest.h>

#include <vector>

#include "RandomMatch.h"
#include "game/match/MatchText.h"

namespace bg::testing {
namespace {

#ifndef BG_MATCH_RECORD_SEEDS
#define BG_MATCH_RECORD_SEEDS 40
#endif

// Plays a seeded local match to its end; state k is the match after its first k actions.
std::vector<Match> Play(const MatchSetup& setup, std::uint32_t seed) {
    Match match(setup);
    RandomMatch player(match, seed);
    std::vector<Match> states{match};
    while (player.Step()) {
        states.push_back(match);
    }
    return states;
}

std::vector<MatchSetup> LocalKinds() {
    return {MatchSetup::AgainstComputer("Ann", "Computer", ComputerLevel::Normal),
            MatchSetup::TwoHere("Ann", "Ben")};
}

// The decisions of the turn being played by the side to move.
int MovesThisTurn(const Match& match) {
    int moves = 0;
    for (auto d = match.history.rbegin(); d != match.history.rend(); ++d) {
        if (d->turn != match.turn || d->side != match.MoverSide()) {
            break;
        }
        ++moves;
    }
    return moves;
}

TEST(MatchUndoTest, UndoThenTheSameMoveAgainGivesTheSameMatch) {
    int undone = 0;
    for (const MatchSetup& setup : LocalKinds()) {
        for (std::uint32_t seed = 1; seed <= BG_MATCH_RECORD_SEEDS; ++seed) {
            SCOPED_TRACE(::testing::Message() << "seed " << seed);
            const std::vector<Match> states = Play(setup, seed);
            for (const Match& state : states) {
                if (!state.CanUndo()) {
                    continue;
                }
                const Decision last = state.history.back();
                Match match = state;
                ASSERT_EQ(match.Undo().cue, Cue::MovesListed);
                // Just as it was when the move was chosen: the state before its action.
                std::size_t before = state.Actions().size();
                while (!std::holds_alternative<MoveAction>(state.Actions()[--before])) {
                }
                ASSERT_EQ(match, states[before]);
                ASSERT_EQ(MatchText::Parse(MatchText::Write(match)), match);
                ASSERT_TRUE(match.ChooseMove(last.moveIndex));
                ASSERT_TRUE(match.FinishMove());
                ASSERT_EQ(match, state);
                ++undone;
            }
        }
    }
    // About a hundred moves a seed can be taken back; far fewer means the loop missed them.
    EXPECT_GT(undone, 50 * BG_MATCH_RECORD_SEEDS);
}

TEST(MatchUndoTest, UndoGoesBackToTheStartOfTheTurnAndNoFurther) {
    int turns = 0;
    for (const MatchSetup& setup : LocalKinds()) {
        for (std::uint32_t seed = 1; seed <= BG_MATCH_RECORD_SEEDS / 4; ++seed) {
            SCOPED_TRACE(::testing::Message() << "seed " << seed);
            for (const Match& state : Play(setup, seed)) {
                const bool personMoved =
                    state.MoverKind() == PlayerKind::Person && MovesThisTurn(state) > 0 &&
                    (state.phase == MatchPhase::Choose || state.phase == MatchPhase::TurnOver);
                ASSERT_EQ(state.CanUndo(), personMoved) << static_cast<int>(state.phase);
                if (!personMoved) {
                    continue;
                }
                Match match = state;
                const int moves = MovesThisTurn(state);
                for (int i = 0; i < moves; ++i) {
                    ASSERT_TRUE(match.Undo());
                    EXPECT_EQ(match.turn, state.turn);
                    EXPECT_EQ(match.MoverSide(), state.MoverSide());
                }
                EXPECT_FALSE(match.CanUndo());
                EXPECT_FALSE(match.Undo());
                // The turn as its throw (or the opening) listed it: the whole throw to play.
                EXPECT_EQ(match.phase, MatchPhase::Choose);
                std::vector<int> thrown = {match.diceValues[0], match.diceValues[1]};
                if (thrown[0] == thrown[1]) {
                    thrown.assign(4, thrown[0]);
                }
                EXPECT_EQ(match.diceLeft, thrown);
                ++turns;
            }
        }
    }
    EXPECT_GT(turns, 100);
}

TEST(MatchUndoTest, NoUndoForTheComputerOnlineOrAMoveUnderWay) {
    // Every state of seeded online matches, on either device.
    for (const bool host : {true, false}) {
        for (std::uint32_t seed = 1; seed <= 4; ++seed) {
            Match match(MatchSetup::Online(host, false, "Ann", "Ben"));
            RandomMatch player(match, seed);
            while (player.Step()) {
                ASSERT_FALSE(match.CanUndo());
            }
        }
    }
    Match match(MatchSetup::AgainstComputer("Ann", "Computer", ComputerLevel::Normal));
    EXPECT_FALSE(match.Undo()) << "nothing moved yet";
    RandomMatch player(match, 7);
    bool computerMoved = false;
    bool underWay = false;
    while (player.Step() && !(computerMoved && underWay)) {
        if (match.phase == MatchPhase::Moving) {
            EXPECT_FALSE(match.Undo());
            underWay = true;
        }
        if (match.MoverKind() == PlayerKind::Computer && MovesThisTurn(match) > 0) {
            const Match before = match;
            EXPECT_FALSE(match.Undo());
            EXPECT_EQ(match, before);
            computerMoved = true;
        }
    }
    EXPECT_TRUE(computerMoved && underWay);
}

}  // namespace
}  // namespace bg::testing
