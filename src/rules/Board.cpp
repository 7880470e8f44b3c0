/*
 * Lists the moves open to the side to move and applies moves to a board. GetValidMoves looks at
 * the bar first and lists entries only while the mover has a checker there; otherwise it walks the
 * dice combinations and then the bear-offs, giving each move the dice values that remain after it.
 * Counts are multiplied by the mover's sign where one test serves both players, so that positive
 * means own and -2 or lower means blocked. ApplyMove follows player1Turn, while GetBoardAfterMove
 * is fixed to player 2; neither checks that the move was listed.
 */
#include "rules/Board.h"

#include <algorithm>

#include "rules/AISearch.h"

namespace bg {

namespace {

// Player 1's count on p mirrors player 2's on 23 - p, so both sides start with 15 checkers and 167
// pips.
constexpr std::array<int, Board::kPointCount> kStartingPoints = {
    -2, 0, 0, 0, 0, 5, 0, 3, 0, 0, 0, -5, 5, 0, 0, 0, -3, 0, -5, 0, 0, 0, 0, 2};

// Player 2's home board starts here; player 1's ends at kPlayer1HomeLast.
constexpr int kPlayer2HomeFirst = 18;
constexpr int kPlayer1HomeLast = 5;

}  // namespace

Board::Board() : points(kStartingPoints), checkersOnBar{0, 0}, bearCount{0, 0}, player1Turn(true) {}

std::vector<Move> Board::GetValidMoves(const std::vector<int>& diceValues) const {
    const int side = MoverSide();
    const int sign = MoverSign();
    const int opponentBlot = -sign;
    const auto blocked = [sign](int count) { return count * sign <= -2; };
    const auto ownsPoint = [sign](int count) { return count * sign > 0; };

    std::vector<Move> moves;
    if (checkersOnBar[side] >= 1) {
        for (const int d : diceValues) {
            // Each side enters at the far end from its home: with a 3, player 1 lands on 24 - 3 =
            // 21 and player 2 on 3 - 1 = 2.
            const int entry = player1Turn ? kPointCount - d : d - 1;
            if (!blocked(points[entry])) {
                moves.emplace_back(-1, entry, points[entry] == opponentBlot,
                                   GetDiceValuesLeft(diceValues, {d}), MoveType::OffBar);
            }
        }
        return moves;
    }

    // The values 3 and 5 are tried as 3, 5, 3 then 5, and 5 then 3. When both middle points are
    // open, the last two list the same target twice.
    for (const std::vector<int>& combination : GetDiceValueCombinations(diceValues)) {
        const std::vector<int> left = GetDiceValuesLeft(diceValues, combination);
        for (int p = 0; p < kPointCount; ++p) {
            if (!ownsPoint(points[p])) {
                continue;
            }
            const int target = CanMakeMove(p, combination);
            if (target != -1) {
                moves.emplace_back(p, target, points[target] == opponentBlot, left, MoveType::Move);
            }
        }
    }

    // The bar is known to be empty here; DoBearMoves needs that, because it looks at the points
    // alone.
    if (DoBearMoves()) {
        for (const int d : diceValues) {
            const int exact = player1Turn ? d - 1 : kPointCount - d;
            int from = -1;
            // Without an own checker on the exact point, a value may bear off from a lower one,
            // but only if nothing stands further back. Player 1 with a 6, point 5 empty and the
            // rearmost checker on 3 bears off from 3; with a 4, point 3 empty and a checker on 4,
            // the value gives no bear-off.
            if (ownsPoint(points[exact])) {
                from = exact;
            } else if (!CheckersOnHigherPoints(exact)) {
                from = HighestIndexWithCheckers(exact);
            }
            // With no checker of the mover left on the points the search above ends on
            // an empty point; bearing off from it would corrupt the board.
            if (from != -1 && ownsPoint(points[from])) {
                moves.emplace_back(from, -1, false, GetDiceValuesLeft(diceValues, {d}),
                                   MoveType::Bear);
            }
        }
    }
    return moves;
}

int Board::PipCount(int side) const {
    constexpr int kBarDistance = 25;
    int pips = kBarDistance * checkersOnBar[side];
    for (int p = 0; p < kPointCount; ++p) {
        const int own = side == 0 ? points[p] : -points[p];
        if (own > 0) {
            pips += own * (side == 0 ? p + 1 : kPointCount - p);
        }
    }
    return pips;
}

bool Board::ApplyMove(const Move& move) {
    const int side = MoverSide();
    const int sign = MoverSign();
    switch (move.moveType) {
        // Returns before the shared code below, since moveToPosition is -1 here and would index
        // outside points.
        case MoveType::Bear:
            points[move.checkerIndex] -= sign;
            bearCount[side] += 1;
            return bearCount[side] == kCheckersPerSide;
        case MoveType::Move:
            points[move.checkerIndex] -= sign;
            break;
        case MoveType::OffBar:
            checkersOnBar[side] -= 1;
            break;
    }
    if (move.isHit) {
        // The blot is overwritten, not added to: -sign + sign would leave 0 and lose the arriving
        // checker.
        points[move.moveToPosition] = sign;
        checkersOnBar[1 - side] += 1;
    } else {
        points[move.moveToPosition] += sign;
    }
    return false;
}

// Does the work of ApplyMove with player 2's signs written out, so adding 1 to a point takes one
// of its checkers away. It reports no win, and `board` may be the very object it is called on.
Board& Board::GetBoardAfterMove(const Move& move, Board& board) const {
    switch (move.moveType) {
        case MoveType::Bear:
            board.points[move.checkerIndex] += 1;
            board.bearCount[1] += 1;
            return board;
        case MoveType::Move:
            board.points[move.checkerIndex] += 1;
            break;
        case MoveType::OffBar:
            board.checkersOnBar[1] -= 1;
            break;
    }
    if (move.isHit) {
        board.points[move.moveToPosition] = -1;
        board.checkersOnBar[0] += 1;
    } else {
        board.points[move.moveToPosition] -= 1;
    }
    return board;
}

std::vector<std::vector<int>> Board::GetDiceValueCombinations(const std::vector<int>& dV) const {
    switch (dV.size()) {
        case 1:
            return {{dV[0]}};
        case 2:
            return {{dV[0]}, {dV[1]}, {dV[0], dV[1]}, {dV[1], dV[0]}};
        // Three or four values are left only by a double, so dV[0] stands for them all: four 2s
        // give moves of 2, 4, 6 and 8 points with one checker.
        case 3:
        case 4: {
            std::vector<std::vector<int>> combinations;
            for (std::size_t length = 1; length <= dV.size(); ++length) {
                combinations.emplace_back(length, dV[0]);
            }
            return combinations;
        }
        default:
            return {};
    }
}

// Steps one checker through the values in order and returns where it ends, or -1 when a step
// leaves the board or meets two or more opposing checkers.
int Board::CanMakeMove(int pointIndex, const std::vector<int>& dValues) const {
    const int sign = MoverSign();
    int p = pointIndex;
    for (std::size_t k = 0; k < dValues.size(); ++k) {
        p += player1Turn ? -dValues[k] : dValues[k];
        if (p < 0 || p >= kPointCount) {
            return -1;
        }
        const int count = points[p] * sign;  // from the mover's view: negative = opponent
        if (count <= -2) {
            return -1;
        }
        const bool intermediateStop = k + 1 < dValues.size();
        // A hit can only be the last step of a move, so a blot at a middle stop rules the
        // combination out.
        if (intermediateStop && count == -1) {
            return -1;
        }
    }
    return points[p] * sign <= -2 ? -1 : p;
}

bool Board::DoBearMoves() const {
    const int sign = MoverSign();
    const int first = player1Turn ? kPlayer1HomeLast + 1 : 0;
    const int last = player1Turn ? kPointCount - 1 : kPlayer2HomeFirst - 1;
    for (int p = first; p <= last; ++p) {
        if (points[p] * sign > 0) {
            return false;
        }
    }
    return true;
}

// Scans from the point behind startIndex to one point outside the home board, 6 for player 1 and
// 17 for player 2. DoBearMoves has already found that extra point free of own checkers.
bool Board::CheckersOnHigherPoints(int startIndex) const {
    if (player1Turn) {
        if (startIndex > kPlayer1HomeLast) {
            return false;
        }
        for (int p = startIndex + 1; p <= kPlayer1HomeLast + 1; ++p) {
            if (points[p] > 0) {
                return true;
            }
        }
        return false;
    }
    if (startIndex < kPlayer2HomeFirst) {
        return false;
    }
    for (int p = startIndex - 1; p >= kPlayer2HomeFirst - 1; --p) {
        if (points[p] < 0) {
            return true;
        }
    }
    return false;
}

// Searches towards the bearing-off edge, starting just past startIndex, which the caller has
// already tested. A fruitless search ends on 0 or 23, so the result alone does not prove that a
// checker stands there.
int Board::HighestIndexWithCheckers(int startIndex) const {
    if (player1Turn) {
        int p = startIndex;
        while (p > 0) {
            --p;
            if (points[p] > 0) {
                return p;
            }
        }
        return p;
    }
    int p = startIndex;
    while (p < kPointCount - 1) {
        ++p;
        if (points[p] < 0) {
            return p;
        }
    }
    return p;
}

// Removes one occurrence per chosen value and keeps the order of the rest: 3 3 3 3 less 3 3 leaves
// 3 3. A value that is not found is ignored.
std::vector<int> Board::GetDiceValuesLeft(const std::vector<int>& diceValues,
                                          const std::vector<int>& chosenDiceValues) const {
    std::vector<int> left = diceValues;
    for (const int chosen : chosenDiceValues) {
        const auto found = std::find(left.begin(), left.end(), chosen);
        if (found != left.end()) {
            left.erase(found);
        }
    }
    return left;
}

}  // namespace bg
