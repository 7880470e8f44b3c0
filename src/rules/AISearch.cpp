/*
 * Picks player 2's move by searching through the dice left in the turn. Choose applies fixed rules
 * first and otherwise compares scores; to score a step, ScoreAfter plays it on a copy and Score
 * lists the follow-up steps and calls Choose again. Each step uses up at least one die, so the
 * recursion ends, and StaticScore values the board once no dice or no steps are left. Results are
 * kept in a hash table, so a position reached by different orders of play is scored once. Player
 * 2's checkers are negative counts and move towards higher indexes.
 */
#include "rules/AISearch.h"

#include <algorithm>
#include <cstring>

#include "rules/StaticScore.h"

namespace bg {

namespace {

constexpr int kHitRuleLastIndex = 11;   // hits count only in the first half of the way
constexpr int kHitRuleBlotsFrom = 12;   // ...and only with no own blot from here on
constexpr int kRaceRuleLastIndex = 17;  // the rearmost checker is still outside home
constexpr int kHomeFirst = 18;
// Must be a power of two, since Find and Insert use size - 1 as a bit mask; doubling keeps it one.
constexpr std::size_t kInitialTableSize = 64;

}  // namespace

AISearch::Dice AISearch::Dice::From(const std::vector<int>& diceValues) {
    Dice dice;
    // Values beyond kMaxDice are dropped, as the array has no room for them.
    dice.count = static_cast<int>(std::min<std::size_t>(diceValues.size(), kMaxDice));
    for (int k = 0; k < dice.count; ++k) {
        dice.values[k] = static_cast<std::int8_t>(diceValues[k]);
    }
    return dice;
}

AISearch::Dice AISearch::Dice::WithoutFirst(int value) const {
    Dice rest;
    bool removed = false;
    for (int k = 0; k < count; ++k) {
        // Takes out one occurrence and keeps the order of the rest: 3, 3, 3 without 3 leaves 3, 3.
        // A value that is not there leaves the dice as they were.
        if (!removed && values[k] == value) {
            removed = true;
            continue;
        }
        rest.values[rest.count++] = values[k];
    }
    return rest;
}

std::size_t AISearch::SelectIndex(const Board& board, const std::vector<Move>& moves) {
    std::optional<int> chosenScore;
    return Choose(
        board, moves.data(), moves.size(),
        [&](std::size_t i) { return ScoreAfter(board, moves[i]); }, chosenScore);
}

// The three rules in order: an early hit while no own blot stands from 12 on; in a
// race the rearmost checker; otherwise the first move with the best score.
template <class MoveT, class ScoreOf>
std::size_t AISearch::Choose(const Board& board, const MoveT* moves, std::size_t count,
                             const ScoreOf& scoreOf, std::optional<int>& chosenScore) {
    if (Board::ExposedPoints(board, kHitRuleBlotsFrom) == 0) {
        // The first hit in list order wins without any scoring, and chosenScore stays empty.
        for (std::size_t i = 0; i < count; ++i) {
            if (moves[i].isHit && moves[i].moveToPosition <= kHitRuleLastIndex) {
                return i;
            }
        }
    }
    const int last = Board::GetIndexOfLastChecker(board);
    if (!Board::EnemyInFront(board, last) && last <= kRaceRuleLastIndex) {
        // If no listed move starts from that checker, the choice falls through to the scores.
        for (std::size_t i = 0; i < count; ++i) {
            if (moves[i].checkerIndex == last) {
                return i;
            }
        }
    }
    std::size_t best = 0;
    // Index 0 is read without a check, so the list must not be empty.
    int bestScore = scoreOf(0);
    for (std::size_t i = 1; i < count; ++i) {
        const int score = scoreOf(i);
        // Strictly greater, so the earliest move wins a tie: scores 4, 7, 7 choose index 1. The
        // order of the list therefore matters.
        if (score > bestScore) {
            best = i;
            bestScore = score;
        }
    }
    chosenScore = bestScore;
    return best;
}

int AISearch::Score(const Board& board, const Dice& diceValuesLeft) {
    const Key key = MakeKey(board, diceValuesLeft);
    if (const int* known = Find(key)) {
        return *known;
    }
    // ListSteps writes without a bounds check, so kMaxSteps must cover the longest list it can
    // produce.
    std::array<Step, kMaxSteps> steps;
    const int count = ListSteps(board, diceValuesLeft, steps.data());
    int score;
    if (count == 0) {
        // Dice that cannot be played are forfeited, and the board is valued as it stands.
        score = StaticScore(board).Total();
    } else {
        // Moves that use the last value end the line: a quiet one is scored from the
        // two points it changes, without a scratch board.
        std::optional<StaticScore> here;
        const auto scoreOf = [&](std::size_t i) {
            const Step& step = steps[i];
            if (step.diceValuesLeft.count == 0) {
                // Built at most once per call and shared by the steps that end the line on this
                // board.
                if (!here) {
                    here.emplace(board);
                }
                if (here->IsQuiet(board, step.checkerIndex, step.moveType, step.isHit)) {
                    return here->TotalAfter(board, step.checkerIndex, step.moveToPosition,
                                            step.moveType);
                }
            }
            return ScoreAfter(board, step);
        };
        std::optional<int> chosenScore;
        const std::size_t chosen = Choose(board, steps.data(), count, scoreOf, chosenScore);
        // A move chosen by rule comes back without a score, so only that one is scored and the
        // others are never searched.
        score = chosenScore ? *chosenScore : scoreOf(chosen);
    }
    // The recursion may have added entries, but only with fewer dice, so this key is still absent,
    // as Insert requires.
    Insert(key, score);
    return score;
}

int AISearch::ScoreAfter(const Board& board, const Move& move) {
    return Board::GetBoardScoreAfterMove(board, move, *this);
}

// The same as GetBoardScoreAfterMove for a Step: apply it for player 2 on a scratch
// copy and score what is left.
int AISearch::ScoreAfter(const Board& board, const Step& step) {
    Board scratch = board;
    scratch.player1Turn = false;
    if (step.moveType == MoveType::Bear) {
        // Player 2's counts are negative, so adding 1 takes a checker away: -3 becomes -2.
        scratch.points[step.checkerIndex] += 1;
        scratch.bearCount[1] += 1;
    } else {
        if (step.moveType == MoveType::Move) {
            scratch.points[step.checkerIndex] += 1;
        } else {
            // A checker from the bar has checkerIndex -1, so no point may be touched for it.
            scratch.checkersOnBar[1] -= 1;
        }
        if (step.isHit) {
            // The lone enemy checker, 1, is replaced by an own one, -1. Subtracting 1 as below
            // would give 0 and lose both.
            scratch.points[step.moveToPosition] = -1;
            scratch.checkersOnBar[0] += 1;
        } else {
            scratch.points[step.moveToPosition] -= 1;
        }
    }
    if (step.diceValuesLeft.count == 0) {
        return StaticScore(scratch).Total();
    }
    return Score(scratch, step.diceValuesLeft);
}

// Player 2's moves in exactly the order of Board::GetValidMoves.
int AISearch::ListSteps(const Board& board, const Dice& dice, Step* out) {
    const auto& points = board.points;
    int n = 0;
    // While a checker is on the bar only entering moves are listed. Die 1 enters at index 0 and
    // die 6 at index 5; equal dice list the same entry once per die.
    if (board.checkersOnBar[1] >= 1) {
        for (int k = 0; k < dice.count; ++k) {
            const int d = dice.values[k];
            const int entry = d - 1;
            if (points[entry] <= 1) {
                out[n++] = Step{-1, static_cast<std::int8_t>(entry), points[entry] == 1,
                                MoveType::OffBar, dice.WithoutFirst(d)};
            }
        }
        return n;
    }

    // Moves one checker by several dice in a row, as a single step that uses up all of them.
    const auto addCombination = [&](const std::int8_t* values, int length) {
        Dice left = dice;
        for (int k = 0; k < length; ++k) {
            left = left.WithoutFirst(values[k]);
        }
        for (int p = 0; p < Board::kPointCount; ++p) {
            if (points[p] >= 0) {
                continue;
            }
            int t = p;
            bool open = true;
            for (int k = 0; k < length && open; ++k) {
                t += values[k];
                // The bounds test comes before the read. Each landing point must be free of enemy
                // pairs, and a lone enemy checker may stand only on the last one. From 2 with dice
                // 3 and 5, an enemy checker on 5 blocks this order, while 5 then 3 by way of 7 may
                // still be open.
                open =
                    t < Board::kPointCount && points[t] <= 1 && (k + 1 == length || points[t] != 1);
            }
            if (open) {
                out[n++] = Step{static_cast<std::int8_t>(p), static_cast<std::int8_t>(t),
                                points[t] == 1, MoveType::Move, left};
            }
        }
    };
    if (dice.count == 1) {
        addCombination(dice.values.data(), 1);
    } else if (dice.count == 2) {
        // Both orders are tried because they land on different points in between, even though they
        // end on the same one.
        const std::int8_t reversed[2] = {dice.values[1], dice.values[0]};
        addCombination(&dice.values[0], 1);
        addCombination(&dice.values[1], 1);
        addCombination(dice.values.data(), 2);
        addCombination(reversed, 2);
    } else if (dice.count >= 3) {
        // Three or more dice are taken to be a double, so the first value stands for all of them.
        const std::int8_t same[kMaxDice] = {dice.values[0], dice.values[0], dice.values[0],
                                            dice.values[0]};
        for (int length = 1; length <= dice.count; ++length) {
            addCombination(same, length);
        }
    }

    // Bearing off: only with every checker home; the exact point, else (with no
    // checker further back in the home board) the checker nearest to bearing off.
    for (int p = 0; p < kHomeFirst; ++p) {
        if (points[p] < 0) {
            return n;
        }
    }
    const auto checkerFurtherBack = [&points](int exact) {
        for (int p = exact - 1; p >= kHomeFirst; --p) {
            if (points[p] < 0) {
                return true;
            }
        }
        return false;
    };
    const auto nearestToBearOff = [&points](int exact) {
        for (int p = exact + 1; p < Board::kPointCount; ++p) {
            if (points[p] < 0) {
                return p;
            }
        }
        return -1;
    };
    for (int k = 0; k < dice.count; ++k) {
        const int d = dice.values[k];
        // Die 6 bears off from index 18 and die 1 from index 23.
        const int exact = Board::kPointCount - d;
        int from = -1;
        if (points[exact] < 0) {
            from = exact;
        } else if (!checkerFurtherBack(exact)) {
            // With die 5 and index 19 empty, a checker on 18 rules out bearing off; if 18 is empty
            // too, the first checker from 20 upwards goes. When there is none, from stays -1.
            from = nearestToBearOff(exact);
        }
        if (from != -1) {
            out[n++] = Step{static_cast<std::int8_t>(from), -1, false, MoveType::Bear,
                            dice.WithoutFirst(d)};
        }
    }
    return n;
}

AISearch::Key AISearch::MakeKey(const Board& board, const Dice& dice) {
    // Fills 32 bytes: 24 points, two bar counts, player 2's borne-off count, the number of dice
    // and up to four dice. Zero filling makes unused dice slots compare equal. Dice order counts,
    // so 3, 5 and 5, 3 are separate entries.
    std::array<std::int8_t, 32> bytes{};
    for (int i = 0; i < Board::kPointCount; ++i) {
        bytes[i] = static_cast<std::int8_t>(board.points[i]);
    }
    bytes[24] = static_cast<std::int8_t>(board.checkersOnBar[0]);
    bytes[25] = static_cast<std::int8_t>(board.checkersOnBar[1]);
    bytes[26] = static_cast<std::int8_t>(board.bearCount[1]);
    bytes[27] = static_cast<std::int8_t>(dice.count);
    for (int k = 0; k < dice.count; ++k) {
        bytes[28 + k] = dice.values[k];
    }
    Key key;
    std::memcpy(key.words.data(), bytes.data(), bytes.size());
    return key;
}

std::size_t AISearch::Hash(const Key& key) {
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    for (const std::uint64_t word : key.words) {
        h = (h ^ word) * 0xBF58476D1CE4E5B9ull;
        // Folds the high bits into the low ones, which are the bits the table mask keeps.
        h ^= h >> 31;
    }
    return static_cast<std::size_t>(h);
}

const int* AISearch::Find(const Key& key) const {
    if (table_.empty()) {
        return nullptr;
    }
    const std::size_t mask = table_.size() - 1;
    // Probing runs to the first free slot; there is one because Insert keeps the table at most
    // half full. The returned pointer holds only until the next Insert, which may move the
    // entries.
    for (std::size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
        const Entry& entry = table_[i];
        if (!entry.used) {
            return nullptr;
        }
        if (entry.key == key) {
            return &entry.score;
        }
    }
}

void AISearch::Insert(const Key& key, int score) {
    // Also covers the empty table, which starts at 64 slots. The 33rd entry would need 66, so the
    // table doubles to 128.
    if ((used_ + 1) * 2 > table_.size()) {
        std::vector<Entry> old = std::move(table_);
        table_.assign(std::max(kInitialTableSize, old.size() * 2), Entry{});
        // The re-inserts below count the entries again; the new table is large enough that none of
        // them makes it grow.
        used_ = 0;
        for (const Entry& entry : old) {
            if (entry.used) {
                Insert(entry.key, entry.score);
            }
        }
    }
    const std::size_t mask = table_.size() - 1;
    std::size_t i = Hash(key) & mask;
    // Looks for a free slot and does not compare keys, so the caller must have made sure that the
    // key is absent.
    while (table_[i].used) {
        i = (i + 1) & mask;
    }
    table_[i] = Entry{key, score, true};
    ++used_;
}

}  // namespace bg
