// BoardTestAccess: lets the rules tests reach Board's private helpers.
#pragma once

#include <vector>

#include "rules/AISearch.h"
#include "rules/Board.h"

namespace bg {

// The helpers are private to Board, so the forwarders work only while Board grants this class
// friendship. They also supply the search object or the board that a test has no interest in.
class BoardTestAccess {
public:
    static int GetBoardScore(const Board& board, const std::vector<int>& diceValuesLeft) {
        // Each call starts with a new AISearch, so nothing an earlier call stored in one can
        // affect this score.
        AISearch search;
        return Board::GetBoardScore(board, diceValuesLeft, search);
    }
    static int GetBoardScoreAfterMove(const Board& board, const Move& move) {
        AISearch search;
        return Board::GetBoardScoreAfterMove(board, move, search);
    }
    static std::vector<std::vector<int>> GetDiceValueCombinations(const std::vector<int>& dV) {
        // Called on a temporary starting board, so a test varies the dice alone.
        return Board().GetDiceValueCombinations(dV);
    }
    static std::vector<int> GetDiceValuesLeft(const std::vector<int>& diceValues,
                                              const std::vector<int>& chosen) {
        return Board().GetDiceValuesLeft(diceValues, chosen);
    }
    static int GetIndexOfLastChecker(const Board& board) {
        return Board::GetIndexOfLastChecker(board);
    }
    static bool EnemyInFront(const Board& board, int index) {
        return Board::EnemyInFront(board, index);
    }
    static int ExposedPoints(const Board& board, int fromIndex) {
        return Board::ExposedPoints(board, fromIndex);
    }
};

}  // namespace bg
