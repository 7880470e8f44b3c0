#include "rules/match/StandardMoves.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>

namespace bg {

namespace {

// Values a listed move plays.
int ValuesUsed(const Move& move, const std::vector<int>& dice) {
    return static_cast<int>(dice.size() - move.diceValuesLeft.size());
}

// The value a single-value move plays: the one of `dice` its values left lack.
int ValuePlayed(const Move& move, const std::vector<int>& dice) {
    for (std::size_t i = 0; i < move.diceValuesLeft.size(); ++i) {
        if (move.diceValuesLeft[i] != dice[i]) {
            return dice[i];
        }
    }
    return dice.back();
}

// A position with the values still to play, the key of the search's memory. The
// values are sorted: which of them can be played does not depend on their order.
constexpr std::size_t kMaxValues = 4;
using StateKey = std::array<std::int8_t, Board::kPointCount + 2 + kMaxValues>;

StateKey KeyOf(const Board& board, const std::vector<int>& dice) {
    StateKey key{};
    for (int p = 0; p < Board::kPointCount; ++p) {
        key[static_cast<std::size_t>(p)] = static_cast<std::int8_t>(board.points[p]);
    }
    key[Board::kPointCount] = static_cast<std::int8_t>(board.checkersOnBar[0]);
    key[Board::kPointCount + 1] = static_cast<std::int8_t>(board.checkersOnBar[1]);
    std::array<std::int8_t, kMaxValues> values{};
    for (std::size_t i = 0; i < dice.size() && i < kMaxValues; ++i) {
        values[i] = static_cast<std::int8_t>(dice[i]);
    }
    std::sort(values.begin(), values.end());
    std::copy(values.begin(), values.end(), key.begin() + Board::kPointCount + 2);
    return key;
}

// One single-value move as far as the search cares: the point it leaves, how, and the
// value it plays. The list holds the same move once per equal value left.
struct SingleStep {
    int from;
    MoveType type;
    int value;
    bool operator==(const SingleStep&) const = default;
};

// The search for the most values a turn can use. Only single-value moves are followed:
// every combined move of the list is its single steps played one after the other, so
// they reach the same plays.
class DiceSearch {
public:
    // The most of `dice` playable from `board`, stopping early once `enough` is reached.
    int Most(const Board& board, const std::vector<int>& dice, int enough) {
        if (dice.empty()) {
            return 0;
        }
        const StateKey key = KeyOf(board, dice);
        if (const auto known = memory_.find(key); known != memory_.end()) {
            return known->second;
        }
        int best = 0;
        std::vector<SingleStep> tried;
        for (const Move& move : board.GetValidMoves(dice)) {
            if (ValuesUsed(move, dice) != 1) {
                continue;
            }
            const SingleStep step{move.checkerIndex, move.moveType, ValuePlayed(move, dice)};
            if (std::find(tried.begin(), tried.end(), step) != tried.end()) {
                continue;
            }
            tried.push_back(step);
            const int total = 1 + After(board, move, enough - 1);
            best = std::max(best, total);
            if (best >= enough) {
                break;
            }
        }
        // A result cut short by `enough` is a lower bound only; remember exact ones.
        if (best < enough) {
            memory_.emplace(key, best);
        }
        return best;
    }

    // The most values left playable after `move`, all of them when it wins the game.
    int After(const Board& board, const Move& move, int enough) {
        Board next = board;
        if (next.ApplyMove(move)) {
            return static_cast<int>(move.diceValuesLeft.size());
        }
        return Most(next, move.diceValuesLeft, enough);
    }

private:
    std::map<StateKey, int> memory_;
};

int LargerValue(const std::vector<int>& dice) {
    return *std::max_element(dice.begin(), dice.end());
}

}  // namespace

int MostDicePlayable(const Board& board, const std::vector<int>& dice) {
    DiceSearch search;
    return search.Most(board, dice, static_cast<int>(dice.size()));
}

std::vector<Move> StandardMoves(const Board& board, const std::vector<int>& dice) {
    std::vector<Move> moves = board.GetValidMoves(dice);
    if (moves.empty()) {
        return moves;
    }
    DiceSearch search;
    const int most = search.Most(board, dice, static_cast<int>(dice.size()));
    std::erase_if(moves, [&](const Move& move) {
        const int used = ValuesUsed(move, dice);
        if (used >= most) {
            return false;
        }
        const int needed = most - used;
        return search.After(board, move, needed) < needed;
    });

    const bool twoDifferentValues = dice.size() == 2 && dice[0] != dice[1];
    if (most == 1 && twoDifferentValues) {
        const int larger = LargerValue(dice);
        const bool largerPlayable = std::any_of(moves.begin(), moves.end(), [&](const Move& m) {
            return ValuePlayed(m, dice) == larger;
        });
        if (largerPlayable) {
            std::erase_if(moves, [&](const Move& m) { return ValuePlayed(m, dice) != larger; });
        }
    }
    return moves;
}

std::vector<Move> MovesInForce(const Board& board, const std::vector<int>& dice, MoveRule rule) {
    return rule == MoveRule::Standard ? StandardMoves(board, dice) : board.GetValidMoves(dice);
}

}  // namespace bg
