#include "Choosers.h"

#include <algorithm>
#include <stdexcept>

namespace bg {

namespace {

constexpr int kBarPip = 25;

int MirroredIndex(int index) {
    return index < 0 ? index : Board::kPointCount - 1 - index;
}

// How far the mover still has to go with a checker on `index` (-1: the bar when it
// is the source, borne off when it is the destination).
int Pips(int index, bool isSource, bool player1) {
    if (index < 0) {
        return isSource ? kBarPip : 0;
    }
    return player1 ? index + 1 : Board::kPointCount - index;
}

}  // namespace

Board Mirrored(const Board& board) {
    // The side to move's view, put back with that side as the other player.
    return MoverPosition::FromBoard(board).ToBoard(!board.player1Turn);
}

MoverPosition PlayTurn(MoveChooser& chooser, const MoverPosition& start,
                       const WholeTurns::Dice& dice, bool moverIsPlayer1) {
    Board board = start.ToBoard(moverIsPlayer1);
    std::vector<int> values(dice.values.begin(), dice.values.begin() + dice.count);
    std::vector<Move> moves = board.GetValidMoves(values);
    while (!moves.empty()) {
        const Move move = moves.at(chooser.Choose(board, values, moves));
        if (board.ApplyMove(move)) {
            break;
        }
        values = move.diceValuesLeft;
        moves = board.GetValidMoves(values);
    }
    return MoverPosition::FromBoard(board);
}

std::size_t NormalChooser::Choose(const Board& board, const std::vector<int>& dice,
                                  const std::vector<Move>& moves) {
    // Equal moves are listed as identical copies and the computer takes the first of
    // equals, so the first equal entry is its index.
    Move chosen = moves.front();
    if (!board.player1Turn) {
        chosen = board.AISelectMove(board, moves);
    } else {
        const Board mirrored = Mirrored(board);
        const Move mirroredChoice = mirrored.AISelectMove(mirrored, mirrored.GetValidMoves(dice));
        chosen = Move(MirroredIndex(mirroredChoice.checkerIndex),
                      MirroredIndex(mirroredChoice.moveToPosition), mirroredChoice.isHit,
                      mirroredChoice.diceValuesLeft, mirroredChoice.moveType);
    }
    const auto found = std::find(moves.begin(), moves.end(), chosen);
    if (found == moves.end()) {
        throw std::logic_error("the computer chose a move that is not listed");
    }
    return static_cast<std::size_t>(found - moves.begin());
}

std::size_t RaceChooser::Choose(const Board& board, const std::vector<int>&,
                                const std::vector<Move>& moves) {
    const auto rank = [&board](const Move& move) {
        const int progress = Pips(move.checkerIndex, true, board.player1Turn) -
                             Pips(move.moveToPosition, false, board.player1Turn);
        return std::pair(move.isHit, progress);
    };
    std::size_t best = 0;
    for (std::size_t i = 1; i < moves.size(); ++i) {
        if (rank(moves[i]) > rank(moves[best])) {
            best = i;
        }
    }
    return best;
}

}  // namespace bg
