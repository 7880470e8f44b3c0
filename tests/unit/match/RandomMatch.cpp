/*
 * Each call of Step reads the match's phase and takes one action that fits it, so a test can look
 * at the match between any two actions. Online, Arrive may first hand the match something out of
 * turn, and the match's verdict decides whether it is acted on at once. A remote throw travels
 * through staged_: it is set while the throw is awaited or arrives, and the next step in the Throw
 * phase plays and clears it. All choices draw on the one generator, so adding or reordering a draw
 * changes the match a seed gives.
 */
#include "RandomMatch.h"

#include <gtest/gtest.h>

namespace bg::testing {

// Without this draw leaveAt_ stays -1, which the step count, rising from 0, never meets. A match
// that ends before its drawn step is not left.
RandomMatch::RandomMatch(Match& match, std::uint32_t seed) : match_(match), rng_(seed) {
    if (Chance(0.125)) {
        leaveAt_ = std::uniform_int_distribution<int>(0, 300)(rng_);
    }
}

bool RandomMatch::Step() {
    if (match_.Over()) {
        return false;
    }
    // This comes before the switch because an arrival can itself move the match on; the switch
    // must read the phase afterwards.
    if (match_.Online() && Chance(0.2)) {
        Arrive();
    }
    // The count is compared before it goes up, so a leaveAt_ of 0 leaves on the first call.
    if (steps_++ == leaveAt_) {
        EXPECT_TRUE(match_.Leave(LeaveReason::Abandoned));
        return false;
    }
    Outcome outcome;
    switch (match_.phase) {
        case MatchPhase::Throw:
            if (!staged_ && match_.MayDouble(match_.MoverSide()) && Chance(0.15)) {
                outcome = match_.Double();
            } else if (staged_) {
                outcome = match_.Throw((*staged_)[0], (*staged_)[1]);
                staged_.reset();
            } else {
                outcome = match_.Throw(Roll(), Roll());
            }
            break;
        case MatchPhase::Thrown:
            outcome = match_.ListMoves();
            break;
        case MatchPhase::OpeningWon:
            outcome = match_.StartFirstTurn();
            break;
        case MatchPhase::Choose: {
            if (match_.RemoteMoveExpected()) {
                if (const auto held = match_.TakeHeldMove()) {
                    if (match_.ReceiveMove(*held).verdict == RemoteVerdict::Play) {
                        outcome = match_.ChooseMove(*held);
                        break;
                    }
                }
            }
            // Half the time the last listed move: a bear-off where there is one, so that
            // matches reach their end sooner than by random moves alone.
            const int count = static_cast<int>(match_.validMoves.size());
            // The list must not be empty here, or the range would run from 0 to -1. With 5 moves
            // the last is chosen with chance 0.5 + 0.5 * 0.2 = 0.6.
            outcome = match_.ChooseMove(
                Chance(0.5) ? count - 1 : std::uniform_int_distribution<int>(0, count - 1)(rng_));
            break;
        }
        case MatchPhase::Moving:
            outcome = match_.FinishMove();
            break;
        case MatchPhase::TurnOver:
            outcome = match_.EndTurn();
            break;
        case MatchPhase::CubeOffered:
            // A remote side's answer must be accepted by the match before it is carried out below.
            if (match_.setup.players[static_cast<std::size_t>(match_.Answerer())].kind ==
                PlayerKind::Remote) {
                EXPECT_EQ(match_.ReceiveAnswer().verdict, RemoteVerdict::Play);
            }
            outcome = Chance(0.7) ? match_.Take() : match_.Drop();
            break;
        case MatchPhase::GameOver:
            outcome = match_.NextGame();
            break;
        case MatchPhase::AwaitingRemoteThrow: {
            if (match_.TakeHeldDouble()) {
                outcome = match_.Double();
                break;
            }
            if (match_.MayDouble(match_.SideAboutToThrow()) && Chance(0.15)) {
                EXPECT_EQ(match_.ReceiveDouble().verdict, RemoteVerdict::Play);
                outcome = match_.Double();
                break;
            }
            // A throw the match already holds goes before a fresh roll.
            if (const auto held = match_.TakeHeldThrow()) {
                staged_ = held;
            } else {
                staged_ = {Roll(), Roll()};
            }
            outcome = match_.RemoteTurn();
            break;
        }
        default:
            ADD_FAILURE() << "no action for phase " << static_cast<int>(match_.phase);
            return false;
    }
    EXPECT_TRUE(outcome) << outcome.refusal;
    return static_cast<bool>(outcome);
}

void RandomMatch::Arrive() {
    if (Chance(0.1)) {
        // A double, now and then when it may be offered, held while this device's turn is
        // still shown; at other times it is ignored.
        const RemoteVerdict verdict = match_.ReceiveDouble().verdict;
        if (verdict == RemoteVerdict::Play) {
            EXPECT_TRUE(match_.Double());
        }
        return;
    }
    if (Chance(0.5)) {
        // The range reaches past both ends of a short list on purpose: -1 is no index, and 8 is
        // one only with nine moves or more.
        const int index = std::uniform_int_distribution<int>(-1, 8)(rng_);
        if (match_.ReceiveMove(index).verdict == RemoteVerdict::Play) {
            EXPECT_TRUE(match_.ChooseMove(index));
        }
        return;
    }
    // One throw in ten carries -1, which no die shows. Staging is asked about only once the throw
    // itself is accepted.
    const std::array<int, 2> dice{Roll(), Chance(0.1) ? -1 : Roll()};
    if (match_.ReceiveThrow(dice).verdict == RemoteVerdict::Play &&
        match_.HoldOrStageThrow(dice) == RemoteVerdict::Play) {
        staged_ = dice;
        EXPECT_TRUE(match_.RemoteTurn());
    }
}

}  // namespace bg::testing
