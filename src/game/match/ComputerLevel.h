// ComputerLevel: which computer a match against the computer plays, the player's choice on
// the setup screen. Normal is the rules' own computer (AISelectMove); strong is the
// network player (StrongPlayer), offered only while its weights have loaded. Stored under
// "ComputerLevel" (0 normal, 1 strong).
#pragma once

#include <array>

namespace bg {

enum class ComputerLevel { Normal = 0, Strong = 1 };

// Every level, in the order the settings screen offers them, with its button's word (a
// language key); all but the normal one need the strong player.
struct ComputerLevelChoice {
    ComputerLevel level;
    const char* word;
};
inline constexpr std::array<ComputerLevelChoice, 2> kComputerLevels = {
    {{ComputerLevel::Normal, "normal level"}, {ComputerLevel::Strong, "strong level"}}};

inline constexpr const char* kComputerLevelKey = "ComputerLevel";

}  // namespace bg
