// MatchReview: every decision of a recorded match rated by the strong evaluator.
//
// The match is replayed action by action. A turn is a decision when the dice allow
// more than one final position under the rule in force; the turn played and the best
// one are rated alike (StrongSearch at the strong level, the turn played included) by
// the equity of the side to move: in a single game its chance of winning, less the
// little the strong player counts a gammon or backgammon lost (SingleGameValues); in a
// longer match its chance of winning the match (the match equity table's worth of each
// ending at the score and cube). The error is what the turn played gives up against the best.
// In match play the cube decisions count too: a double offered, or missed where the
// evaluator would double, and every answer to a double, rated by the strong level's
// cube equities (CubeDecisions::Strong over CubeChances).
//
// Each side's average error per decision gives a rating word (kRatings): the first
// whose bound the average stays under.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "rules/Board.h"
#include "rules/match/MatchRecord.h"
#include "rules/strong/Evaluator.h"

namespace bg {

struct ReviewedDecision {
    enum class Kind { Turn, Double, Take };

    Kind kind = Kind::Turn;
    int game = 0;               // in the record, from 0
    int action = 0;             // in the game's actions, from 0
    int side = 0;               // who decided: 0 player 1, 1 player 2
    Board board;                // before the decision, the side to move (or to answer) on it
    std::array<int, 2> dice{};  // a turn's throw
    // A turn: the moves played and the best turn's, each a move of the list in force
    // after the ones before it.
    std::vector<Move> played;
    std::vector<Move> best;
    // A cube decision: whether the side doubled (took) and whether it should have.
    bool playedYes = false;
    bool bestYes = false;
    double error = 0.0;  // equity given up, never below 0
};

struct Rating {
    double below;      // the average error per decision stays under this
    const char* key;   // the text key of the word, "rating …"
    const char* word;  // in English, for tools
};

// From the best to the weakest; the last bound is open.
inline constexpr std::array<Rating, 6> kRatings = {{
    {0.004, "rating world class", "world class"},
    {0.008, "rating expert", "expert"},
    {0.015, "rating advanced", "advanced"},
    {0.025, "rating intermediate", "intermediate"},
    {0.040, "rating casual", "casual"},
    {1e9, "rating beginner", "beginner"},
}};

struct SideReview {
    int side = 0;
    std::string name;
    std::vector<ReviewedDecision> decisions;  // in the order they were made
    double averageError = 0.0;                // over the decisions; 0 when there were none
    const Rating* rating = &kRatings[0];
    // The indices into `decisions` of the biggest errors, largest first (at most three).
    std::vector<std::size_t> biggest;
};

class MatchReview {
public:
    static constexpr std::size_t kBiggestMistakes = 3;

    // The review of `side` (0 or 1) in `record`, which must replay (as ReadMatchFile
    // returns it); throws std::invalid_argument where it does not.
    static SideReview Review(const MatchRecord& record, const Evaluator& evaluator, int side);

    static const Rating& RatingOf(double averageError);
};

}  // namespace bg
