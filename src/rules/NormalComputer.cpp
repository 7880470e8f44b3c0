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
    // The other side's list in its own order, holding the moves of `validMoves` only
    // (all of them in a single game; the list in force of a match keeps some out).
    const Board mirrored = Mirrored(board);
    const auto mirror = [](const Move& move) {
        return Move(MirroredIndex(move.checkerIndex), MirroredIndex(move.moveToPosition),
                    move.isHit, move.diceValuesLeft, move.moveType);
    };
    std::vector<Move> mirroredMoves = mirrored.GetValidMoves(diceValuesLeft);
    std::erase_if(mirroredMoves, [&](const Move& move) {
        return std::find(validMoves.begin(), validMoves.end(), mirror(move)) == validMoves.end();
    });
    if (mirroredMoves.empty()) {
        throw std::invalid_argument("the moves are not the list for this board and dice");
    }
    const Move chosen = mirror(mirroredMoves[search.SelectIndex(mirrored, mirroredMoves)]);
    return static_cast<std::size_t>(std::find(validMoves.begin(), validMoves.end(), chosen) -
                                    validMoves.begin());
}

}  // namespace bg
