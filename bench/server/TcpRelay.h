// A plain TCP relay of the load's frames: the relay's anchor for what relaying itself costs,
// two sockets a forward where the echo has one. The server pairs each two connections it
// accepts in a row and copies what either sends to the other (no WebSocket, no binding, no
// lookup); the client opens its pairs one after the other, and the first connection of
// each pair sends stamped frames that the second sends back, as the relay's host and
// client do.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <vector>

#include "LoadSupport.h"

namespace bg::bench {

// Serves while `run` runs the contexts (the acceptor's among them): connections 2k and
// 2k+1 form pair k, both served on contexts[k % n].
void ServeTcpPairs(tcp::acceptor& acceptor, std::vector<net::io_context*> contexts,
                   const std::function<void()>& run);

// Connects `pairs` pairs to `endpoint`, one pair at a time, each on `next()`; `ready`
// counts the connections made. Closed loop (rate 0) or paced, as the relay's load.
void StartTcpPairs(const tcp::endpoint& endpoint, int pairs, std::function<net::io_context&()> next,
                   Stats& stats, std::size_t payload, double rate, std::atomic<int>& ready);

}  // namespace bg::bench
