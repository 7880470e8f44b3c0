/*
 * Replays a recorded match action by action and rates the decisions of one side against the strong
 * player's choice. Each call of Step does one small piece of work, so a caller can spread a long
 * review out; the board, cube, score and a few flags carry the state between calls. Turns go to
 * the search, which runs over several steps before FinishTurn records the loss, while doubles and
 * answers are rated at once from CubeChances. After the last game Summarise computes the average,
 * the rating and the list of biggest mistakes. A record that breaks the rules checked on the way
 * ends in std::invalid_argument.
 */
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

// A double is played as four moves of the same value, so 3-3 gives {3, 3, 3, 3}.
std::vector<int> ValuesOf(const std::array<int, 2>& dice) {
    return dice[0] == dice[1] ? std::vector<int>(4, dice[0]) : std::vector<int>{dice[0], dice[1]};
}

// Indices count from zero inside and from one in the message: game 0, action 4 reads "game 1,
// action 5".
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
            // A step of the search is matched to a legal move by the position it leads to, not by
            // its points. The board and the dice left then move on together, so the next list of
            // moves is drawn up for what remains of the roll.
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

MatchReviewer::CubeView ViewOfDouble(const Evaluator& evaluator, Board board, int doubler,
                                     const MatchScore& score, const DoublingCube& cube) {
    const MatchEquityTable& table = MatchEquityTable::Measured();
    // The board is a copy, so setting the side to roll here does not touch the replay.
    board.player1Turn = doubler == 0;
    const GameOutcomes chances =
        CubeChances(evaluator, board, table.Values(score, cube.Value(), doubler));
    const CubeDecision decision = CubeDecisions::Strong(table, score, cube, doubler, chances);
    // After a double the opponent picks the answer worse for the doubler, hence the smaller of the
    // two. With 0.64 after a take and 0.62 after a pass, doubling is worth 0.62.
    return {decision.noDouble, std::min(decision.doubleTake, decision.doublePass),
            decision.doubleTake, decision.doublePass};
}

}  // namespace

MatchReviewer::MatchReviewer(MatchRecord record, std::shared_ptr<const Evaluator> evaluator,
                             int side, const StrongSearch::Settings& settings)
    : record_(std::move(record)),
      evaluator_(std::move(evaluator)),
      side_(side),
      score_(record_.length),
      search_(settings) {
    // Checked before `side` is used as an index into the names below.
    if (side != 0 && side != 1) {
        throw std::invalid_argument("review: side must be 0 or 1");
    }
    if (!evaluator_) {
        throw std::invalid_argument("review: no evaluator");
    }
    review_.side = side;
    review_.name = record_.names[static_cast<std::size_t>(side)];
}

// Returns true once the summary is ready, and on every later call without further work. An
// unfinished search comes first: until it ends, the game and action indices stay on the turn being
// rated, which FinishTurn relies on.
bool MatchReviewer::Step() {
    if (done_) {
        return true;
    }
    if (searching_) {
        if (search_.Step()) {
            FinishTurn();
        }
        return false;
    }
    if (game_ == record_.games.size()) {
        Summarise();
        return true;
    }
    const GameRecord& game = record_.games[game_];
    const int g = static_cast<int>(game_);
    if (action_ == 0 && !started_) {
        // The score is rebuilt from the results recorded so far, so a gap or a wrong result in the
        // record shows up at the start of the next game.
        if (game.scoreBefore != score_.Score()) {
            throw Unplayable(g, 0, "the score before the game is not the match's");
        }
        board_ = Board();
        cube_ = DoublingCube();
        opening_ = true;
        doubled_ = false;
        started_ = true;
    }
    // A game without a result leaves the score as it is. Clearing `started_` makes the next call
    // set up a new board and cube.
    if (action_ == game.actions.size()) {
        if (game.result) {
            score_.Record(*game.result);
        }
        ++game_;
        action_ = 0;
        started_ = false;
        return false;
    }
    const RecordedAction& action = game.actions[action_];
    const int a = static_cast<int>(action_);
    switch (action.kind) {
        case RecordedAction::Kind::Roll:
            // The chance to double comes before the throw, so it is examined in a step of its own
            // and the roll is played in the next; `cubeLooked_` keeps that step from looking
            // again. The opening roll offers no such chance, and a throw after a double that was
            // taken has had its cube decision already.
            if (!opening_ && !doubled_ && !cubeLooked_) {
                cubeLooked_ = true;
                MissedDouble(g, a, action.side);
                return false;
            }
            // Roll cases return instead of breaking, because EndRoll advances the action itself,
            // possibly many steps later when the turn is searched.
            PlayRoll(g, a, action);
            return false;
        case RecordedAction::Kind::Double:
            Double(g, a, action.side);
            // Stays set through the answer until the following roll ends, so that this throw is
            // not also examined as a missed double.
            doubled_ = true;
            break;
        case RecordedAction::Kind::Take:
        case RecordedAction::Kind::Pass:
            Answer(g, a, action.side, action.kind == RecordedAction::Kind::Take);
            break;
    }
    ++action_;
    return false;
}

OutcomeValues MatchReviewer::ValuesFor(int side) const {
    // A single game has no match score to weigh, so its fixed values are used; in a match the
    // worth of each ending depends on the score, the cube and the side.
    return score_.IsSingleGame() ? StrongPlayer::SingleGameValues()
                                 : MatchEquityTable::Measured().Values(score_, cube_.Value(), side);
}

void MatchReviewer::PlayRoll(int g, int a, const RecordedAction& action) {
    board_.player1Turn = action.side == 0;
    if (action.side == side_ && StartTurn(g, a, action)) {
        searching_ = true;  // the moves are played once the turn is rated
        return;
    }
    EndRoll(action);
}

// Applies the recorded moves, not the best ones, so the replay follows the match as it was played.
// The flags are then cleared for the next side's throw.
void MatchReviewer::EndRoll(const RecordedAction& action) {
    for (const Move& move : action.moves) {
        board_.ApplyMove(move);
    }
    opening_ = false;
    doubled_ = false;
    cubeLooked_ = false;
    ++action_;
}

bool MatchReviewer::StartTurn(int g, int a, const RecordedAction& action) {
    const MoveRule rule = score_.Rule();
    const MoverPosition start = MoverPosition::FromBoard(board_);
    const WholeTurns::Dice dice = WholeTurns::Dice::From(ValuesOf(action.dice));
    const std::vector<WholeTurns::Final>& finals = turns_.List(start, dice, board_.player1Turn);
    const WholeTurns::Shape shape = WholeTurns::StandardShape(finals, dice);
    // Under the free rule every final position counts; otherwise only those the standard rule
    // accepts for these dice.
    const auto allowed = std::count_if(finals.begin(), finals.end(), [&](const auto& final) {
        return rule == MoveRule::Free || WholeTurns::StandardOnly(final, dice, shape);
    });
    // Forced turns are left out altogether, so they do not dilute the average error with zeros.
    if (allowed <= 1) {
        return false;  // forced: not a decision
    }
    Board after = board_;
    for (const Move& move : action.moves) {
        after.ApplyMove(move);
    }
    search_.Start(*evaluator_, start, dice, board_.player1Turn, ValuesFor(action.side), rule);
    // The position actually reached is handed to the search as well, so that it gets an equity to
    // compare even if the search would not have kept it among its candidates.
    search_.Include(MoverPosition::FromBoard(after));
    pendingGame_ = g;
    pendingAction_ = a;
    return true;
}

// Runs when the search is done, with the board still as it was before the turn. The decision and
// the best moves are built from that board, so EndRoll, which plays the recorded moves, has to
// come last.
void MatchReviewer::FinishTurn() {
    searching_ = false;
    const RecordedAction& action = record_.games[game_].actions[action_];
    const std::optional<double> played = search_.IncludedEquity();
    // Without an equity the recorded moves did not lead to a position the search accepts for this
    // roll.
    if (!played) {
        throw Unplayable(pendingGame_, pendingAction_,
                         "the moves played are not a turn of the dice");
    }
    ReviewedDecision decision;
    decision.kind = ReviewedDecision::Kind::Turn;
    decision.game = pendingGame_;
    decision.action = pendingAction_;
    decision.side = action.side;
    decision.board = board_;
    decision.dice = action.dice;
    decision.played = action.moves;
    decision.best = MovesTo(board_, ValuesOf(action.dice), score_.Rule(), search_.Chosen());
    // The loss is kept at zero or above, even where the played turn rates higher than the chosen
    // one.
    decision.error = std::max(0.0, search_.ChosenEquity() - *played);
    review_.decisions.push_back(std::move(decision));
    EndRoll(action);
}

// Before a throw of the side under review that was not doubled: a decision only when
// the strong level would have doubled.
void MatchReviewer::MissedDouble(int g, int a, int thrower) {
    // No decision exists when it is the other side's throw or the cube may not be turned, for
    // example because the opponent owns it.
    if (thrower != side_ || cube_.CanDouble(thrower, thrower, score_) != CubeRefusal::None) {
        return;
    }
    const CubeView view = ViewOfDouble(*evaluator_, board_, thrower, score_, cube_);
    // A correct decision to roll on is not recorded, so it does not enter the average; a missed
    // double enters with what it cost. With 0.60 without and 0.62 after doubling, the error is
    // 0.02.
    if (view.doubled > view.noDouble) {
        AddCube(ReviewedDecision::Kind::Double, g, a, thrower, false, true,
                view.doubled - view.noDouble);
    }
}

void MatchReviewer::Double(int g, int a, int doubler) {
    // The equities are taken before the cube is turned, since they start from its value before the
    // double. They stay in `pending_` for Answer, so both sides are judged by the same numbers.
    pending_ = ViewOfDouble(*evaluator_, board_, doubler, score_, cube_);
    if (cube_.Double(doubler, doubler, score_) != CubeRefusal::None) {
        throw Unplayable(g, a, "a double the rules do not allow");
    }
    if (doubler == side_) {
        // Equal equities count as no double, but the error is then zero either way.
        const bool best = pending_.doubled > pending_.noDouble;
        AddCube(ReviewedDecision::Kind::Double, g, a, doubler, true, best,
                best ? 0.0 : pending_.noDouble - pending_.doubled);
    }
}

void MatchReviewer::Answer(int g, int a, int answerer, bool took) {
    if (cube_.CanAnswer(answerer) != CubeRefusal::None) {
        throw Unplayable(g, a, "an answer to no double");
    }
    if (answerer == side_) {
        // The answerer's equities are the doubler's complements.
        const double take = 1.0 - pending_.take;
        const double pass = 1.0 - pending_.pass;
        // A tie goes to the take. The error is the better answer's equity less that of the answer
        // given: with 0.36 for taking and 0.38 for passing, a take costs 0.02.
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

void MatchReviewer::AddCube(ReviewedDecision::Kind kind, int g, int a, int side, bool played,
                            bool best, double error) {
    ReviewedDecision decision;
    decision.kind = kind;
    decision.game = g;
    decision.action = a;
    decision.side = side;
    decision.board = board_;
    // The stored board shows the doubler to roll in both kinds: that is `side` itself for a
    // double, and the other side for a take or pass.
    decision.board.player1Turn = kind == ReviewedDecision::Kind::Double ? side == 0 : side != 0;
    decision.playedYes = played;
    decision.bestYes = best;
    decision.error = error;
    review_.decisions.push_back(std::move(decision));
}

void MatchReviewer::Summarise() {
    done_ = true;
    double total = 0.0;
    for (const ReviewedDecision& decision : review_.decisions) {
        total += decision.error;
    }
    // The empty case is handled apart to avoid dividing zero by zero.
    review_.averageError =
        review_.decisions.empty() ? 0.0 : total / static_cast<double>(review_.decisions.size());
    review_.rating = &MatchReview::RatingOf(review_.averageError);
    // Sorts indices, not decisions, so the decisions stay in match order and `biggest` can point
    // into them. The stable sort keeps equal errors in the order they were played.
    std::vector<std::size_t> order(review_.decisions.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [this](std::size_t x, std::size_t y) {
        return review_.decisions[x].error > review_.decisions[y].error;
    });
    for (const std::size_t i : order) {
        // The order is descending, so the first decision without a loss ends the list, which may
        // therefore be shorter than the limit or empty.
        if (review_.biggest.size() == MatchReview::kBiggestMistakes ||
            review_.decisions[i].error <= 0.0) {
            break;
        }
        review_.biggest.push_back(i);
    }
}

// The first rating whose limit lies above the error wins, so the order of the table matters. An
// error equal to a limit goes on to a later rating, and the last one takes whatever no limit
// catches.
const Rating& MatchReview::RatingOf(double averageError) {
    for (const Rating& rating : kRatings) {
        if (averageError < rating.below) {
            return rating;
        }
    }
    return kRatings.back();
}

// Runs the whole review in one blocking call. The deleter does nothing, so the shared pointer does
// not free the caller's evaluator, which has to live until this returns.
SideReview MatchReview::Review(const MatchRecord& record, const Evaluator& evaluator, int side,
                               const StrongSearch::Settings& settings) {
    // The caller keeps the evaluator; the reviewer only borrows it here.
    MatchReviewer reviewer(record, std::shared_ptr<const Evaluator>(&evaluator, [](auto*) {}), side,
                           settings);
    while (!reviewer.Step()) {
    }
    return reviewer.Result();
}

}  // namespace bg
