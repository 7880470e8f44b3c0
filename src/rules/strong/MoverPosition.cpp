/*
 * Converts between the Board, whose signs and point order are fixed per player, and the mover's
 * view, where both depend on who is to move. FromBoard and ToBoard undo each other when given the
 * same side, and Turned switches to the opponent's view without going through a Board.
 */
#include "rules/strong/MoverPosition.h"

namespace bg {

MoverPosition MoverPosition::FromBoard(const Board& board) {
    const bool moverIsPlayer1 = board.player1Turn;
    const int mover = moverIsPlayer1 ? 0 : 1;
    const int sign = moverIsPlayer1 ? 1 : -1;
    MoverPosition position;
    for (int k = 0; k < Board::kPointCount; ++k) {
        // With player 2 to move, k = 0 reads board point 23 and negates it, so player 2's checkers
        // come out positive and travel towards 0.
        position.points[k] =
            static_cast<std::int8_t>(sign * board.points[BoardIndex(k, moverIsPlayer1)]);
    }
    position.bar = {static_cast<std::int8_t>(board.checkersOnBar[mover]),
                    static_cast<std::int8_t>(board.checkersOnBar[1 - mover])};
    position.off = {static_cast<std::int8_t>(board.bearCount[mover]),
                    static_cast<std::int8_t>(board.bearCount[1 - mover])};
    return position;
}

MoverPosition MoverPosition::Turned() const {
    MoverPosition turned;
    for (int k = 0; k < Board::kPointCount; ++k) {
        // Sign and order have to change together: the mover's 2 checkers at index 5 become -2 at
        // index 18. Turning twice gives the position back.
        turned.points[k] = static_cast<std::int8_t>(-points[Board::kPointCount - 1 - k]);
    }
    turned.bar = {bar[1], bar[0]};
    turned.off = {off[1], off[0]};
    return turned;
}

Board MoverPosition::ToBoard(bool moverIsPlayer1) const {
    const int mover = moverIsPlayer1 ? 0 : 1;
    const int sign = moverIsPlayer1 ? 1 : -1;
    Board board;
    for (int k = 0; k < Board::kPointCount; ++k) {
        board.points[BoardIndex(k, moverIsPlayer1)] = sign * points[k];
    }
    board.checkersOnBar[mover] = bar[0];
    board.checkersOnBar[1 - mover] = bar[1];
    board.bearCount[mover] = off[0];
    board.bearCount[1 - mover] = off[1];
    board.player1Turn = moverIsPlayer1;
    return board;
}

}  // namespace bg
