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
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rules/Board.h"
#include "rules/match/DoublingCube.h"
#include "rules/match/MatchRecord.h"
#include "rules/match/MatchScore.h"
#include "rules/strong/Evaluator.h"
#include "rules/strong/StrongSearch.h"
#include "rules/strong/WholeTurns.h"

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

// The review done in slices of bounded work (one search slice, or one cube decision),
// for a game that spreads it over its frames.
class MatchReviewer {
public:
    // Throws std::invalid_argument for another side than 0 or 1.
    MatchReviewer(MatchRecord record, std::shared_ptr<const Evaluator> evaluator, int side,
                  const StrongSearch::Settings& settings = StrongSearch::ForStrong());

    // One slice; true once the review is done. Throws std::invalid_argument where the
    // record does not replay.
    bool Step();

    // Once Step has returned true.
    const SideReview& Result() const { return review_; }

    // What the strong level's cube equities say about a double, from the doubler's view.
    struct CubeView {
        double noDouble;
        double doubled;  // the better answer for the other side
        double take;
        double pass;
    };

private:
    OutcomeValues ValuesFor(int side) const;
    void PlayRoll(int g, int a, const RecordedAction& action);
    bool StartTurn(int g, int a, const RecordedAction& action);
    void FinishTurn();
    void EndRoll(const RecordedAction& action);
    void MissedDouble(int g, int a, int thrower);
    void Double(int g, int a, int doubler);
    void Answer(int g, int a, int answerer, bool took);
    void AddCube(ReviewedDecision::Kind kind, int g, int a, int side, bool played, bool best,
                 double error);
    void Summarise();

    MatchRecord record_;
    std::shared_ptr<const Evaluator> evaluator_;
    int side_;
    MatchScore score_;
    StrongSearch search_;
    WholeTurns turns_;
    Board board_;
    DoublingCube cube_;
    CubeView pending_{};
    std::size_t game_ = 0;
    std::size_t action_ = 0;
    bool started_ = false;
    bool opening_ = true;
    bool doubled_ = false;
    bool cubeLooked_ = false;
    bool searching_ = false;
    int pendingGame_ = 0;
    int pendingAction_ = 0;
    bool done_ = false;
    SideReview review_;
};

class MatchReview {
public:
    static constexpr std::size_t kBiggestMistakes = 3;

    // The review of `side` (0 or 1) in `record`, which must replay (as ReadMatchFile
    // returns it); throws std::invalid_argument where it does not. `settings` rate the
    // turns (the strong level's by default; a deeper search judges the levels).
    static SideReview Review(const MatchRecord& record, const Evaluator& evaluator, int side,
                             const StrongSearch::Settings& settings = StrongSearch::ForStrong());

    static const Rating& RatingOf(double averageError);
};

}  // namespace bg
