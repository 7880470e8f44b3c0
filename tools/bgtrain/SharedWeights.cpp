/*
 * Guards one network with a mutex, so that threads add their changes and take copies one at a
 * time.
 */
#include "SharedWeights.h"

#include <algorithm>

#include "rules/strong/Blocks.h"

namespace bg {

void SharedWeights::Exchange(std::vector<float>& changes, Network& local) {
    {
        const std::lock_guard lock(mutex_);
        std::vector<float>& shared = network_.Parameters();
        AddScaled(shared.data(), changes.data(), 1.0f, shared.size());
        local.Parameters() = shared;
    }
    // Cleared so that the next exchange does not add the same changes twice; they are the caller's
    // own, so the lock is not needed.
    std::fill(changes.begin(), changes.end(), 0.0f);
}

void SharedWeights::CopyTo(Network& local) {
    const std::lock_guard lock(mutex_);
    local.Parameters() = network_.Parameters();
}

}  // namespace bg
