// RulesJson: bgtool's JSON forms of positions, dice and moves.
//
// Position: {"points":[24 ints, index 0 first], "bar":[p1, p2], "off":[p1, p2],
// "turn":1|2}; positive counts are player 1's. Move: {"from", "to", "hit", "left",
// "type"} with -1 for the bar and for borne off, exactly as in Move. Everything read
// is checked before it reaches the rules, which trust their input; a problem throws
// InputError naming the field.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "rules/Board.h"

namespace bg {

class RulesJson {
public:
    static constexpr int kMaxDice = 4;

    // A board from a position object; `field` names it in messages ("position").
    static Board ParsePosition(const nlohmann::json& position, const std::string& field);

    // Dice from a JSON array or from a comma-separated list such as "3,1".
    static std::vector<int> ParseDice(const nlohmann::json& dice, const std::string& field);
    static std::vector<int> ParseDiceList(std::string_view text, const std::string& field);

    // Rejects dice the rules cannot take for the side to move on `board`.
    static void CheckDiceFor(const Board& board, const std::vector<int>& dice,
                             const std::string& field);

    static void AppendMove(std::string& out, const Move& move);
    static void AppendMoves(std::string& out, const std::vector<Move>& moves);
};

}  // namespace bg
