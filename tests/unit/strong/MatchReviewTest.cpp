// The review of a recorded match: a game in which one side plays the strong level's
// turns but three times its worst, rated with exactly those three as its mistakes and
// nothing lost elsewhere; a double far too early and the pass of it rated as the
// mistakes they are; and the rating words' bounds.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "rules/PlayTurn.h"
#include "rules/match/GameResult.h"
#include "rules/strong/MatchReview.h"
#include "rules/strong/StrongPlayer.h"
#include "rules/strong/WholeTurns.h"

namespace bg {
namespace {

std::shared_ptr<const Evaluator> Shipped() {
    static const auto evaluator = Evaluator::Load(BG_STRONG_WEIGHTS_PATH, BG_BEAROFF_DATABASE_PATH);
    return evaluator;
}

int Die(std::mt19937& rng) {
    return static_cast<int>(rng() % 6) + 1;
}

std::vector<int> Values(const std::array<int, 2>& dice) {
    return dice[0] == dice[1] ? std::vector<int>(4, dice[0]) : std::vector<int>{dice[0], dice[1]};
}

// What the turn the evaluator alone rates worst gives up against the strong level's
// choice, both rated by the strong level's search.
double WorstLoss(const Board& board, const std::vector<int>& dice) {
    const MoverPosition start = MoverPosition::FromBoard(board);
    const WholeTurns::Dice whole = WholeTurns::Dice::From(dice);
    WholeTurns turns;
    MoverPosition worst = start;
    double lowest = 2.0;
    for (const WholeTurns::Final& final : turns.List(start, whole, board.player1Turn)) {
        const double win = Shipped()->AfterTurn(final.position).win;
        if (win < lowest) {
            lowest = win;
            worst = final.position;
        }
    }
    StrongSearch search(StrongSearch::ForStrong());
    search.Start(*Shipped(), start, whole, board.player1Turn, StrongPlayer::SingleGameValues());
    search.Include(worst);
    while (!search.Step()) {
    }
    return search.ChosenEquity() - search.IncludedEquity().value_or(search.ChosenEquity());
}

struct Blundered {
    MatchRecord record;
    std::set<int> blunders;  // actions of game 0 where player 1 played its worst turn
};

// A single game of the strong level against itself, player 1 playing its worst turn
// (by the evaluator alone) at its first three turns from its third on where that gives
// up at least 0.05.
Blundered PlayWithBlunders(std::uint32_t seed) {
    std::mt19937 rng(seed);
    StrongPlayer strong(Shipped());
    StrongSearch::Settings greedy;
    greedy.plies = 0;
    StrongPlayer worst(Shipped(), greedy);
    worst.SetOutcomeValues({-1.0, -1.0, -1.0, 0.0, 0.0, 0.0});  // the worst for winning first

    Blundered out;
    out.record.names = {"Ann", "Bob"};
    GameRecord& game = out.record.games.emplace_back();
    Board board;
    std::array<int, 2> dice = {0, 0};
    while (dice[0] == dice[1]) {
        dice = {Die(rng), Die(rng)};
    }
    board.player1Turn = dice[0] > dice[1];
    int ownTurns = 0;
    for (;;) {
        const int side = board.player1Turn ? 0 : 1;
        const std::vector<int> values = Values(dice);
        const bool blunder = side == 0 && ++ownTurns >= 3 && out.blunders.size() < 3 &&
                             WorstLoss(board, values) > 0.05;
        if (blunder) {
            out.blunders.insert(static_cast<int>(game.actions.size()));
        }
        std::vector<Move> moves;
        const bool won =
            PlayTurn(board, values, blunder ? worst : strong,
                     [&moves](const Move& move, const Board&) { moves.push_back(move); });
        game.actions.push_back(RecordedAction::Roll(side, dice, moves));
        if (won) {
            game.result = GameResult::BorneOff(board, side, 1);
            return out;
        }
        board.player1Turn = !board.player1Turn;
        dice = {Die(rng), Die(rng)};
    }
}

TEST(MatchReview, FindsTheThreeBlundersOfAGameAndNothingElse) {
    const Blundered played = PlayWithBlunders(4);
    ASSERT_EQ(played.blunders.size(), 3u);
    const SideReview review = MatchReview::Review(played.record, *Shipped(), 0);
    EXPECT_EQ(review.name, "Ann");
    ASSERT_EQ(review.biggest.size(), 3u);
    std::set<int> found;
    double total = 0.0;
    for (const std::size_t i : review.biggest) {
        const ReviewedDecision& d = review.decisions[i];
        found.insert(d.action);
        EXPECT_EQ(d.kind, ReviewedDecision::Kind::Turn);
        EXPECT_GT(d.error, 0.05) << "action " << d.action;
        EXPECT_NE(d.played, d.best);
        total += d.error;
    }
    EXPECT_EQ(found, played.blunders);
    for (const ReviewedDecision& d : review.decisions) {
        if (played.blunders.count(d.action) == 0) {
            EXPECT_EQ(d.error, 0.0) << "the strong level's own turn at action " << d.action;
            EXPECT_EQ(d.played, d.best);
        }
    }
    EXPECT_DOUBLE_EQ(review.averageError, total / static_cast<double>(review.decisions.size()));
    EXPECT_EQ(review.rating, &MatchReview::RatingOf(review.averageError));

    // The other side played the strong level throughout.
    const SideReview other = MatchReview::Review(played.record, *Shipped(), 1);
    EXPECT_EQ(other.averageError, 0.0);
    EXPECT_TRUE(other.biggest.empty());
    EXPECT_STREQ(other.rating->word, "world class");
}

// Bob doubles before his first throw of a 5-point match and Ann passes: the double
// gives away equity, and so does the pass of a double a take would answer.
TEST(MatchReview, RatesADoubleTooEarlyAndThePassOfIt) {
    MatchRecord record;
    record.length = 5;
    record.names = {"Ann", "Bob"};
    GameRecord& game = record.games.emplace_back();
    Board board;
    const std::vector<Move> opening = {board.GetValidMoves({3, 1})[0]};
    Board after = board;
    after.ApplyMove(opening[0]);
    std::vector<Move> both = opening;
    both.push_back(after.GetValidMoves(opening[0].diceValuesLeft)[0]);
    game.actions = {RecordedAction::Roll(0, {3, 1}, both),
                    RecordedAction::Cube(RecordedAction::Kind::Double, 1),
                    RecordedAction::Cube(RecordedAction::Kind::Pass, 0)};
    game.result = GameResult::Passed(1, 1);

    const SideReview bob = MatchReview::Review(record, *Shipped(), 1);
    ASSERT_EQ(bob.decisions.size(), 1u);
    EXPECT_EQ(bob.decisions[0].kind, ReviewedDecision::Kind::Double);
    EXPECT_TRUE(bob.decisions[0].playedYes);
    EXPECT_FALSE(bob.decisions[0].bestYes);
    EXPECT_GT(bob.decisions[0].error, 0.0);

    const SideReview ann = MatchReview::Review(record, *Shipped(), 0);
    const ReviewedDecision& pass = ann.decisions.back();
    EXPECT_EQ(pass.kind, ReviewedDecision::Kind::Take);
    EXPECT_FALSE(pass.playedYes);
    EXPECT_TRUE(pass.bestYes);
    EXPECT_GT(pass.error, 0.05);
}

TEST(MatchReview, RefusesARecordThatDoesNotReplay) {
    MatchRecord record;
    record.names = {"Ann", "Bob"};
    GameRecord& game = record.games.emplace_back();
    game.scoreBefore = {1, 0};  // a single game cannot start at 1-0
    EXPECT_THROW(MatchReview::Review(record, *Shipped(), 0), std::invalid_argument);
    EXPECT_THROW(MatchReview::Review(MatchRecord{}, *Shipped(), 2), std::invalid_argument);
}

TEST(MatchReview, NamesTheRatingByTheAverageError) {
    struct Case {
        double average;
        const char* word;
    };
    for (const Case c : {Case{0.0, "world class"}, Case{0.0039, "world class"},
                         Case{0.004, "expert"}, Case{0.012, "advanced"}, Case{0.02, "intermediate"},
                         Case{0.03, "casual"}, Case{0.5, "beginner"}}) {
        EXPECT_STREQ(MatchReview::RatingOf(c.average).word, c.word) << c.average;
    }
}

}  // namespace
}  // namespace bg
