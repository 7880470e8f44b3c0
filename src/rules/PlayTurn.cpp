#include "rules/PlayTurn.h"

namespace bg {

bool PlayTurn(Board& board, std::vector<int> diceValues, MoveChooser& chooser,
              const MoveObserver& afterMove) {
    for (std::vector<Move> moves = board.GetValidMoves(diceValues); !moves.empty();
         moves = board.GetValidMoves(diceValues)) {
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
