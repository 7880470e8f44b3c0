// Refers to a started timed sequence (or fire-and-forget task). Stopping is always safe:
// before, while and after the sequence runs, and twice.
#pragma once

#include <cstdint>

namespace bg::engine {

class Scheduler;

class SequenceHandle {
public:
    SequenceHandle() = default;
    SequenceHandle(Scheduler* scheduler, std::uint32_t slot, std::uint32_t generation)
        : scheduler_(scheduler), slot_(slot), generation_(generation) {}

    // Ends the sequence at its current wait; a sequence that stops itself ends at its next
    // wait. Its frame (and every task it awaits) is destroyed.
    void Stop();
    // True while the sequence has neither finished nor been stopped.
    bool Running() const;

private:
    Scheduler* scheduler_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace bg::engine
