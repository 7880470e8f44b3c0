#include "RandomMatch.h"

#include <gtest/gtest.h>

namespace bg::testing {

RandomMatch::RandomMatch(Match& match, std::uint32_t seed) : match_(match), rng_(seed) {
    if (Chance(0.125)) {
        leaveAt_ = std::uniform_int_distribution<int>(0, 300)(rng_);
    }
}

bool RandomMatch::Step() {
    if (match_.Over()) {
        return false;
    }
    if (match_.Online() && Chance(0.2)) {
        Arrive();
    }
    if (steps_++ == leaveAt_) {
        EXPECT_TRUE(match_.Leave(LeaveReason::Abandoned));
        return false;
    }
    Outcome outcome;
    switch (match_.phase) {
        case MatchPhase::Throw:
            if (staged_) {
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
        case MatchPhase::AwaitingRemoteThrow: {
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
    if (Chance(0.5)) {
        const int index = std::uniform_int_distribution<int>(-1, 8)(rng_);
        if (match_.ReceiveMove(index).verdict == RemoteVerdict::Play) {
            EXPECT_TRUE(match_.ChooseMove(index));
        }
        return;
    }
    const std::array<int, 2> dice{Roll(), Chance(0.1) ? -1 : Roll()};
    if (match_.ReceiveThrow(dice).verdict == RemoteVerdict::Play &&
        match_.HoldOrStageThrow(dice) == RemoteVerdict::Play) {
        staged_ = dice;
        EXPECT_TRUE(match_.RemoteTurn());
    }
}

}  // namespace bg::testing
