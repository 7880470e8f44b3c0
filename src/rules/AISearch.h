// AISearch: the working memory of one computer decision (see Board::AISelectMove).
//
// A candidate is scored by playing the remaining dice out with the computer's own
// choices and scoring the final position. That score depends only on the position and
// the values left, so the search remembers it per (position, values left): with a
// double, the many orders in which the same checkers can be moved reach the same
// positions, and each is scored once. The search lists moves into fixed arrays in
// exactly the order of Board::GetValidMoves, so every choice and tie-break is the one
// the plain recursion makes. Player 2 is always the side searched for.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "rules/Board.h"

namespace bg {

class AISearch {
public:
    // A roll gives at most four values, so no more are ever left; the search keeps
    // the first four of a longer list (callers never pass one).
    static constexpr int kMaxDice = 4;

    // The dice values still to play, in order.
    struct Dice {
        std::array<std::int8_t, kMaxDice> values{};
        int count = 0;

        static Dice From(const std::vector<int>& diceValues);
        Dice WithoutFirst(int value) const;
    };

    // One listed move, as Move but without allocations.
    struct Step {
        std::int8_t checkerIndex;
        std::int8_t moveToPosition;
        bool isHit;
        MoveType moveType;
        Dice diceValuesLeft;
    };

    // The index into `moves` of the computer's choice on `board` (player 2 to move).
    std::size_t SelectIndex(const Board& board, const std::vector<Move>& moves);

    // The score of `board` (player 2 to move) with `diceValuesLeft` still to play.
    int Score(const Board& board, const Dice& diceValuesLeft);

private:
    // The most moves one list can hold: four combinations on every point plus four
    // bear-offs (entries are at most four).
    static constexpr int kMaxSteps = 4 * Board::kPointCount + kMaxDice;

    struct Key {
        std::array<std::uint64_t, 4> words;
        bool operator==(const Key&) const = default;
    };
    struct Entry {
        Key key;
        int score;
        bool used;
    };

    // `scoreOf(i)` is the score after moves[i]; it is asked only when evaluating.
    template <class MoveT, class ScoreOf>
    static std::size_t Choose(const Board& board, const MoveT* moves, std::size_t count,
                              const ScoreOf& scoreOf, std::optional<int>& chosenScore);

    int ScoreAfter(const Board& board, const Move& move);
    int ScoreAfter(const Board& board, const Step& step);

    static int ListSteps(const Board& board, const Dice& dice, Step* out);
    static Key MakeKey(const Board& board, const Dice& dice);
    static std::size_t Hash(const Key& key);

    const int* Find(const Key& key) const;
    void Insert(const Key& key, int score);

    std::vector<Entry> table_;
    std::size_t used_ = 0;
};

}  // namespace bg
