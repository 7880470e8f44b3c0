// GameTestAccess: lets the game's tests set up positions, throws and matches that are hard
// to reach by play alone, and call the steps they check one at a time. Everything else a
// test reads through Game's views.
#pragma once

#include "engine/SceneObject.h"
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
    // Sets `board` up at once, its checkers where the board view puts them (those of a side
    // not on points or the bar borne off).
    static void Arrange(Game& game, const Board& board) {
        game.match_.boardRep = board;
        BoardView::CheckerLayout& layout = game.board_.layout_;
        for (int side = 0; side < 2; ++side) {
            const auto& objects = side == 0 ? layout.checkersWhite : layout.checkersBlack;
            const int sign = side == 0 ? 1 : -1;
            int next = 0;
            for (int p = 0; p < BoardView::kPoints; ++p) {
                for (int k = 0; k < board.points[p] * sign; ++k) {
                    layout.allCheckers[p][k] = objects[next];
                    objects[next++]->transform.SetPosition(game.board_.GetPosition(p, k));
                }
            }
            for (int k = 0; k < board.checkersOnBar[side]; ++k) {
                layout.barCheckers[side][k] = objects[next];
                objects[next++]->transform.SetPosition(game.board_.GetBarPos(side == 0, k));
            }
            for (int k = 0; k < board.bearCount[side]; ++k) {
                objects[next++]->transform.SetPosition(game.board_.GetBearPos(side == 0, k));
            }
        }
    }
};

}  // namespace bg
