#include "StrongTiming.h"

#include <chrono>

namespace bg {

namespace {

double MicrosecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
        .count();
}

}  // namespace

std::vector<SelfPlayCorpus::Decision> StrongTiming::TurnStarts(std::uint32_t seed,
                                                               std::size_t corpusSize) {
    std::vector<SelfPlayCorpus::Decision> all = SelfPlayCorpus::Collect(seed, corpusSize);
    std::erase_if(all, [](const SelfPlayCorpus::Decision& d) {
        return !(d.dice.size() == 4 || (d.dice.size() == 2 && d.dice[0] != d.dice[1]));
    });
    return all;
}

StrongTiming::Times StrongTiming::Measure(const std::vector<SelfPlayCorpus::Decision>& starts,
                                          const std::shared_ptr<const Network>& network,
                                          StrongSearch::Settings settings) {
    Times times;
    for (const SelfPlayCorpus::Decision& d : starts) {
        StrongPlayer player(network, settings);
        const auto start = std::chrono::steady_clock::now();
        times.chosenSum += player.SelectMoveIndex(d.board, d.dice, d.moves);
        times.decisions.push_back(MicrosecondsSince(start));

        StrongPlayer sliced(network, settings);
        for (bool done = false; !done;) {
            const auto sliceStart = std::chrono::steady_clock::now();
            done = sliced.Think(d.board, d.dice);
            times.slices.push_back(MicrosecondsSince(sliceStart));
        }
    }
    return times;
}

}  // namespace bg
