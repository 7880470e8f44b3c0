/*
 * Turns JSON values and command-line text into boards and dice, and writes moves back as JSON
 * text. Parsing goes from shape to meaning: the type and range of a number first, then the length
 * of an array, then the rules of the game such as die values and the 15 checkers of a side. Each
 * failed check throws InputError with the path of the field, built up as the helpers descend, for
 * instance "position.bar[1]". CheckDiceFor comes after both parsers, because it needs the finished
 * board to judge the dice.
 */
#include "RulesJson.h"

#include <charconv>
#include <limits>

#include "InputError.h"

namespace bg {

namespace {

// Reads an integer that fits an int. A number written as 3.0 is stored as floating point and is
// rejected. The two branches exist because the JSON library keeps unsigned and signed integers
// apart, and each range check runs in the wide type before the cast narrows it.
int ReadInt(const nlohmann::json& value, const std::string& field) {
    if (!value.is_number_integer()) {
        throw InputError(field + ": expected an integer");
    }
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
            throw InputError(field + ": integer out of range");
        }
        return static_cast<int>(v);
    }
    const auto v = value.get<std::int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
        throw InputError(field + ": integer out of range");
    }
    return static_cast<int>(v);
}

template <std::size_t N>
std::array<int, N> ReadIntArray(const nlohmann::json& object, const char* key,
                                const std::string& field) {
    const std::string name = field + "." + key;
    const auto found = object.find(key);
    if (found == object.end()) {
        throw InputError(name + ": missing");
    }
    // The length must match exactly, so neither a short nor a long array gets through to the
    // fixed-size board fields.
    if (!found->is_array() || found->size() != N) {
        throw InputError(name + ": expected an array of " + std::to_string(N) + " integers");
    }
    std::array<int, N> values{};
    for (std::size_t i = 0; i < N; ++i) {
        values[i] = ReadInt((*found)[i], name + "[" + std::to_string(i) + "]");
    }
    return values;
}

void CheckDie(int value, const std::string& field) {
    if (value < 1 || value > 6) {
        throw InputError(field + ": dice values must be 1 to 6");
    }
}

}  // namespace

Board RulesJson::ParsePosition(const nlohmann::json& position, const std::string& field) {
    if (!position.is_object()) {
        throw InputError(field + ": expected an object");
    }
    Board board;
    board.points = ReadIntArray<Board::kPointCount>(position, "points", field);
    board.checkersOnBar = ReadIntArray<2>(position, "bar", field);
    board.bearCount = ReadIntArray<2>(position, "off", field);

    const auto turn = position.find("turn");
    if (turn == position.end()) {
        throw InputError(field + ".turn: missing");
    }
    const int side = ReadInt(*turn, field + ".turn");
    if (side != 1 && side != 2) {
        throw InputError(field + ".turn: must be 1 or 2");
    }
    board.player1Turn = side == 1;

    // Checkers per side: index 0 is player 1, index 1 player 2, as in checkersOnBar and bearCount.
    std::array<long, 2> total{0, 0};
    for (const int count : board.points) {
        // Checked before the negation below, which could not represent the negative of the
        // smallest int.
        if (count < -Board::kCheckersPerSide || count > Board::kCheckersPerSide) {
            throw InputError(field + ".points: a point holds at most 15 checkers");
        }
        // A count of -3 adds 3 to player 2's total. An empty point takes the player 2 branch and
        // adds 0.
        total[count > 0 ? 0 : 1] += count > 0 ? count : -count;
    }
    const char* sideNames[2] = {"player 1", "player 2"};
    for (int s = 0; s < 2; ++s) {
        if (board.checkersOnBar[s] < 0) {
            throw InputError(field + ".bar: counts must not be negative");
        }
        if (board.bearCount[s] < 0) {
            throw InputError(field + ".off: counts must not be negative");
        }
        total[s] += board.checkersOnBar[s] + board.bearCount[s];
        // Points, bar and off must account for the whole side: 12 on points, 1 on the bar and 2
        // off passes, while a missing or extra checker is refused.
        if (total[s] != Board::kCheckersPerSide) {
            throw InputError(field + ": " + sideNames[s] + " has " + std::to_string(total[s]) +
                             " checkers on points, bar and off; expected 15");
        }
    }
    return board;
}

std::vector<int> RulesJson::ParseDice(const nlohmann::json& dice, const std::string& field) {
    if (!dice.is_array()) {
        throw InputError(field + ": expected an array of integers");
    }
    if (dice.size() > kMaxDice) {
        throw InputError(field + ": at most 4 values");
    }
    std::vector<int> values;
    for (std::size_t i = 0; i < dice.size(); ++i) {
        const std::string name = field + "[" + std::to_string(i) + "]";
        values.push_back(ReadInt(dice[i], name));
        CheckDie(values.back(), name);
    }
    return values;
}

std::vector<int> RulesJson::ParseDiceList(std::string_view text, const std::string& field) {
    std::vector<int> values;
    // No text means no dice, which is not an error here; CheckDiceFor decides whether the board
    // allows it.
    if (text.empty()) {
        return values;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        // With no further comma, the length comma - start is huge and substr cuts it to the end of
        // the text. For "3,1" the items are "3" from start 0, then "1" from start 2.
        const std::string_view item = text.substr(start, comma - start);
        int value = 0;
        const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), value);
        // from_chars stops at the first character it cannot use, so comparing end with the item's
        // end rejects "3x" and "3 ". The empty test covers "3,,1" and a trailing comma.
        if (item.empty() || error != std::errc() || end != item.data() + item.size()) {
            throw InputError(field + ": expected comma-separated integers such as 3,1");
        }
        CheckDie(value, field);
        values.push_back(value);
        if (values.size() > kMaxDice) {
            throw InputError(field + ": at most 4 values");
        }
        if (comma == std::string_view::npos) {
            return values;
        }
        start = comma + 1;
    }
}

void RulesJson::CheckDiceFor(const Board& board, const std::vector<int>& dice,
                             const std::string& field) {
    // Looks at the bar of the side to move. An empty dice list passes only if that side has a
    // checker there.
    const bool onBar = board.checkersOnBar[board.player1Turn ? 0 : 1] > 0;
    if (!onBar && dice.empty()) {
        throw InputError(field + ": 1 to 4 values are needed when no checker is on the bar");
    }
}

void RulesJson::AppendMove(std::string& out, const Move& move) {
    // Indexed by the numeric value of moveType, so the order must follow that enum, and a new move
    // type needs a name here.
    static constexpr const char* kTypeNames[] = {"Move", "Bear", "OffBar"};
    out += "{\"from\":";
    out += std::to_string(move.checkerIndex);
    out += ",\"to\":";
    out += std::to_string(move.moveToPosition);
    out += move.isHit ? ",\"hit\":true,\"left\":[" : ",\"hit\":false,\"left\":[";
    // The output is built by hand without escaping, which works because it holds just integers,
    // booleans and the fixed names above.
    for (std::size_t i = 0; i < move.diceValuesLeft.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        out += std::to_string(move.diceValuesLeft[i]);
    }
    out += "],\"type\":\"";
    out += kTypeNames[static_cast<int>(move.moveType)];
    out += "\"}";
}

void RulesJson::AppendMoves(std::string& out, const std::vector<Move>& moves) {
    out += '[';
    for (std::size_t i = 0; i < moves.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        AppendMove(out, moves[i]);
    }
    out += ']';
}

}  // namespace bg
