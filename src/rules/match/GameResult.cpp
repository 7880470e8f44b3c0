/*
 * Judges a finished game from the loser's borne-off count, bar and checkers, and turns the ending
 * and the cube into points.
 */
#include "rules/match/GameResult.h"

namespace bg {

GameEnding EndingOf(const Board& board, int winner) {
    const int loser = 1 - winner;
    if (board.bearCount[loser] > 0) {
        return GameEnding::Single;
    }
    if (board.checkersOnBar[loser] > 0) {
        return GameEnding::Backgammon;
    }
    // The winner's home board: 0..5 for player 1, 18..23 for player 2.
    const int first = winner == 0 ? 0 : 18;
    // A point holds a positive count for player 1's checkers and a negative one for player 2's.
    const int loserSign = loser == 0 ? 1 : -1;
    for (int p = first; p < first + 6; ++p) {
        if (board.points[p] * loserSign > 0) {
            return GameEnding::Backgammon;
        }
    }
    return GameEnding::Gammon;
}

GameResult GameResult::BorneOff(const Board& board, int winner, int cube) {
    const GameEnding ending = EndingOf(board, winner);
    // The enum's numbers are the multipliers: a gammon, 2, with the cube at 4 gives 8.
    return {winner, ending, false, static_cast<int>(ending) * cube};
}

GameResult GameResult::Passed(int winner, int cube) {
    return {winner, GameEnding::Single, true, cube};
}

}  // namespace bg
