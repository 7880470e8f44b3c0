// ComputerOpponent: the computer of a match against it, at the chosen level, and the strong
// player's advice. Its weights and the bear-off database beside them are read at start-up: a
// file that is missing or refused leaves the normal computer only (said once in the log),
// with no level choice and no hint. The
// strong computer thinks during its pause, a few milliseconds a frame, and the hint asks the
// same player about the move of a person on this device. In match play it also answers the
// cube: the strong level from the match's equities and the evaluator's chances, the normal
// level by its simple rule.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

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

private:
    // The strong player's move (the rest of its work at once).
    std::size_t StrongMoveIndex(const Match& match);

    engine::Component& host_;
    ComputerState state_;
    std::shared_ptr<const Evaluator> evaluator_;  // the strong player's, for the cube
    std::unique_ptr<StrongPlayer> strong_;
};

}  // namespace bg
