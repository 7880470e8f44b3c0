// SelfPlayLearner: one TD(lambda) training game on a network (see TdTrainer): the
// network plays both sides, or one side against the rules' computer.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "SharedWeights.h"
#include "rules/NormalComputer.h"
#include "rules/strong/Network.h"
#include "rules/strong/StrongSearch.h"

namespace bg {

class SelfPlayLearner {
public:
    // A game longer than this is stuck; it ends without a result to learn from.
    static constexpr int kMaxTurns = 5000;

    // Turns between two exchanges with the shared weights.
    static constexpr int kExchangeTurns = 4;

    // Which side the rules' computer plays in a game: none (self-play), or one of them.
    enum class Computer { None, Player1, Player2 };

    SelfPlayLearner(float alpha, float lambda) : alpha_(alpha), lambda_(lambda) {}

    // Plays game `seed` on `network`, changing it as it learns (from the network's own
    // turns only when the computer plays a side). With `shared`, the network is this
    // thread's copy: its changes go to `shared` every kExchangeTurns turns and at the
    // end of the game, and the copy is refreshed from it.
    void PlayGame(Network& network, std::uint64_t seed, SharedWeights* shared = nullptr,
                  Computer computer = Computer::None);

private:
    // Decays the traces and adds the gradient of the network's output for `inputs`
    // (kept in `hidden` by Forward) times `sign`.
    void AddToTraces(const Network& network, const InputEncoding::Active& inputs, float output,
                     float sign);

    float alpha_;
    float lambda_;
    std::vector<float> traces_;
    std::vector<float> changes_;  // since the last exchange
    StrongSearch search_{{StrongSearch::Lookahead::None}};
    NormalComputer computer_;
    std::array<float, Network::kMaxHidden> hidden_{};
};

}  // namespace bg
