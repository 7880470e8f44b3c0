#include "StrongTiming.h"

#include <chrono>
#include <ctime>

namespace bg {

namespace {

// The work of this thread in microseconds: its CPU time, so that other programs on a
// busy machine do not count. The browser build has no thread clock, so there it is the
// time on the clock.
double Now() {
#ifdef __EMSCRIPTEN__
    return std::chrono::duration<double, std::micro>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
#else
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
#endif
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
                                          const std::shared_ptr<const Evaluator>& evaluator,
                                          StrongSearch::Settings settings) {
    Times times;
    for (const SelfPlayCorpus::Decision& d : starts) {
        StrongPlayer player(evaluator, settings);
        const double start = Now();
        times.chosenSum += player.SelectMoveIndex(d.board, d.dice, d.moves);
        times.decisions.push_back(Now() - start);

        StrongPlayer sliced(evaluator, settings);
        for (bool done = false; !done;) {
            const double sliceStart = Now();
            done = sliced.Think(d.board, d.dice);
            times.slices.push_back(Now() - sliceStart);
        }
    }
    return times;
}

}  // namespace bg
