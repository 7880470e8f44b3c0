#include "rules/strong/MatchReview.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "rules/match/CubeDecisions.h"
#include "rules/match/DoublingCube.h"
#include "rules/match/MatchEquityTable.h"
#include "rules/match/MatchScore.h"
#include "rules/match/StandardMoves.h"
#include "rules/strong/CubeChances.h"
#include "rules/strong/StrongPlayer.h"
#include "rules/strong/StrongSearch.h"
#include "rules/strong/WholeTurns.h"

namespace bg {

namespace {

std::vector<int> ValuesOf(const std::array<int, 2>& dice) {
    return dice[0] == dice[1] ? std::vector<int>(4, dice[0]) : std::vector<int>{dice[0], dice[1]};
}

std::invalid_argument Unplayable(int game, int action, const std::string& why) {
    return std::invalid_argument("game " + std::to_string(game + 1) + ", action " +
                                 std::to_string(action + 1) + ": " + why);
}

// The moves of the lists in force that take `board` through the steps of `final`.
std::vector<Move> MovesTo(Board board, std::vector<int> dice, MoveRule rule,
                          const WholeTurns::Final& final) {
    std::vector<Move> moves;
    MoverPosition at = MoverPosition::FromBoard(board);
    for (int s = 0; s < final.stepCount; ++s) {
        const MoverPosition next = WholeTurns::After(at, final.steps[s]);
        for (const Move& move : MovesInForce(board, dice, rule)) {
            Board after = board;
            after.ApplyMove(move);
            if (MoverPosition::FromBoard(after) == next) {
                moves.push_back(move);
                board = after;
                dice = move.diceValuesLeft;
                break;
            }
        }
        at = next;
    }
    return moves;
}

// What the strong level's cube equities say about the double of `doubler` on `board`
// (its turn to throw), from the doubler's view.
struct CubeView {
    double noDouble;
    double doubled;  // the better answer for the other side
    double take;
    double pass;
};

CubeView ViewOfDouble(const Evaluator& evaluator, Board board, int doubler, const MatchScore& score,
                      const DoublingCube& cube) {
    const MatchEquityTable& table = MatchEquityTable::Measured();
    board.player1Turn = doubler == 0;
    const GameOutcomes chances =
        CubeChances(evaluator, board, table.Values(score, cube.Value(), doubler));
    const CubeDecision decision = CubeDecisions::Strong(table, score, cube, doubler, chances);
    return {decision.noDouble, std::min(decision.doubleTake, decision.doublePass),
            decision.doubleTake, decision.doublePass};
}

class Replay {
public:
    Replay(const MatchRecord& record, const Evaluator& evaluator, int side)
        : record_(record), evaluator_(evaluator), side_(side), score_(record.length) {}

    std::vector<ReviewedDecision> Run() {
        for (std::size_t g = 0; g < record_.games.size(); ++g) {
            PlayGame(static_cast<int>(g), record_.games[g]);
        }
        return decisions_;
    }

private:
    void PlayGame(int g, const GameRecord& game) {
        if (game.scoreBefore != score_.Score()) {
            throw Unplayable(g, 0, "the score before the game is not the match's");
        }
        board_ = Board();
        cube_ = DoublingCube();
        bool opening = true;
        bool doubled = false;
        for (std::size_t a = 0; a < game.actions.size(); ++a) {
            const RecordedAction& action = game.actions[a];
            const int at = static_cast<int>(a);
            switch (action.kind) {
                case RecordedAction::Kind::Roll:
                    if (!opening && !doubled) {
                        MissedDouble(g, at, action.side);
                    }
                    PlayRoll(g, at, action);
                    opening = false;
                    doubled = false;
                    break;
                case RecordedAction::Kind::Double:
                    Double(g, at, action.side);
                    doubled = true;
                    break;
                case RecordedAction::Kind::Take:
                case RecordedAction::Kind::Pass:
                    Answer(g, at, action.side, action.kind == RecordedAction::Kind::Take);
                    break;
            }
        }
        if (game.result) {
            score_.Record(*game.result);
        }
    }

    OutcomeValues ValuesFor(int side) const {
        return score_.IsSingleGame()
                   ? StrongPlayer::SingleGameValues()
                   : MatchEquityTable::Measured().Values(score_, cube_.Value(), side);
    }

    void PlayRoll(int g, int a, const RecordedAction& action) {
        board_.player1Turn = action.side == 0;
        const std::vector<int> dice = ValuesOf(action.dice);
        if (action.side == side_) {
            RateTurn(g, a, action, dice);
        }
        for (const Move& move : action.moves) {
            board_.ApplyMove(move);
        }
    }

    void RateTurn(int g, int a, const RecordedAction& action, const std::vector<int>& dice) {
        const MoveRule rule = score_.Rule();
        const MoverPosition start = MoverPosition::FromBoard(board_);
        const WholeTurns::Dice wholeDice = WholeTurns::Dice::From(dice);
        const std::vector<WholeTurns::Final>& finals =
            turns_.List(start, wholeDice, board_.player1Turn);
        const WholeTurns::Shape shape = WholeTurns::StandardShape(finals, wholeDice);
        const auto allowed = std::count_if(finals.begin(), finals.end(), [&](const auto& final) {
            return rule == MoveRule::Free || WholeTurns::StandardOnly(final, wholeDice, shape);
        });
        if (allowed <= 1) {
            return;  // forced: not a decision
        }
        Board after = board_;
        for (const Move& move : action.moves) {
            after.ApplyMove(move);
        }
        search_.Start(evaluator_, start, wholeDice, board_.player1Turn, ValuesFor(action.side),
                      rule);
        search_.Include(MoverPosition::FromBoard(after));
        while (!search_.Step()) {
        }
        const std::optional<double> played = search_.IncludedEquity();
        if (!played) {
            throw Unplayable(g, a, "the moves played are not a turn of the dice");
        }
        ReviewedDecision decision;
        decision.kind = ReviewedDecision::Kind::Turn;
        decision.game = g;
        decision.action = a;
        decision.side = action.side;
        decision.board = board_;
        decision.dice = action.dice;
        decision.played = action.moves;
        decision.best = MovesTo(board_, dice, rule, search_.Chosen());
        decision.error = std::max(0.0, search_.ChosenEquity() - *played);
        decisions_.push_back(std::move(decision));
    }

    // Before a throw of the side under review that was not doubled: a decision only
    // when the strong level would have doubled.
    void MissedDouble(int g, int a, int thrower) {
        if (thrower != side_ || cube_.CanDouble(thrower, thrower, score_) != CubeRefusal::None) {
            return;
        }
        const CubeView view = ViewOfDouble(evaluator_, board_, thrower, score_, cube_);
        if (view.doubled > view.noDouble) {
            AddCube(ReviewedDecision::Kind::Double, g, a, thrower, false, true,
                    view.doubled - view.noDouble);
        }
    }

    void Double(int g, int a, int doubler) {
        pending_ = ViewOfDouble(evaluator_, board_, doubler, score_, cube_);
        if (cube_.Double(doubler, doubler, score_) != CubeRefusal::None) {
            throw Unplayable(g, a, "a double the rules do not allow");
        }
        if (doubler == side_) {
            const bool best = pending_.doubled > pending_.noDouble;
            AddCube(ReviewedDecision::Kind::Double, g, a, doubler, true, best,
                    best ? 0.0 : pending_.noDouble - pending_.doubled);
        }
    }

    void Answer(int g, int a, int answerer, bool took) {
        if (cube_.CanAnswer(answerer) != CubeRefusal::None) {
            throw Unplayable(g, a, "an answer to no double");
        }
        if (answerer == side_) {
            // The answerer's equities are the doubler's complements.
            const double take = 1.0 - pending_.take;
            const double pass = 1.0 - pending_.pass;
            const bool best = take >= pass;
            AddCube(ReviewedDecision::Kind::Take, g, a, answerer, took, best,
                    std::max(0.0, (best ? take : pass) - (took ? take : pass)));
        }
        if (took) {
            cube_.Take(answerer);
        } else {
            cube_.Pass(answerer);
        }
    }

    void AddCube(ReviewedDecision::Kind kind, int g, int a, int side, bool played, bool best,
                 double error) {
        ReviewedDecision decision;
        decision.kind = kind;
        decision.game = g;
        decision.action = a;
        decision.side = side;
        decision.board = board_;
        decision.board.player1Turn = kind == ReviewedDecision::Kind::Double ? side == 0 : side != 0;
        decision.playedYes = played;
        decision.bestYes = best;
        decision.error = error;
        decisions_.push_back(std::move(decision));
    }

    const MatchRecord& record_;
    const Evaluator& evaluator_;
    int side_;
    MatchScore score_;
    Board board_;
    DoublingCube cube_;
    CubeView pending_{};
    WholeTurns turns_;
    StrongSearch search_{StrongSearch::ForStrong()};
    std::vector<ReviewedDecision> decisions_;
};

}  // namespace

const Rating& MatchReview::RatingOf(double averageError) {
    for (const Rating& rating : kRatings) {
        if (averageError < rating.below) {
            return rating;
        }
    }
    return kRatings.back();
}

SideReview MatchReview::Review(const MatchRecord& record, const Evaluator& evaluator, int side) {
    if (side != 0 && side != 1) {
        throw std::invalid_argument("review: side must be 0 or 1");
    }
    SideReview review;
    review.side = side;
    review.name = record.names[static_cast<std::size_t>(side)];
    review.decisions = Replay(record, evaluator, side).Run();
    double total = 0.0;
    for (const ReviewedDecision& decision : review.decisions) {
        total += decision.error;
    }
    review.averageError =
        review.decisions.empty() ? 0.0 : total / static_cast<double>(review.decisions.size());
    review.rating = &RatingOf(review.averageError);
    std::vector<std::size_t> order(review.decisions.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&review](std::size_t x, std::size_t y) {
        return review.decisions[x].error > review.decisions[y].error;
    });
    for (const std::size_t i : order) {
        if (review.biggest.size() == kBiggestMistakes || review.decisions[i].error <= 0.0) {
            break;
        }
        review.biggest.push_back(i);
    }
    return review;
}

}  // namespace bg
