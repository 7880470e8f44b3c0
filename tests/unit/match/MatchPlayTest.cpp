// The game's match in match play: games scored and followed by the next, the cube offered,
// taken and passed, the Crawford game, the end of the match, the rule in force, and online
// the other device's doubles and answers, and the next game's opening die arriving early.
#include <gtest/gtest.h>

#include <random>

#include "RandomMatch.h"
#include "game/match/Match.h"
#include "rules/match/StandardMoves.h"

namespace bg::testing {
namespace {

MatchSetup TwoHereTo(int length) {
    return MatchSetup::TwoHere("Ann", "Ben").WithLength(length);
}

// The opening roll of a local game: player 1 throws `first`, player 2 `second` (they differ).
void Open(Match& match, int first, int second) {
    ASSERT_TRUE(match.Throw(first, 0));
    ASSERT_TRUE(match.ListMoves());
    ASSERT_TRUE(match.EndTurn());
    ASSERT_TRUE(match.Throw(0, second));
    ASSERT_EQ(match.ListMoves().cue, Cue::OpeningDecided);
    ASSERT_TRUE(match.StartFirstTurn());
}

// Plays the listed moves of the turn (always the first), then hands the turn on.
void FinishTurn(Match& match) {
    while (match.phase == MatchPhase::Choose) {
        ASSERT_TRUE(match.ChooseMove(0));
        ASSERT_TRUE(match.FinishMove());
    }
    ASSERT_EQ(match.phase, MatchPhase::TurnOver);
    ASSERT_EQ(match.EndTurn().cue, Cue::ThrowNext);
}

// Opens a game 3-1 for player 1 and plays its first turn: player 2 is to throw next.
void OpenAndPlayFirstTurn(Match& match) {
    Open(match, 3, 1);
    FinishTurn(match);
}

// Plays a local game to its end with seeded dice, never doubling, the last listed move each
// time (a bear-off where there is one).
void PlayGameOut(Match& match, std::uint32_t seed) {
    std::mt19937 rng(seed);
    const auto die = [&] { return std::uniform_int_distribution<int>(1, 6)(rng); };
    while (match.phase != MatchPhase::GameOver && match.phase != MatchPhase::Won) {
        Outcome outcome;
        switch (match.phase) {
            case MatchPhase::Throw:
                outcome = match.Throw(die(), die());
                break;
            case MatchPhase::Thrown:
                outcome = match.ListMoves();
                break;
            case MatchPhase::OpeningWon:
                outcome = match.StartFirstTurn();
                break;
            case MatchPhase::Choose:
                outcome = match.ChooseMove(static_cast<int>(match.validMoves.size()) - 1);
                break;
            case MatchPhase::Moving:
                outcome = match.FinishMove();
                break;
            case MatchPhase::TurnOver:
                outcome = match.EndTurn();
                break;
            default:
                FAIL() << "phase " << static_cast<int>(match.phase);
        }
        ASSERT_TRUE(outcome) << outcome.refusal;
    }
}

TEST(MatchPlayTest, AGameBorneOffScoresItsEndingAndTheNextGameStartsAfresh) {
    Match match(TwoHereTo(7));
    PlayGameOut(match, 4);
    ASSERT_EQ(match.phase, MatchPhase::GameOver);
    ASSERT_TRUE(match.lastGame.has_value());
    const GameResult result = *match.lastGame;
    EXPECT_FALSE(result.passed);
    EXPECT_EQ(result.points, static_cast<int>(result.ending));
    EXPECT_EQ(match.score.Points(result.winner), result.points);
    EXPECT_EQ(match.score.Points(1 - result.winner), 0);
    EXPECT_EQ(match.winner, -1);
    EXPECT_FALSE(match.Over());
    EXPECT_FALSE(match.Throw(1, 2)) << "no throw between games";

    ASSERT_EQ(match.NextGame().cue, Cue::NextGame);
    EXPECT_EQ(match.game, 2);
    EXPECT_EQ(match.phase, MatchPhase::Throw);
    EXPECT_TRUE(match.firstRoll);
    EXPECT_TRUE(SameBoard(match.boardRep, Board()));
    EXPECT_EQ(match.cube, DoublingCube());
    EXPECT_EQ(match.turn, 0);
    OpenAndPlayFirstTurn(match);
    EXPECT_EQ(match.history.back().game, 2);
    EXPECT_EQ(match.history.front().game, 1);
}

TEST(MatchPlayTest, ADoubleTakenGivesTheTakerTheCubeAndTheDoublerThrows) {
    Match match(TwoHereTo(5));
    OpenAndPlayFirstTurn(match);
    ASSERT_EQ(match.SideAboutToThrow(), 1);
    EXPECT_FALSE(match.MayDouble(0)) << "only the player about to throw";
    ASSERT_TRUE(match.MayDouble(1));
    ASSERT_EQ(match.Double().cue, Cue::DoubleOffered);
    EXPECT_EQ(match.phase, MatchPhase::CubeOffered);
    EXPECT_EQ(match.Answerer(), 0);
    EXPECT_FALSE(match.Throw(2, 3)) << "no throw before the answer";
    ASSERT_EQ(match.Take().cue, Cue::DoubleTaken);
    EXPECT_EQ(match.cube.Value(), 2);
    EXPECT_EQ(match.cube.Owner(), 0);
    EXPECT_EQ(match.phase, MatchPhase::Throw);
    EXPECT_EQ(match.MoverSide(), 1);
    ASSERT_TRUE(match.Throw(2, 3));
    ASSERT_TRUE(match.ListMoves());
    FinishTurn(match);
    // Ann owns the cube and redoubles; Ben may not double with her cube.
    const Outcome refused = [&] {
        Match copy = match;
        copy.boardRep.player1Turn = false;
        return copy.Double();
    }();
    EXPECT_FALSE(refused);
    ASSERT_TRUE(match.MayDouble(0));
    ASSERT_TRUE(match.Double());
    ASSERT_TRUE(match.Take());
    EXPECT_EQ(match.cube.Value(), 4);
    EXPECT_EQ(match.cube.Owner(), 1);
}

TEST(MatchPlayTest, APassEndsTheGameAtTheCubesValueAndMayEndTheMatch) {
    Match match(TwoHereTo(3));
    OpenAndPlayFirstTurn(match);
    ASSERT_TRUE(match.Double());
    ASSERT_TRUE(match.Take());  // Ann takes: the cube at 2 on her side
    ASSERT_TRUE(match.Throw(6, 5));
    ASSERT_TRUE(match.ListMoves());
    FinishTurn(match);
    ASSERT_TRUE(match.Double());  // Ann redoubles to 4; Ben passes and loses 2
    ASSERT_EQ(match.Drop().cue, Cue::GameOver);
    EXPECT_EQ(match.lastGame, (GameResult{0, GameEnding::Single, true, 2}));
    EXPECT_EQ(match.score.Score(), (std::array<int, 2>{2, 0}));

    // 2-0 in 3: the Crawford game, without the cube.
    ASSERT_TRUE(match.NextGame());
    EXPECT_TRUE(match.score.IsCrawfordGame());
    OpenAndPlayFirstTurn(match);
    EXPECT_FALSE(match.MayDouble(1));
    const Outcome crawford = match.Double();
    EXPECT_FALSE(crawford);
    EXPECT_EQ(crawford.refusal, "no doubling in the Crawford game");
    PlayGameOut(match, 11);

    if (match.phase == MatchPhase::GameOver) {
        // Ben won the Crawford game: post-Crawford, the cube is back.
        ASSERT_TRUE(match.NextGame());
        OpenAndPlayFirstTurn(match);
        ASSERT_TRUE(match.MayDouble(1));
        ASSERT_TRUE(match.Double());
        ASSERT_EQ(match.Drop().cue, Cue::Won);
    }
    EXPECT_EQ(match.phase, MatchPhase::Won);
    EXPECT_TRUE(match.Over());
    EXPECT_EQ(match.winner, 0);
    EXPECT_GE(match.score.Points(0), 3);
    EXPECT_FALSE(match.NextGame());
}

TEST(MatchPlayTest, TheSingleGameHasNoCubeAndIsWonWithItsOnlyGame) {
    Match match(MatchSetup::TwoHere("Ann", "Ben"));
    OpenAndPlayFirstTurn(match);
    EXPECT_FALSE(match.MayDouble(1));
    EXPECT_EQ(match.Double().refusal, "no cube in a single game or a finished match");
    PlayGameOut(match, 2);
    EXPECT_EQ(match.phase, MatchPhase::Won);
    EXPECT_EQ(match.winner, match.lastGame->winner);
}

TEST(MatchPlayTest, MovesListedAreThoseOfTheRuleInForce) {
    for (const int length : {1, 3}) {
        SCOPED_TRACE(length);
        int lists = 0;
        for (std::uint32_t seed = 1; seed <= 6; ++seed) {
            Match match(TwoHereTo(length));
            RandomMatch player(match, seed);
            while (player.Step()) {
                if (match.phase == MatchPhase::Choose) {
                    const std::vector<Move> expected =
                        length == 1 ? match.boardRep.GetValidMoves(match.diceLeft)
                                    : StandardMoves(match.boardRep, match.diceLeft);
                    ASSERT_EQ(match.validMoves, expected);
                    ++lists;
                }
            }
        }
        EXPECT_GT(lists, 100);
    }
}

// ---- Online --------------------------------------------------------------------------------

using Dice = std::array<int, 2>;

void ReceiveAndStage(Match& match, Dice dice) {
    ASSERT_EQ(match.ReceiveThrow(dice).verdict, RemoteVerdict::Play);
    ASSERT_EQ(match.HoldOrStageThrow(dice), RemoteVerdict::Play);
    ASSERT_EQ(match.RemoteTurn().cue, Cue::ThrowNext);
    ASSERT_TRUE(match.Throw(dice[0], dice[1]));
}

// The host of a 5-point match after an opening it won 5-2 and its first turn: it waits for
// the guest's throw.
Match HostAfterItsFirstTurn() {
    Match match(MatchSetup::Online(true, false, "Host", "Guest").WithLength(5));
    EXPECT_TRUE(match.Throw(5, -1));
    EXPECT_TRUE(match.ListMoves());
    EXPECT_EQ(match.EndTurn().cue, Cue::AwaitRemoteThrow);
    ReceiveAndStage(match, {-1, 2});
    EXPECT_EQ(match.ListMoves().cue, Cue::OpeningDecided);
    EXPECT_TRUE(match.StartFirstTurn());
    while (match.phase == MatchPhase::Choose) {
        EXPECT_TRUE(match.ChooseMove(0));
        EXPECT_TRUE(match.FinishMove());
    }
    return match;
}

TEST(MatchPlayTest, TheOtherDevicesDoubleIsHeldUntilThisTurnIsOverThenAnswered) {
    Match match = HostAfterItsFirstTurn();
    ASSERT_EQ(match.phase, MatchPhase::TurnOver);
    ASSERT_EQ(match.ReceiveDouble().verdict, RemoteVerdict::Hold);
    EXPECT_EQ(match.ReceiveDouble().verdict, RemoteVerdict::Ignore) << "one double a turn";
    EXPECT_FALSE(match.TakeHeldDouble()) << "not before the turn is over";
    ASSERT_EQ(match.EndTurn().cue, Cue::AwaitRemoteThrow);
    ASSERT_TRUE(match.TakeHeldDouble());
    ASSERT_EQ(match.Double().cue, Cue::DoubleOffered);
    EXPECT_EQ(match.cube.OfferedBy(), 1);
    EXPECT_EQ(match.Answerer(), 0);
    EXPECT_EQ(match.ReceiveAnswer().verdict, RemoteVerdict::Ignore) << "its own answer";
    ASSERT_EQ(match.Take().cue, Cue::DoubleTaken);
    // Back to waiting for the guest's throw, now with the cube on the host's side.
    EXPECT_EQ(match.phase, MatchPhase::AwaitingRemoteThrow);
    EXPECT_EQ(match.cube.Owner(), 0);
    ReceiveAndStage(match, {4, 4});
    EXPECT_EQ(match.MoverSide(), 1);
}

TEST(MatchPlayTest, DoublesTheRulesRefuseAreIgnored) {
    // In the opening roll.
    Match opening(MatchSetup::Online(false, false, "Host", "Guest").WithLength(3));
    EXPECT_EQ(opening.ReceiveDouble().verdict, RemoteVerdict::Ignore);
    // In a single game.
    Match single(MatchSetup::Online(true, false, "Host", "Guest"));
    EXPECT_EQ(single.ReceiveDouble().verdict, RemoteVerdict::Ignore);
    // With the cube on this device's side.
    Match owned = HostAfterItsFirstTurn();
    ASSERT_TRUE(owned.EndTurn());
    ASSERT_EQ(owned.ReceiveDouble().verdict, RemoteVerdict::Play);
    ASSERT_TRUE(owned.Double());
    ASSERT_TRUE(owned.Take());
    ReceiveAndStage(owned, {6, 1});
    ASSERT_TRUE(owned.ListMoves());
    while (owned.phase == MatchPhase::Choose) {
        ASSERT_EQ(owned.ReceiveMove(0).verdict, RemoteVerdict::Play);
        ASSERT_TRUE(owned.ChooseMove(0));
        ASSERT_TRUE(owned.FinishMove());
    }
    ASSERT_EQ(owned.EndTurn().cue, Cue::ThrowNext);
    ASSERT_TRUE(owned.Throw(2, 1));
    ASSERT_TRUE(owned.ListMoves());
    while (owned.phase == MatchPhase::Choose) {
        ASSERT_TRUE(owned.ChooseMove(0));
        ASSERT_TRUE(owned.FinishMove());
    }
    ASSERT_EQ(owned.EndTurn().cue, Cue::AwaitRemoteThrow);
    // The guest is about to throw, but the cube is on the host's side.
    const RemoteDecision refused = owned.ReceiveDouble();
    EXPECT_EQ(refused.verdict, RemoteVerdict::Ignore);
    EXPECT_EQ(refused.reason, "Ignoring a double the rules refuse: the cube is on the other side");
    EXPECT_EQ(owned.phase, MatchPhase::AwaitingRemoteThrow);
}

TEST(MatchPlayTest, TheNextGamesOpeningDieMayArriveBeforeThisDeviceBeginsIt) {
    Match guest(MatchSetup::Online(false, false, "Host", "Guest").WithLength(3));
    ReceiveAndStage(guest, {5, -1});
    ASSERT_TRUE(guest.ListMoves());
    ASSERT_TRUE(guest.EndTurn());
    ASSERT_TRUE(guest.Throw(-1, 2));
    ASSERT_EQ(guest.ListMoves().cue, Cue::OpeningDecided);
    ASSERT_TRUE(guest.StartFirstTurn());  // the host plays 5-2
    while (guest.phase == MatchPhase::Choose) {
        ASSERT_EQ(guest.ReceiveMove(0).verdict, RemoteVerdict::Play);
        ASSERT_TRUE(guest.ChooseMove(0));
        ASSERT_TRUE(guest.FinishMove());
    }
    ASSERT_EQ(guest.EndTurn().cue, Cue::ThrowNext);
    // The guest doubles before its throw and the host passes: the guest wins 1 point.
    ASSERT_TRUE(guest.Double());
    ASSERT_EQ(guest.ReceiveAnswer().verdict, RemoteVerdict::Play);
    ASSERT_EQ(guest.Drop().cue, Cue::GameOver);
    EXPECT_EQ(guest.score.Score(), (std::array<int, 2>{0, 1}));

    // The host has begun the next game and thrown its opening die; the guest still shows
    // the between-games card.
    const Dice opening{4, -1};
    ASSERT_EQ(guest.ReceiveThrow(opening).verdict, RemoteVerdict::Play);
    ASSERT_EQ(guest.HoldOrStageThrow(opening), RemoteVerdict::Hold);
    ASSERT_EQ(guest.NextGame().cue, Cue::NextGame);
    EXPECT_EQ(guest.phase, MatchPhase::AwaitingRemoteThrow);
    EXPECT_FALSE(guest.boardRep.player1Turn);
    EXPECT_EQ(guest.TakeHeldThrow(), opening);
}

}  // namespace
}  // namespace bg::testing
