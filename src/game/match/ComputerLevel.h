// ComputerLevel: which computer a match against the computer plays, the player's choice on
// the setup screen. Normal is the rules' own computer (AISelectMove); strong is the
// network player (StrongPlayer), offered only while its weights have loaded. Stored under
// "ComputerLevel" (0 normal, 1 strong).
#pragma once

namespace bg {

enum class ComputerLevel { Normal = 0, Strong = 1 };

inline constexpr const char* kComputerLevelKey = "ComputerLevel";

}  // namespace bg
