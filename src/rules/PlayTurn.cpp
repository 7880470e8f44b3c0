/*
 * Runs a turn as a loop over the board and the dice values, both updated before the moves are
 * listed again.
 */
#include "rules/PlayTurn.h"

namespace bg {

bool PlayTurn(Board& board, std::vector<int> diceValues, MoveChooser& chooser,
              const MoveObserver& afterMove, const MoveLister& listMoves) {
    const auto list = [&] {
        return listMoves ? listMoves(board, diceValues) : board.GetValidMoves(diceValues);
    };
    for (std::vector<Move> moves = list(); !moves.empty(); moves = list()) {
        // at() throws on a bad index before the board is changed.
        const Move move = moves.at(chooser.Choose(board, diceValues, moves));
        const bool won = board.ApplyMove(move);
        if (afterMove) {
            afterMove(move, board);
        }
        if (won) {
            return true;
        }
        diceValues = move.diceValuesLeft;
    }
    return false;
}

}  // namespace bg
