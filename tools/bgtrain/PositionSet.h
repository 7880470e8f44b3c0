// PositionSet: positions with the side to move about to roll, each with the chances a
// deeper look gives it (all 0 until labelled), for supervised training; kept as a
// checked binary file.
//
// Layout (little-endian): magic "BGPS", version 1 (4 bytes), the number of positions
// (8 bytes), then 48 bytes each (the 28 bytes of MoverPosition, then win, gammon win,
// backgammon win, gammon loss and backgammon loss as float32), and the CRC-32 (IEEE)
// of every byte before it.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "rules/GameOutcomes.h"
#include "rules/strong/MoverPosition.h"

namespace bg {

struct LabelledPosition {
    MoverPosition position;
    std::array<float, 5> chances{};

    void Set(const GameOutcomes& outcomes);
    GameOutcomes Outcomes() const;
};

class PositionSet {
public:
    static void Save(const std::vector<LabelledPosition>& positions, const std::string& path);
    // Throws std::runtime_error naming the file and what is wrong with it.
    static std::vector<LabelledPosition> Load(const std::string& path);
};

}  // namespace bg
