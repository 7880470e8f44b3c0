// Scoring a match and the doubling cube: game values, the Crawford rule, ownership,
// refused steps, the 64 ceiling and the end of the match.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "TestBoards.h"
#include "rules/match/DoublingCube.h"
#include "rules/match/GameResult.h"
#include "rules/match/MatchScore.h"

namespace bg {
namespace {

// One finished game for EndingOf. The name appears in the failure trace, and winner is 0 for
// player 1 or 1 for player 2, so the loser's checkers are the ones left on the board.
struct EndingCase {
    std::string name;
    Board board;  // the position after the winner's last checker is off
    int winner;
    GameEnding ending;
};

// Positive counts are player 1's checkers and negative ones player 2's, out of 15 a side. With 14
// on the board and none on the bar, the loser has borne one off and loses a single game. With all
// 15 still in play it is a gammon, or a backgammon if one is on the bar or in the winner's home
// board. That board is points 0 to 5 for player 1, so a checker on 5 counts and one on 6 does not.
// Player 2's includes point 18, yet 13 + 1 checkers there is still a single, because one was borne
// off.
TEST(GameResult, TheLosersCheckersDecideTheEnding) {
    const std::vector<EndingCase> cases = {
        {"LoserBoreOffOne", MakeBoard({{20, -14}}, true), 0, GameEnding::Single},
        {"LoserBoreOffNone", MakeBoard({{20, -15}}, true), 0, GameEnding::Gammon},
        {"LoserOnTheBar", MakeBoard({{20, -14}}, true, {0, 1}), 0, GameEnding::Backgammon},
        {"LoserInTheWinnersHomeBoard", MakeBoard({{20, -14}, {5, -1}}, true), 0,
         GameEnding::Backgammon},
        {"LoserJustOutsideTheWinnersHomeBoard", MakeBoard({{20, -14}, {6, -1}}, true), 0,
         GameEnding::Gammon},
        {"PlayerTwoWinsAGammon", MakeBoard({{3, 15}}, false), 1, GameEnding::Gammon},
        {"PlayerTwoWinsABackgammon", MakeBoard({{3, 14}, {18, 1}}, false), 1,
         GameEnding::Backgammon},
        {"PlayerTwoWinsASingle", MakeBoard({{3, 13}, {18, 1}}, false), 1, GameEnding::Single},
    };
    for (const EndingCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EndingOf(c.board, c.winner), c.ending);
    }
}

// The ending multiplies the cube by 1, 2 or 3: at a cube of 4 the three boards give 4, 8 and 12
// points, and at 64 the backgammon gives 192.
TEST(GameResult, AGameScoresItsEndingTimesTheCube) {
    const Board single = MakeBoard({{20, -14}}, true);
    const Board gammon = MakeBoard({{20, -15}}, true);
    const Board backgammon = MakeBoard({{20, -14}}, true, {0, 1});
    for (const int cube : {1, 2, 4, 8, 16, 32, 64}) {
        EXPECT_EQ(GameResult::BorneOff(single, 0, cube).points, cube);
        EXPECT_EQ(GameResult::BorneOff(gammon, 0, cube).points, 2 * cube);
        EXPECT_EQ(GameResult::BorneOff(backgammon, 0, cube).points, 3 * cube);
    }
}

// Goes through the doubles from 1 up to 32, the last value that can still be doubled. No result is
// recorded in the score, so the match stays open and the cube stays in play throughout.
TEST(DoublingCube, APassEndsTheGameAtTheCubesValueBeforeTheDouble) {
    const MatchScore score(25);
    DoublingCube cube;
    int doubler = 0;
    for (int value = 1; value < DoublingCube::kMaxValue; value *= 2) {
        SCOPED_TRACE(value);
        // The pass is tried on a copy because it ends the game, while the original cube goes on to
        // be taken and doubled again.
        DoublingCube passed = cube;
        ASSERT_EQ(passed.Double(doubler, doubler, score), CubeRefusal::None);
        const std::optional<GameResult> result = passed.Pass(1 - doubler);
        ASSERT_TRUE(result.has_value());
        // The third field marks a game ended by a pass. The points are the value before the
        // double: a pass at the first double costs 1, and one when the cube stands at 32 costs 32,
        // not 64.
        EXPECT_EQ(*result, (GameResult{doubler, GameEnding::Single, true, value}));
        EXPECT_FALSE(passed.OfferPending());
        // Take instead and let the taker redouble next.
        ASSERT_EQ(cube.Double(doubler, doubler, score), CubeRefusal::None);
        // Taking gives the cube to the other side, so the doubler has to change with it. Without
        // the switch the next Double would be refused with OpponentOwnsIt.
        ASSERT_EQ(cube.Take(1 - doubler), CubeRefusal::None);
        doubler = 1 - doubler;
    }
}

// Side 1 doubles and side 0 takes, giving 2 owned by side 0. Side 0 then redoubles and side 1
// takes, giving 4 owned by side 1. In between, side 1 may not double although it is on roll, since
// the cube is no longer its own.
TEST(DoublingCube, ATakeDoublesTheCubeAndGivesItToTheTaker) {
    const MatchScore score(7);
    DoublingCube cube;
    EXPECT_EQ(cube.Owner(), DoublingCube::kCentred);
    ASSERT_EQ(cube.Double(1, 1, score), CubeRefusal::None);
    EXPECT_EQ(cube.OfferedBy(), 1);
    // An offer leaves the value alone; the take is what doubles it. A pass can therefore still be
    // scored at the old value.
    EXPECT_EQ(cube.Value(), 1);
    ASSERT_EQ(cube.Take(0), CubeRefusal::None);
    EXPECT_EQ(cube.Value(), 2);
    EXPECT_EQ(cube.Owner(), 0);
    EXPECT_EQ(cube.CanDouble(1, 1, score), CubeRefusal::OpponentOwnsIt);
    ASSERT_EQ(cube.Double(0, 0, score), CubeRefusal::None);
    ASSERT_EQ(cube.Take(1), CubeRefusal::None);
    EXPECT_EQ(cube.Value(), 4);
    EXPECT_EQ(cube.Owner(), 1);
}

// Builds a score by recording the games in order. The list must stop at the game that decides the
// match, because Record throws once the match is over.
MatchScore Played(int length, const std::vector<GameResult>& games) {
    MatchScore score(length);
    for (const GameResult& game : games) {
        score.Record(game);
    }
    return score;
}

// A game with its points given directly, without working them out from an ending and a cube:
// Win(0, 4) adds 4 points although its ending is a single.
GameResult Win(int winner, int points) {
    return {winner, GameEnding::Single, false, points};
}

// One question to the cube: may this side double now? aboutToThrow is the side on roll, or -1
// during the opening roll when neither is, and a refusal of None means the double is allowed.
struct RefusalCase {
    std::string name;
    MatchScore score;
    DoublingCube cube;
    int side;
    int aboutToThrow;
    CubeRefusal refusal;
};

TEST(DoublingCube, RefusesEveryDoubleTheRulesDoNotAllow) {
    // In a match to 5, 4-0 leaves the leader one point short, which makes the next game the
    // Crawford game. One more game, at 4-1, brings the cube back for both sides.
    const MatchScore crawford = Played(5, {Win(0, 4)});
    const MatchScore postCrawford = Played(5, {Win(0, 4), Win(1, 1)});
    // An empty cube is a new one, centred at 1. Restore takes the value, the owner and the side
    // whose double is waiting, with -1 for a centred cube or no offer.
    const std::vector<RefusalCase> cases = {
        {"CentredInAMatch", MatchScore(5), {}, 0, 0, CubeRefusal::None},
        {"SingleGame", MatchScore(1), {}, 0, 0, CubeRefusal::NoCube},
        {"MatchOver", Played(3, {Win(1, 3)}), {}, 0, 0, CubeRefusal::NoCube},
        {"CrawfordGame", crawford, {}, 1, 1, CubeRefusal::CrawfordGame},
        {"PostCrawfordTrailer", postCrawford, {}, 1, 1, CubeRefusal::None},
        {"PostCrawfordLeader", postCrawford, {}, 0, 0, CubeRefusal::None},
        {"NotAboutToThrow", MatchScore(5), {}, 0, 1, CubeRefusal::NotOnRoll},
        {"DuringTheOpeningRoll", MatchScore(5), {}, 0, -1, CubeRefusal::NotOnRoll},
        {"OwnCube", MatchScore(5), DoublingCube::Restore(2, 0, -1), 0, 0, CubeRefusal::None},
        {"OpponentsCube", MatchScore(5), DoublingCube::Restore(2, 1, -1), 0, 0,
         CubeRefusal::OpponentOwnsIt},
        {"AtTheCeiling", MatchScore(25), DoublingCube::Restore(64, 0, -1), 0, 0,
         CubeRefusal::AtCeiling},
        {"OfferPending", MatchScore(5), DoublingCube::Restore(1, -1, 1), 0, 0,
         CubeRefusal::OfferPending},
    };
    // The case is copied because Double changes its cube when the double is allowed.
    for (RefusalCase c : cases) {
        SCOPED_TRACE(c.name);
        const DoublingCube before = c.cube;
        // CanDouble and Double must agree. The question is asked first, since after an accepted
        // double the offer would itself be a reason to refuse.
        EXPECT_EQ(c.cube.CanDouble(c.side, c.aboutToThrow, c.score), c.refusal);
        EXPECT_EQ(c.cube.Double(c.side, c.aboutToThrow, c.score), c.refusal);
        if (c.refusal != CubeRefusal::None) {
            EXPECT_EQ(c.cube, before);
        } else {
            EXPECT_EQ(c.cube.OfferedBy(), c.side);
        }
    }
}

// Without an offer there is nothing to answer, and the doubler may not answer its own. A refused
// Pass returns no result and puts its reason in the optional out-parameter, whereas Take returns
// the reason. The offer outlives the refused answers, with the value still at 1.
TEST(DoublingCube, RefusesAnswersWithoutAnOfferAndFromTheDoubler) {
    DoublingCube cube;
    EXPECT_EQ(cube.Take(0), CubeRefusal::NoOffer);
    CubeRefusal refusal = CubeRefusal::None;
    EXPECT_FALSE(cube.Pass(1, &refusal).has_value());
    EXPECT_EQ(refusal, CubeRefusal::NoOffer);
    ASSERT_EQ(cube.Double(0, 0, MatchScore(3)), CubeRefusal::None);
    EXPECT_EQ(cube.Take(0), CubeRefusal::OwnOffer);
    EXPECT_FALSE(cube.Pass(0, &refusal).has_value());
    EXPECT_EQ(refusal, CubeRefusal::OwnOffer);
    EXPECT_EQ(cube.OfferedBy(), 0);
    EXPECT_EQ(cube.Value(), 1);
}

TEST(DoublingCube, RestoreRefusesCubesNoGameCanReach) {
    // Values must be powers of two from 1 to 64. A cube at 1 is centred and a higher one has an
    // owner, which rules out {1, 0, -1} and {2, -1, -1}. Once owned, it can be offered by its
    // owner alone, so {2, 0, 1} fails, and at 64 no further double can be waiting.
    const std::vector<std::array<int, 3>> bad = {
        {0, -1, -1}, {3, 0, -1}, {128, 0, -1}, {1, 0, -1}, {2, -1, -1},
        {2, 2, -1},  {2, 0, 1},  {64, 1, 1},   {4, 1, 3},
    };
    for (const auto& [value, owner, offeredBy] : bad) {
        EXPECT_THROW(DoublingCube::Restore(value, owner, offeredBy), std::invalid_argument)
            << value << ' ' << owner << ' ' << offeredBy;
    }
    EXPECT_EQ(DoublingCube::Restore(8, 1, 1).Value(), 8);
    EXPECT_EQ(DoublingCube::Restore(1, -1, 0).OfferedBy(), 0);
}

// The games to record and what the score must then say. A winner of -1 means that the match is
// still going on.
struct MatchCase {
    std::string name;
    int length;
    std::vector<GameResult> games;
    std::array<int, 2> score;
    MatchScore::Crawford stage;
    int winner;
};

// The stage becomes Game when a side first stands one point short, and After once that game is
// played without deciding the match. Going from 3 to 9 in a match to 5 never stops at 4, so the
// stage stays Before. Winning the Crawford game leaves it at Game. Points are not cut off at the
// length.
TEST(MatchScore, GamesAddUpAndTheCrawfordGameComesOnce) {
    const std::vector<MatchCase> cases = {
        {"NewMatch", 5, {}, {0, 0}, MatchScore::Crawford::Before, -1},
        {"GammonCountsTwo",
         5,
         {{0, GameEnding::Gammon, false, 2}},
         {2, 0},
         MatchScore::Crawford::Before,
         -1},
        {"ReachingMatchPointLessOneStartsTheCrawfordGame",
         5,
         {Win(0, 2), Win(0, 2)},
         {4, 0},
         MatchScore::Crawford::Game,
         -1},
        {"TheGameAfterItIsPostCrawford",
         5,
         {Win(0, 4), Win(1, 2)},
         {4, 2},
         MatchScore::Crawford::After,
         -1},
        {"BothAtMatchPointLessOneStaysPostCrawford",
         5,
         {Win(0, 4), Win(1, 1), Win(1, 3)},
         {4, 4},
         MatchScore::Crawford::After,
         -1},
        {"JumpingPastMatchPointLessOneEndsTheMatch",
         5,
         {Win(0, 3), Win(0, 6)},
         {9, 0},
         MatchScore::Crawford::Before,
         0},
        {"TheCrawfordGameWonEndsTheMatch",
         5,
         {Win(1, 4), Win(1, 1)},
         {0, 5},
         MatchScore::Crawford::Game,
         1},
        {"ThreePointMatchCrawfordAtTwo", 3, {Win(1, 2)}, {0, 2}, MatchScore::Crawford::Game, -1},
        {"SingleGameIsOverAfterOneGame", 1, {Win(1, 1)}, {0, 1}, MatchScore::Crawford::Before, 1},
    };
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        const MatchScore score = Played(c.length, c.games);
        EXPECT_EQ(score.Score(), c.score);
        EXPECT_EQ(score.Stage(), c.stage);
        EXPECT_EQ(score.Winner(), c.winner);
        EXPECT_EQ(score.Over(), c.winner != -1);
        EXPECT_EQ(score.GamesPlayed(), static_cast<int>(c.games.size()));
        // The cube is out of play in a single game, in the Crawford game and once the match is
        // decided.
        EXPECT_EQ(score.CubeInPlay(),
                  c.length > 1 && c.winner == -1 && c.stage != MatchScore::Crawford::Game);
        EXPECT_EQ(MatchScore::Restore(c.length, score.Score(), score.Stage(), score.GamesPlayed()),
                  score);
    }
}

// The refused game must leave the score untouched, not merely throw.
TEST(MatchScore, NoGameIsRecordedOnceTheMatchIsOver) {
    MatchScore score = Played(3, {Win(0, 3)});
    EXPECT_THROW(score.Record(Win(1, 1)), std::logic_error);
    EXPECT_EQ(score.Score(), (std::array<int, 2>{3, 0}));
}

TEST(MatchScore, TheSingleGameKeepsTheFreeRuleAndMatchesTheStandardOne) {
    EXPECT_EQ(MatchScore(1).Rule(), MoveRule::Free);
    EXPECT_FALSE(MatchScore(1).CubeInPlay());
    for (const int length : {3, 5, 7, 11}) {
        EXPECT_EQ(MatchScore(length).Rule(), MoveRule::Standard);
    }
}

TEST(MatchScore, RefusesLengthsAndSavedScoresNoMatchCanHave) {
    EXPECT_THROW(MatchScore(0), std::invalid_argument);
    EXPECT_THROW(MatchScore(26), std::invalid_argument);
    using C = MatchScore::Crawford;
    struct Saved {
        int length;
        std::array<int, 2> points;
        C stage;
        int games;
    };
    // Each entry breaks one link between points, stage and games: a point scored in no games, 4
    // points without the Crawford game having come, a Crawford game at 3-0 or at 4-4, or a stage
    // of After when nobody has reached 4. A single game has no Crawford game, and 1000 points is
    // more than one game can give.
    const std::vector<Saved> bad = {
        {5, {-1, 0}, C::Before, 1}, {5, {1, 0}, C::Before, 0},    {5, {4, 0}, C::Before, 2},
        {5, {3, 0}, C::Game, 2},    {5, {4, 4}, C::Game, 3},      {5, {2, 1}, C::After, 2},
        {1, {0, 0}, C::Game, 0},    {5, {1000, 0}, C::Before, 1},
    };
    for (const Saved& s : bad) {
        EXPECT_THROW(MatchScore::Restore(s.length, s.points, s.stage, s.games),
                     std::invalid_argument)
            << s.points[0] << '-' << s.points[1];
    }
}

}  // namespace
}  // namespace bg
