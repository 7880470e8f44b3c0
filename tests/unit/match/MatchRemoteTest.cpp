// An online match: the joining device's start, the other device's throws and moves played,
// held until this board is ready for them, or ignored, and the held actions dropped or kept
// when a turn ends.
#include <gtest/gtest.h>

#include <vector>

#include "game/match/Match.h"

namespace bg::testing {
namespace {

using Dice = std::array<int, 2>;

Match Online(bool host) {
    return Match(MatchSetup::Online(host, false, "Host", "Guest"));
}

// The other device's throw, checked, staged and shown as the game's flow would.
void ReceiveAndStage(Match& match, Dice dice) {
    ASSERT_EQ(match.ReceiveThrow(dice).verdict, RemoteVerdict::Play);
    ASSERT_EQ(match.HoldOrStageThrow(dice), RemoteVerdict::Play);
    ASSERT_EQ(match.RemoteTurn().cue, Cue::ThrowNext);
    ASSERT_TRUE(match.Throw(dice[0], dice[1]));
}

// The host, after an opening it won 5-2: its first turn's moves are listed.
Match HostChoosing() {
    Match match = Online(true);
    EXPECT_TRUE(match.Throw(5, -1));
    EXPECT_TRUE(match.ListMoves());
    EXPECT_EQ(match.EndTurn().cue, Cue::AwaitRemoteThrow);
    ReceiveAndStage(match, {-1, 2});
    EXPECT_EQ(match.ListMoves().cue, Cue::OpeningDecided);
    EXPECT_TRUE(match.StartFirstTurn());
    return match;
}

TEST(MatchRemoteTest, JoiningDeviceKeepsItsSideUntilTheHostThrows) {
    Match match = Online(false);
    EXPECT_FALSE(match.boardRep.player1Turn);
    EXPECT_EQ(match.phase, MatchPhase::AwaitingRemoteThrow);
    EXPECT_FALSE(match.OwnTurnShown());
    ReceiveAndStage(match, {5, -1});
    EXPECT_TRUE(match.boardRep.player1Turn);
    EXPECT_EQ(match.firstRollValue[0], 5);
    ASSERT_EQ(match.ListMoves().cue, Cue::OpeningDie);
    // Player 1's die has been staged: this device throws player 2's.
    ASSERT_EQ(match.EndTurn().cue, Cue::ThrowNext);
    EXPECT_FALSE(match.boardRep.player1Turn);
    EXPECT_TRUE(match.OwnTurnShown());
}

TEST(MatchRemoteTest, ThrowsAreCheckedBeforeTheyArePlayed) {
    const struct {
        const char* what;
        bool opening;
        Dice dice;
        RemoteVerdict verdict;
        bool logged;
    } cases[] = {
        {"a throw", false, {5, 2}, RemoteVerdict::Play, false},
        {"a double", false, {6, 6}, RemoteVerdict::Play, false},
        {"an opening die", true, {-1, 3}, RemoteVerdict::Play, false},
        {"an opening die with the other as dealt", true, {4, 3}, RemoteVerdict::Play, false},
        {"its own die not thrown", true, {4, -1}, RemoteVerdict::Ignore, true},
        {"a die of 7", false, {7, 2}, RemoteVerdict::Ignore, true},
        {"a die of 0", false, {0, 2}, RemoteVerdict::Ignore, true},
        {"a die not thrown outside the opening", false, {-1, 2}, RemoteVerdict::Ignore, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Match match = Online(true);
        ASSERT_TRUE(match.Throw(5, 0));
        ASSERT_TRUE(match.ListMoves());
        ASSERT_TRUE(match.EndTurn());
        match.firstRoll = c.opening;
        const RemoteDecision decision = match.ReceiveThrow(c.dice);
        EXPECT_EQ(decision.verdict, c.verdict);
        EXPECT_EQ(decision.reason.find("Ignoring malformed dice message") == 0, c.logged);
    }
}

TEST(MatchRemoteTest, ThrowDuringTheOwnTurnIsHeldOnceAndStagedAfterIt) {
    Match match = HostChoosing();
    ASSERT_EQ(match.ReceiveThrow({3, 4}).verdict, RemoteVerdict::Play);
    EXPECT_EQ(match.HoldOrStageThrow({3, 4}), RemoteVerdict::Hold);
    const RemoteDecision second = match.ReceiveThrow({6, 6});
    EXPECT_EQ(second.verdict, RemoteVerdict::Ignore);
    EXPECT_EQ(second.reason.rfind("Ignoring a second dice message", 0), 0u);
    EXPECT_FALSE(match.TakeHeldThrow());  // not before this device's turn is over
    while (match.phase == MatchPhase::Choose) {
        ASSERT_TRUE(match.ChooseMove(0));
        ASSERT_TRUE(match.FinishMove());
    }
    ASSERT_EQ(match.EndTurn().cue, Cue::AwaitRemoteThrow);
    EXPECT_TRUE(match.boardRep.player1Turn);  // the board keeps this device's side
    EXPECT_EQ(match.TakeHeldThrow(), (Dice{3, 4}));
    EXPECT_FALSE(match.held.pendingDice);
}

TEST(MatchRemoteTest, ThrowWhileTheOtherSideMovesOrAfterTheEndIsIgnored) {
    Match guest = Online(false);
    ReceiveAndStage(guest, {5, -1});  // player 1, the host's side, is the mover
    EXPECT_EQ(guest.ReceiveThrow({-1, 4}).verdict, RemoteVerdict::Ignore);
    EXPECT_TRUE(guest.ReceiveThrow({-1, 4}).reason.empty());  // silently
    Match left = HostChoosing();
    ASSERT_TRUE(left.Leave(LeaveReason::OpponentLeft));
    EXPECT_EQ(left.ReceiveThrow({3, 4}).verdict, RemoteVerdict::Ignore);
}

TEST(MatchRemoteTest, MovesArePlayedOnceTheirListExistsInTheOrderSent) {
    Match guest = Online(false);
    ReceiveAndStage(guest, {5, -1});
    ASSERT_TRUE(guest.ListMoves());
    ASSERT_TRUE(guest.EndTurn());
    ASSERT_TRUE(guest.Throw(-1, 2));
    // The host's moves arrive while this device still shows the opening's last die.
    EXPECT_EQ(guest.ReceiveMove(3).verdict, RemoteVerdict::Hold);
    EXPECT_EQ(guest.ReceiveMove(0).verdict, RemoteVerdict::Hold);
    EXPECT_FALSE(guest.TakeHeldMove());  // no list yet
    ASSERT_EQ(guest.ListMoves().cue, Cue::OpeningDecided);
    EXPECT_EQ(guest.ReceiveMove(1).verdict, RemoteVerdict::Hold);  // still the opening here
    ASSERT_TRUE(guest.StartFirstTurn());
    EXPECT_TRUE(guest.RemoteMoveExpected());
    EXPECT_EQ(guest.TakeHeldMove(), 3);
    ASSERT_EQ(guest.ReceiveMove(3).verdict, RemoteVerdict::Play);
    ASSERT_TRUE(guest.ChooseMove(3));
    EXPECT_FALSE(guest.RemoteMoveExpected());
    EXPECT_FALSE(guest.TakeHeldMove());  // the move is still under way
    EXPECT_EQ(guest.held.pendingMoves, (std::vector<int>{0, 1}));
}

TEST(MatchRemoteTest, MovesThatCannotBePlayedAreIgnored) {
    Match host = HostChoosing();
    EXPECT_EQ(host.ReceiveMove(0).verdict, RemoteVerdict::Ignore);  // this device's own turn
    EXPECT_TRUE(host.ReceiveMove(0).reason.empty());
    Match guest = Online(false);
    ReceiveAndStage(guest, {5, -1});
    ASSERT_TRUE(guest.ListMoves());
    ASSERT_TRUE(guest.EndTurn());
    ASSERT_TRUE(guest.Throw(-1, 2));
    ASSERT_TRUE(guest.ListMoves());
    ASSERT_TRUE(guest.StartFirstTurn());
    for (const int index : {-1, static_cast<int>(guest.validMoves.size())}) {
        const RemoteDecision decision = guest.ReceiveMove(index);
        EXPECT_EQ(decision.verdict, RemoteVerdict::Ignore);
        EXPECT_EQ(decision.reason.rfind("Ignoring malformed move message", 0), 0u);
    }
    EXPECT_TRUE(guest.held.pendingMoves.empty());
}

TEST(MatchRemoteTest, HeldMovesGoWithTheTurnUnlessAThrowIsHeldForTheNext) {
    // The host's turn ends with moves of the other side held, and no throw of the next
    // turn: they belonged to no list and are dropped.
    Match match = HostChoosing();
    match.held.pendingMoves = {4};
    while (match.phase == MatchPhase::Choose) {
        ASSERT_TRUE(match.ChooseMove(0));
        const Outcome outcome = match.FinishMove();
        if (outcome.cue == Cue::TurnOver) {
            EXPECT_EQ(outcome.droppedMoves, std::vector<int>{4});
        }
    }
    EXPECT_TRUE(match.held.pendingMoves.empty());
    // Behind a held throw they are the next turn's moves and stay.
    Match behindThrow = HostChoosing();
    behindThrow.held.pendingDice = Dice{3, 4};
    behindThrow.held.pendingMoves = {4};
    while (behindThrow.phase == MatchPhase::Choose) {
        ASSERT_TRUE(behindThrow.ChooseMove(0));
        EXPECT_TRUE(behindThrow.FinishMove().droppedMoves.empty());
    }
    EXPECT_EQ(behindThrow.held.pendingMoves, std::vector<int>{4});
    // Leaving drops everything held.
    ASSERT_TRUE(behindThrow.Leave(LeaveReason::RulesBroken));
    EXPECT_EQ(behindThrow.held, HeldRemoteActions{});
    EXPECT_EQ(behindThrow.ReceiveMove(0).verdict, RemoteVerdict::Ignore);
}

}  // namespace
}  // namespace bg::testing
