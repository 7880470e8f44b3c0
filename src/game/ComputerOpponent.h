// ComputerOpponent: the computer of a match against it, at the chosen level, and the strong
// player's advice. Its weights and the bear-off database beside them are read at start-up: a
// file that is missing or refused leaves the normal computer only (said once in the log),
// with no level choice and no hint. The
// strong computer thinks during its pause, a few milliseconds a frame, and the hint asks the
// same player about the move of a person on this device. In match play it also answers the
// cube: the strong level from the match's equities and the evaluator's chances, the normal
// level by its simple rule. Once the turn of a person who took a hint is over, the verdict
// rates what they played from the hinted step on against the hinted turn, both by the
// strong level's search, over the next frames.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/match/ComputerLevel.h"
#include "rules/match/CubeDecisions.h"
#include "rules/strong/StrongPlayer.h"

namespace bg::engine {
class Component;
}

namespace bg {

class Match;

class ComputerOpponent {
public:
    struct ComputerState {
        // The chosen level (stored); strong only while the strong player is available.
        ComputerLevel level = ComputerLevel::Normal;
        bool strongAvailable = false;  // its weights loaded at start-up
        bool thinking = false;         // the strong computer's pause: it thinks each frame
        bool hintAsked = false;        // the hint button was tapped; the answer is not shown yet
    };

    explicit ComputerOpponent(engine::Component& host);
    ~ComputerOpponent();

    // The strong player's weights file (WeightsFile), with the bear-off database
    // bearoff.bgdb beside it; set before the scene is loaded.
    std::string strongWeightsFile;

    const ComputerState& State() const { return state_; }
    // The strong player's evaluator, for the review; none while it has not loaded.
    std::shared_ptr<const Evaluator> StrongEvaluator() const { return evaluator_; }

    // At start-up: the weights, then the stored level.
    void Load();
    // Chooses and stores the level; strong only while it is available.
    void ChooseLevel(ComputerLevel level);
    // The computer's name for its plate: the normal computer keeps its own, the strong one
    // says so.
    static const char* NameKey(ComputerLevel level);

    // ---- A decision of the computer, or a hint
    // The computer's pause begins: the strong one starts thinking.
    void BeginPause(ComputerLevel level) { state_.thinking = level == ComputerLevel::Strong; }
    // The index in the match's list of the computer's move at `level`.
    std::size_t ChooseMove(const Match& match, ComputerLevel level);
    // Asks for the hint of the current step.
    void AskHint() { state_.hintAsked = true; }
    // Each frame: slices of the asked decision until it is made or the frame's share is
    // spent; true once an asked hint is known (take it with TakeHint).
    bool Think(const Match& match);
    // The index of the hinted move; the hint is no longer asked.
    std::size_t TakeHint(const Match& match);
    // Nothing is thought about any more (the move was made, or the match left).
    void Stop();

    // ---- The cube
    // The decision at `level` for the side about to throw in `match`: whether it doubles,
    // and whether its opponent takes its double.
    CubeDecision DecideCube(const Match& match, ComputerLevel level) const;

    // ---- The hint's verdict
    // The turn of the person who took a hint this turn is over, `match` at its end: the
    // verdict begins (nothing when no hint was taken).
    void EndTurn(const Match& match);
    // What the hinted turn gains over the one played, once the verdict is known (taken
    // once); 0 when the hint was followed.
    std::optional<double> TakeVerdict();
    // The verdict is no longer wanted (the match is over or left).
    void DropVerdict();

private:
    // The strong player's move (the rest of its work at once).
    std::size_t StrongMoveIndex(const Match& match);

    // Where the first hint of the turn was taken: the turn's step and what it played for.
    struct HintedStep {
        Board board;
        std::vector<int> dice;
        OutcomeValues values;
        MoveRule rule;
    };
    // One frame's share of the verdict's search, from `start`; true once it is known.
    bool ThinkVerdict(std::chrono::steady_clock::time_point start);

    engine::Component& host_;
    ComputerState state_;
    std::shared_ptr<const Evaluator> evaluator_;  // the strong player's, for the cube and verdict
    std::unique_ptr<StrongPlayer> strong_;
    std::optional<HintedStep> hinted_;
    StrongSearch verdictSearch_{StrongSearch::ForStrong()};
    bool judging_ = false;
    std::optional<double> verdict_;
};

}  // namespace bg
