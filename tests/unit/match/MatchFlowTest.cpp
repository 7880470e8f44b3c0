// The match's actions on this device: the opening roll, throws and their moves, doubles, a
// throw without a move, the end of a turn, a win, the record of decisions, and actions that
// are refused where the flow does not allow them.
#include <gtest/gtest.h>

#include <vector>

#include "game/match/Match.h"

namespace bg::testing {
namespace {

// Drives a match between two players on one device through its actions and checks the cue, phase,
// dice and board each one leaves. A fresh match either goes through the opening in Open, up to its
// first list of moves, or skips it in ToThrow, which writes a prepared board into the match. From
// there a turn runs Throw, ListMoves, then ChooseMove and FinishMove for as long as moves are
// listed, and EndTurn passes the throw on. The last tests cover refused actions and setups.
Match TwoHere() {
    return Match(MatchSetup::TwoHere("Ann", "Ben"));
}

// Throws the opening dice (player 1's first) and decides it, when they differ.
void Open(Match& match, int die1, int die2) {
    // A failed ASSERT returns from this helper only, so the calling test carries on with whatever
    // state the match has reached.
    ASSERT_TRUE(match.Throw(die1, 0));
    ASSERT_EQ(match.ListMoves().cue, Cue::OpeningDie);
    ASSERT_EQ(match.EndTurn().cue, Cue::ThrowNext);
    ASSERT_TRUE(match.Throw(0, die2));
    // Equal dice would give the cue OpeningDie here, so callers must pass two different values.
    ASSERT_EQ(match.ListMoves().cue, Cue::OpeningDecided);
    ASSERT_EQ(match.StartFirstTurn().cue, Cue::MovesListed);
}

// A position where the side to move has one checker left, on point `from`.
Board LastChecker(bool player1, int from) {
    Board board;
    board.points.fill(0);
    board.points[static_cast<std::size_t>(from)] = player1 ? 1 : -1;
    // The opponent's 15 checkers all stand here. With the mover's 14 already borne off, each side
    // still totals 15.
    board.points[12] = player1 ? -15 : 15;
    board.bearCount = player1 ? std::array<int, 2>{14, 0} : std::array<int, 2>{0, 14};
    board.checkersOnBar = {0, 0};
    board.player1Turn = player1;
    return board;
}

// The side to move stands on the bar against a closed board: no throw can enter.
Board ClosedOut() {
    Board board;
    board.points.fill(0);
    // Six points of two checkers each block every entry from the bar. With the three on point 0
    // they make player 2's 15, and player 1 has 14 on point 5 and one on the bar.
    for (int p = 18; p < 24; ++p) {
        board.points[static_cast<std::size_t>(p)] = -2;
    }
    board.points[5] = 14;
    board.checkersOnBar = {1, 0};
    board.points[0] = -3;
    board.bearCount = {0, 0};
    board.player1Turn = true;
    return board;
}

// A match past its opening with `board` and the side it names to throw.
Match ToThrow(const Board& board) {
    Match match = TwoHere();
    // A new match starts in its opening roll, where a throw counts one die only. Clearing this
    // makes both dice count.
    match.firstRoll = false;
    match.boardRep = board;
    return match;
}

TEST(MatchFlowTest, OpeningRollGivesTheHigherDieBothValues) {
    const struct {
        int die1;
        int die2;
        bool player1Starts;
    } cases[] = {{5, 3, true}, {2, 6, false}, {1, 2, false}, {6, 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.die1 << "-" << c.die2);
        Match match = TwoHere();
        Open(match, c.die1, c.die2);
        EXPECT_FALSE(match.firstRoll);
        EXPECT_EQ(match.boardRep.player1Turn, c.player1Starts);
        // The dice stay in the order thrown, player 1's first, even when player 2 starts: 2-6 is
        // kept as {2, 6}.
        EXPECT_EQ(match.diceValues, (std::array<int, 2>{c.die1, c.die2}));
        EXPECT_EQ(match.diceLeft, (std::vector<int>{c.die1, c.die2}));
        EXPECT_EQ(match.validMoves, match.boardRep.GetValidMoves({c.die1, c.die2}));
        EXPECT_EQ(match.turn, 1);
    }
}

TEST(MatchFlowTest, OpeningTieHasPlayerOneThrowAgain) {
    Match match = TwoHere();
    ASSERT_TRUE(match.Throw(4, 0));
    ASSERT_TRUE(match.ListMoves());
    ASSERT_TRUE(match.EndTurn());
    ASSERT_TRUE(match.Throw(0, 4));
    // A tie gives the same cue as a single opening die and leaves the turn over, so EndTurn is
    // what hands the throw back to player 1.
    EXPECT_EQ(match.ListMoves().cue, Cue::OpeningDie);
    EXPECT_EQ(match.phase, MatchPhase::TurnOver);
    ASSERT_EQ(match.EndTurn().cue, Cue::ThrowNext);
    EXPECT_TRUE(match.boardRep.player1Turn);
    EXPECT_TRUE(match.firstRoll);
    EXPECT_EQ(match.phase, MatchPhase::Throw);
    // The opening's throws take the mover's die only, whatever the other entry says.
    ASSERT_TRUE(match.Throw(6, 9));
    // Only the mover's entry is replaced, so player 2's 4 from the tie remains. The recorded
    // action holds 0 in place of the ignored 9.
    EXPECT_EQ(match.firstRollValue, (std::array<int, 2>{6, 4}));
    EXPECT_EQ(std::get<ThrowAction>(match.Actions().back()).dice, (std::array<int, 2>{6, 0}));
}

TEST(MatchFlowTest, DoubleGivesFourValuesAndTheTurnEndsWhenTheyAreUsed) {
    Match match = ToThrow(Board());
    ASSERT_EQ(match.Throw(2, 2).cue, Cue::DiceShown);
    EXPECT_EQ(match.diceValues, (std::array<int, 2>{2, 2}));
    EXPECT_EQ(match.diceLeft, (std::vector<int>{2, 2, 2, 2}));
    EXPECT_EQ(match.validMoves.size(), 0u);  // listed only once the throw is taken
    ASSERT_EQ(match.ListMoves().cue, Cue::MovesListed);
    EXPECT_EQ(match.validMoves, Board().GetValidMoves({2, 2, 2, 2}));
    Cue cue = Cue::MovesListed;
    int moves = 0;
    // FinishMove's cue steers the loop: MovesListed means a new list is ready and index 0 exists,
    // while TurnOver ends it after the fourth 2.
    while (cue == Cue::MovesListed) {
        ASSERT_EQ(match.ChooseMove(0).cue, Cue::MoveUnderWay);
        cue = match.FinishMove().cue;
        ++moves;
    }
    EXPECT_EQ(cue, Cue::TurnOver);
    EXPECT_EQ(moves, 4);
    EXPECT_TRUE(match.diceLeft.empty());
    EXPECT_TRUE(match.boardRep.player1Turn);  // it changes with the end of the turn
    ASSERT_EQ(match.EndTurn().cue, Cue::ThrowNext);
    EXPECT_FALSE(match.boardRep.player1Turn);
}

TEST(MatchFlowTest, ThrowWithoutAMoveIsForfeited) {
    Match match = ToThrow(ClosedOut());
    ASSERT_TRUE(match.Throw(3, 5));
    // The throw keeps its values until ListMoves finds no move for them; that call then empties
    // the dice and ends the turn.
    EXPECT_EQ(match.diceLeft, (std::vector<int>{3, 5}));
    EXPECT_EQ(match.ListMoves().cue, Cue::NoMove);
    EXPECT_TRUE(match.validMoves.empty());
    EXPECT_TRUE(match.diceLeft.empty());
    EXPECT_EQ(match.phase, MatchPhase::TurnOver);
}

TEST(MatchFlowTest, BearingOffTheLastCheckerWinsAndEndsTheMatch) {
    for (const bool player1 : {true, false}) {
        SCOPED_TRACE(player1 ? "player 1" : "player 2");
        // Point 2 is three steps from off for player 1, as 21 is for player 2 (24 - 21), so the 3
        // bears the checker off exactly.
        Match match = ToThrow(LastChecker(player1, player1 ? 2 : 21));
        ASSERT_TRUE(match.Throw(3, 5));
        ASSERT_TRUE(match.ListMoves());
        ASSERT_TRUE(match.ChooseMove(static_cast<int>(match.validMoves.size()) - 1));
        EXPECT_EQ(match.currentMove.moveType, MoveType::Bear);
        EXPECT_EQ(match.FinishMove().cue, Cue::Won);
        EXPECT_EQ(match.winner, player1 ? 0 : 1);
        EXPECT_TRUE(match.Over());
        EXPECT_FALSE(match.Throw(1, 2));
        EXPECT_FALSE(match.Leave(LeaveReason::Abandoned));
    }
}

TEST(MatchFlowTest, HistoryKeepsEachDecisionWithTheBoardBeforeIt) {
    Match match = TwoHere();
    Open(match, 3, 1);
    // Board and move are copied first because playing the move changes both the board and the
    // list.
    const Board before = match.boardRep;
    const Move chosen = match.validMoves[2];
    ASSERT_TRUE(match.ChooseMove(2));
    ASSERT_TRUE(match.FinishMove());
    ASSERT_EQ(match.history.size(), 1u);
    const Decision& decision = match.history[0];
    EXPECT_EQ(decision.turn, 1);
    EXPECT_EQ(decision.side, 0);
    EXPECT_TRUE(SameBoard(decision.board, before));
    EXPECT_EQ(decision.dice, (std::array<int, 2>{3, 1}));
    EXPECT_EQ(decision.diceLeft, (std::vector<int>{3, 1}));
    EXPECT_EQ(decision.moveIndex, 2);
    EXPECT_EQ(decision.move, chosen);
    // A move carries the dice values left after it, and the match takes these over; the decision
    // above keeps the full {3, 1} from before the move.
    EXPECT_EQ(match.diceLeft, chosen.diceValuesLeft);
}

// Every action outside its phase is refused and changes nothing, the match's record included.
TEST(MatchFlowTest, ActionsOutOfTurnAreRefused) {
    Match opening = TwoHere();
    Match choosing = TwoHere();
    Open(choosing, 5, 2);
    // A copy, so choosing a move here leaves `choosing` in its own phase for its rows of the
    // table.
    Match moving = choosing;
    ASSERT_TRUE(moving.ChooseMove(0));
    const struct {
        const char* what;
        // Held by reference, so the three matches must outlive the table.
        const Match& match;
        MatchAction action;
    } cases[] = {
        {"list before a throw", opening, ListMovesAction{}},
        {"move before a throw", opening, MoveAction{0}},
        {"first turn undecided", opening, StartFirstTurnAction{}},
        {"end of a turn not over", opening, EndTurnAction{}},
        {"remote turn in a local match", opening, RemoteTurnAction{}},
        {"opening die of 7", opening, ThrowAction{{7, 0}}},
        {"opening die of 0", opening, ThrowAction{{0, 3}}},
        {"throw while choosing", choosing, ThrowAction{{1, 2}}},
        {"move past the list", choosing, MoveAction{99}},
        {"negative move", choosing, MoveAction{-1}},
        {"finish before choosing", choosing, FinishMoveAction{}},
        {"second move while moving", moving, MoveAction{0}},
        {"list while moving", moving, ListMovesAction{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Acting on a copy lets several rows share one match and keeps the original to compare
        // with afterwards.
        Match match = c.match;
        const Outcome outcome = match.Apply(c.action);
        EXPECT_EQ(outcome.cue, Cue::Refused);
        EXPECT_FALSE(outcome.refusal.empty());
        EXPECT_EQ(match, c.match);
    }
    Match thrown = ToThrow(Board());
    // The 0 that passes as the unused entry in the opening is refused here.
    EXPECT_FALSE(thrown.Throw(6, 0));   // outside the opening both dice count
    EXPECT_FALSE(Match().Throw(1, 2));  // no match
}

TEST(MatchFlowTest, SetupsMustFitTheirKindOfMatch) {
    EXPECT_TRUE(MatchSetup::AgainstComputer("a", "c", ComputerLevel::Strong).Valid());
    EXPECT_TRUE(MatchSetup::Online(false, true, "a", "b").Valid());
    // Each setup below starts from a factory's result and has one field changed so that it
    // contradicts the rest.
    MatchSetup twoComputers = MatchSetup::AgainstComputer("a", "c", ComputerLevel::Normal);
    twoComputers.players[0].kind = PlayerKind::Computer;
    MatchSetup lanHere = MatchSetup::TwoHere("a", "b");
    lanHere.isLan = true;
    MatchSetup strongPerson = MatchSetup::TwoHere("a", "b");
    strongPerson.players[1].level = ComputerLevel::Strong;
    MatchSetup twoRemotes = MatchSetup::Online(true, false, "a", "b");
    twoRemotes.players[0].kind = PlayerKind::Remote;
    for (const MatchSetup& setup : {twoComputers, lanHere, strongPerson, twoRemotes}) {
        EXPECT_FALSE(setup.Valid());
        // The constructor checks the setup itself, so an invalid one never becomes a match.
        EXPECT_THROW(Match{setup}, std::invalid_argument);
    }
}

}  // namespace
}  // namespace bg::testing
