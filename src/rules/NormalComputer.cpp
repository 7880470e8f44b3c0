#include "rules/NormalComputer.h"

#include <algorithm>
#include <stdexcept>

#include "rules/AISearch.h"

namespace bg {

namespace {

int MirroredIndex(int index) {
    return index < 0 ? index : Board::kPointCount - 1 - index;
}

}  // namespace

Board Mirrored(const Board& board) {
    Board mirrored = board;
    for (int i = 0; i < Board::kPointCount; ++i) {
        mirrored.points[i] = -board.points[MirroredIndex(i)];
    }
    mirrored.checkersOnBar = {board.checkersOnBar[1], board.checkersOnBar[0]};
    mirrored.bearCount = {board.bearCount[1], board.bearCount[0]};
    mirrored.player1Turn = !board.player1Turn;
    return mirrored;
}

std::size_t NormalComputer::Choose(const Board& board, const std::vector<int>& diceValuesLeft,
                                   const std::vector<Move>& validMoves) {
    if (validMoves.empty()) {
        throw std::invalid_argument("the computer has no move to choose from");
    }
    AISearch search;  // one decision's memory, as Board::AISelectMove keeps it
    if (!board.player1Turn) {
        return search.SelectIndex(board, validMoves);
    }
    const Board mirrored = Mirrored(board);
    const std::vector<Move> mirroredMoves = mirrored.GetValidMoves(diceValuesLeft);
    if (mirroredMoves.empty()) {
        throw std::invalid_argument("the moves are not the list for this board and dice");
    }
    const Move& choice = mirroredMoves[search.SelectIndex(mirrored, mirroredMoves)];
    const Move chosen(MirroredIndex(choice.checkerIndex), MirroredIndex(choice.moveToPosition),
                      choice.isHit, choice.diceValuesLeft, choice.moveType);
    const auto found = std::find(validMoves.begin(), validMoves.end(), chosen);
    if (found == validMoves.end()) {
        throw std::invalid_argument("the moves are not the list for this board and dice");
    }
    return static_cast<std::size_t>(found - validMoves.begin());
}

}  // namespace bg
