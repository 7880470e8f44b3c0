// StrongTiming: times the strong player's decisions over the turn starts (two
// different values or a double's four) of a seeded self-play corpus. Each decision is
// made by a fresh player, so nothing is planned before it; it is timed whole and, with
// a second fresh player, slice by slice (StrongPlayer::Think), in the thread's CPU time
// (natively; on the clock in the browser build). Shared by bench_strong
// and the browser build's figures (bench/web/strong-speed.sh).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "SelfPlayCorpus.h"
#include "rules/strong/StrongPlayer.h"

namespace bg {

class StrongTiming {
public:
    struct Times {
        std::vector<double> decisions;  // microseconds of work
        std::vector<double> slices;
        std::size_t chosenSum = 0;  // of the chosen indices, so the work is not optimised away
    };

    static std::vector<SelfPlayCorpus::Decision> TurnStarts(std::uint32_t seed,
                                                            std::size_t corpusSize);

    static Times Measure(const std::vector<SelfPlayCorpus::Decision>& starts,
                         const std::shared_ptr<const Evaluator>& evaluator,
                         StrongSearch::Settings settings);
};

}  // namespace bg
