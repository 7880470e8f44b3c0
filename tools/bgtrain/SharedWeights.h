// SharedWeights: the network that several self-play threads train at once.
//
// Each thread plays on its own copy and keeps the changes it has made since it last
// looked; every few turns it adds them to the shared network and copies the result
// back, so each thread learns from what the others have learnt within a few turns.
#pragma once

#include <mutex>
#include <vector>

#include "rules/strong/Network.h"

namespace bg {

class SharedWeights {
public:
    explicit SharedWeights(Network& network) : network_(network) {}

    // Adds `changes` to the shared network, empties them, and copies the shared
    // network into `local`.
    void Exchange(std::vector<float>& changes, Network& local);

    // Copies the shared network into `local`.
    void CopyTo(Network& local);

private:
    std::mutex mutex_;
    Network& network_;
};

}  // namespace bg
