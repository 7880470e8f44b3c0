// GameTestAccess: lets the game's tests set up positions, throws and matches that are hard
// to reach by play alone, and call the steps they check one at a time. Everything else a
// test reads through Game's read-only view.
#pragma once

#include "game/Game.h"

namespace bg {

class GameTestAccess {
public:
    static bg::Match& Match(Game& game) { return game.match_; }
    static Game::DiceStaging& Staging(Game& game) { return game.staging_; }
    static Game::CheckerLayout& Layout(Game& game) { return game.layout_; }

    static void HighlightValidMoves(Game& game) { game.HighlightValidMoves(); }
    static void DestroyHighlights(Game& game) { game.DestroyHighlights(true, true); }
    static void StopMatchSequences(Game& game) { game.StopMatchSequences(); }
    static void EnableEmojis(Game& game, bool enable) { game.EnableEmojis(enable); }
    static void UpdateEmojis(Game& game, float dt) { game.UpdateEmojis(dt); }
    static void ShowScreen(Game& game, Game::Screen screen) { game.ShowScreen(screen); }
    static std::string PlateName(const Game& game, int player) { return game.PlateName(player); }
};

}  // namespace bg
