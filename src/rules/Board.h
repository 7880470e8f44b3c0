// Board: the rules model of one backgammon match and the computer player.
//
// Player 1 (white) has positive counts in `points`, moves towards index 0 and bears
// off from indices 0..5; player 2 (black) has negative counts, moves towards index 23
// and bears off from 18..23. Side index 0 is player 1, 1 is player 2.
//
// GetValidMoves lists single-checker moves in a fixed order, duplicates included;
// the computer's tie-breaks, the move markers and the online move message (an index
// into this list) all rely on that order, so it must never change. The board knows
// nothing of the scene, the dice animation or the network, and it does not check its
// inputs: callers pass 1..4 dice values in 1..6 and only moves listed for this board.
#pragma once

#include <array>
#include <vector>

#include "rules/Move.h"

namespace bg {

class AISearch;

class Board {
public:
    static constexpr int kPointCount = 24;
    static constexpr int kCheckersPerSide = 15;

    std::array<int, kPointCount> points;  // +n: n of player 1's checkers, -n: n of player 2's
    std::array<int, 2> checkersOnBar;     // index 0 player 1, index 1 player 2
    std::array<int, 2> bearCount;         // checkers borne off, same indexing
    bool player1Turn;                     // true when player 1 is the side to move

    // The starting position with player 1 to move.
    Board();

    // Every legal single-checker move of the side to move for these dice values, in
    // the contract order: bar entries only while the mover has a checker on the bar;
    // otherwise ordinary moves by dice combination, then bear-offs by value. A double
    // is passed as four equal values. Never changes the board.
    std::vector<Move> GetValidMoves(const std::vector<int>& diceValues) const;

    // Applies a listed move of the side to move. Returns true exactly when it is the
    // bear-off of the mover's fifteenth checker. Leaves player1Turn alone.
    bool ApplyMove(const Move& move);

    // How far side `side` (0 player 1, 1 player 2) still has to travel: for each of its
    // checkers the points to its bearing off, 25 for a checker on the bar.
    int PipCount(int side) const;

    // Applies `move` to `board` as a move of player 2, whatever board.player1Turn says,
    // and returns `board`. Reads nothing from the board it is called on.
    Board& GetBoardAfterMove(const Move& move, Board& board) const;

    // The computer's choice (it always plays player 2) among `validMoves`, which must
    // be the non-empty list GetValidMoves gives for player 2 on `board`. Reads nothing
    // from the board it is called on and never changes `board`.
    Move AISelectMove(const Board& board, const std::vector<Move>& validMoves) const;

private:
    friend class AISearch;
    friend class BoardTestAccess;

    // Move generation helpers, all from the point of view of the side to move.
    std::vector<std::vector<int>> GetDiceValueCombinations(const std::vector<int>& dV) const;
    int CanMakeMove(int pointIndex, const std::vector<int>& dValues) const;
    bool DoBearMoves() const;
    bool CheckersOnHigherPoints(int startIndex) const;
    int HighestIndexWithCheckers(int startIndex) const;
    std::vector<int> GetDiceValuesLeft(const std::vector<int>& diceValues,
                                       const std::vector<int>& chosenDiceValues) const;

    // Computer player helpers; they examine `board` (player 2's view), never *this.
    // `search` carries the scores already computed during one decision.
    static int GetBoardScoreAfterMove(const Board& board2Copy, const Move& move, AISearch& search);
    static int GetBoardScore(const Board& board, const std::vector<int>& diceValuesLeft,
                             AISearch& search);
    static int GetIndexOfLastChecker(const Board& board);
    static bool EnemyInFront(const Board& board, int index);
    static int ExposedPoints(const Board& board, int fromIndex);

    // The mover's side index and the sign of its counts.
    int MoverSide() const { return player1Turn ? 0 : 1; }
    int MoverSign() const { return player1Turn ? 1 : -1; }
};

}  // namespace bg
