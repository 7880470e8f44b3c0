// GameTestAccess: lets the game's tests set up positions, throws and matches that are hard
// to reach by play alone, and call the steps they check one at a time. Everything else a
// test reads through Game's views.
#pragma once

#include "game/Game.h"

namespace bg {

class GameTestAccess {
public:
    static bg::Match& Match(Game& game) { return game.match_; }
    static DiceCup::DiceStaging& Staging(Game& game) { return game.board_.cupAndDice.staging_; }
    static BoardView::CheckerLayout& Layout(Game& game) { return game.board_.layout_; }

    static void HighlightValidMoves(Game& game) { game.HighlightValidMoves(); }
    static void DestroyHighlights(Game& game) { game.board_.markers.Destroy(true, true); }
    static void StopMatchSequences(Game& game) { game.StopMatchSequences(); }
    static bool MatchSequencesRunning(const Game& game) { return game.MatchSequencesRunning(); }
    static void BeginTurn(Game& game) { game.BeginTurn(); }
    static TurnFeedback& Feedback(Game& game) { return game.hud_.feedback; }
    static std::string PlateName(const Game& game, int player) {
        return game.hud_.PlateName(player);
    }
};

}  // namespace bg
