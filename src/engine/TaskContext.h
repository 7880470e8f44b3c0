// What every coroutine of a chain knows about the root it runs under: the scheduler that
// resumes it and the root's slot there. Passed from awaiter to awaited task.
#pragma once

#include <cstdint>

namespace bg::engine {

class Scheduler;

struct TaskContext {
    Scheduler* scheduler = nullptr;
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
};

}  // namespace bg::engine
