#include "rules/strong/HitChance.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

namespace bg {

namespace {

constexpr int kDieFaces = 6;

// Bit (a - 1) * 6 + (b - 1) stands for the roll of a on the first die and b on the
// second, so a set of rolls counts out of 36 by its bits.
constexpr std::uint64_t Roll(int a, int b) {
    return std::uint64_t{1} << ((a - 1) * kDieFaces + (b - 1));
}

// The rolls with a die of value d.
constexpr std::array<std::uint64_t, kDieFaces + 1> MakeDirect() {
    std::array<std::uint64_t, kDieFaces + 1> direct{};
    for (int d = 1; d <= kDieFaces; ++d) {
        for (int other = 1; other <= kDieFaces; ++other) {
            direct[d] |= Roll(d, other) | Roll(other, d);
        }
    }
    return direct;
}

constexpr std::array<std::uint64_t, kDieFaces + 1> kDirect = MakeDirect();

}  // namespace

float HitChance(const MoverPosition& position) {
    std::uint32_t blots = 0;  // bit t: an opponent blot on t
    std::uint32_t open = 0;   // bit p: the mover may stop on p
    for (int p = 0; p < Board::kPointCount; ++p) {
        blots |= static_cast<std::uint32_t>(position.points[p] == -1) << p;
        open |= static_cast<std::uint32_t>(position.points[p] >= -1) << p;
    }
    if (blots == 0) {
        return 0.0f;
    }
    const auto isOpen = [open](int point) { return (open >> point & 1u) != 0; };

    std::uint64_t hitting = 0;
    for (int s = 1; s <= MoverPosition::kBarIndex; ++s) {
        const bool shooter =
            s == MoverPosition::kBarIndex ? position.bar[0] > 0 : position.points[s] > 0;
        if (!shooter) {
            continue;
        }
        for (std::uint32_t ahead = blots & ((1u << s) - 1); ahead != 0; ahead &= ahead - 1) {
            const int d = s - std::countr_zero(ahead);
            if (d <= kDieFaces) {
                hitting |= kDirect[d];
            }
            // Both dice of a roll, stopping after either on an open point.
            for (int a = std::max(1, d - kDieFaces); a < d - a; ++a) {
                if (isOpen(s - a) || isOpen(s - (d - a))) {
                    hitting |= Roll(a, d - a) | Roll(d - a, a);
                }
            }
            // Two to four steps of a double, each stop open.
            for (int a = 1; a <= kDieFaces; ++a) {
                const int steps = d / a;
                if (d % a != 0 || steps < 2 || steps > 4 || (hitting & Roll(a, a)) != 0) {
                    continue;
                }
                bool clear = true;
                for (int k = 1; k < steps && clear; ++k) {
                    clear = isOpen(s - k * a);
                }
                if (clear) {
                    hitting |= Roll(a, a);
                }
            }
        }
    }
    return static_cast<float>(std::popcount(hitting)) / 36.0f;
}

}  // namespace bg
