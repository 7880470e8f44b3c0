#include "rules/strong/HitChance.h"

#include <array>
#include <bit>
#include <cstdint>

namespace bg {

namespace {

constexpr int kDieFaces = 6;

}  // namespace

float HitChance(const MoverPosition& position) {
    // Each shooter with a blot ahead of it, and the distances to those blots as bits
    // (bit d: a blot d points ahead). The bar is shooter 24.
    struct Shooter {
        int from;
        std::uint32_t distances;
    };
    std::array<Shooter, MoverPosition::kBarIndex> shooters;
    int shooterCount = 0;
    std::uint32_t blots = 0;  // bit t: an opponent blot on t
    std::uint32_t open = 0;   // bit p: the mover may stop on p
    for (int p = 0; p < Board::kPointCount; ++p) {
        blots |= static_cast<std::uint32_t>(position.points[p] == -1) << p;
        open |= static_cast<std::uint32_t>(position.points[p] >= -1) << p;
    }
    if (blots == 0) {
        return 0.0f;
    }
    for (int s = 1; s <= MoverPosition::kBarIndex; ++s) {
        const bool shooter =
            s == MoverPosition::kBarIndex ? position.bar[0] > 0 : position.points[s] > 0;
        const std::uint32_t ahead = blots & ((1u << s) - 1);  // blots below s
        if (shooter && ahead != 0) {
            // Reversed so that bit d stands for the blot on s - d.
            std::uint32_t distances = 0;
            for (std::uint32_t rest = ahead; rest != 0; rest &= rest - 1) {
                distances |= 1u << (s - std::countr_zero(rest));
            }
            shooters[shooterCount++] = {s, distances};
        }
    }
    const auto isOpen = [open](int point) { return (open >> point & 1u) != 0; };

    int hittingRolls = 0;  // out of 36
    for (int a = 1; a <= kDieFaces; ++a) {
        for (int b = a; b <= kDieFaces; ++b) {
            bool hits = false;
            for (int i = 0; i < shooterCount && !hits; ++i) {
                const int s = shooters[i].from;
                const std::uint32_t d = shooters[i].distances;
                if ((d >> a & 1u) != 0 || (d >> b & 1u) != 0) {
                    hits = true;
                } else if (a != b) {
                    hits = (d >> (a + b) & 1u) != 0 && (isOpen(s - a) || isOpen(s - b));
                } else {
                    // Two to four steps of a double, each stop open.
                    for (int k = 2; k <= 4 && s - (k - 1) * a > 0 && isOpen(s - (k - 1) * a); ++k) {
                        if ((d >> (k * a) & 1u) != 0) {
                            hits = true;
                            break;
                        }
                    }
                }
            }
            if (hits) {
                hittingRolls += a == b ? 1 : 2;
            }
        }
    }
    return static_cast<float>(hittingRolls) / 36.0f;
}

}  // namespace bg
