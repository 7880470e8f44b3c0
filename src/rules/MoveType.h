// MoveType: what kind of checker move a Move records.
#pragma once

#include <cstdint>

namespace bg {

enum class MoveType : std::int32_t {
    Move = 0,    // along the board, possibly using several dice values with one checker
    Bear = 1,    // bearing a checker off
    OffBar = 2,  // entering a checker from the bar
};

}  // namespace bg
