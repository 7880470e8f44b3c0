#include "Choosers.h"

#include <utility>

namespace bg {

namespace {

constexpr int kBarPip = 25;

// How far the mover still has to go with a checker on `index` (-1: the bar when it
// is the source, borne off when it is the destination).
int Pips(int index, bool isSource, bool player1) {
    if (index < 0) {
        return isSource ? kBarPip : 0;
    }
    return player1 ? index + 1 : Board::kPointCount - index;
}

}  // namespace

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
