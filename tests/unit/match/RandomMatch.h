// RandomMatch: plays a match with seeded random choices, one action at a time, as the game's
// flow would take them: throws, lists, moves, changes of turn, now and then leaving, and,
// online, the other device's throws, moves and doubles arriving early or late; in match play
// doubles taken or passed and the next game after each.
#pragma once

#include <random>

#include "game/match/Match.h"

namespace bg::testing {

class RandomMatch {
public:
    // One match in eight is left on the way, at a step of its own.
    RandomMatch(Match& match, std::uint32_t seed);

    // Takes the next action the flow could take now; false once the match is over.
    bool Step();

private:
    int Roll() { return std::uniform_int_distribution<int>(1, 6)(rng_); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }
    // Online: something from the other device arrives.
    void Arrive();

    Match& match_;
    std::mt19937 rng_;
    std::optional<std::array<int, 2>> staged_;  // the other device's throw being staged
    int steps_ = 0;
    int leaveAt_ = -1;
};

}  // namespace bg::testing
