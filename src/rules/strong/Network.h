// Network: the strong player's evaluator, a network with one hidden layer that gives
// the side to move's chance of winning a position.
//
// Inputs (InputEncoding) -> `HiddenCount()` sigmoid units -> one sigmoid output. The
// parameters are one flat array, in the order the weights file stores them:
//   hidden weights, input by input (HiddenCount() per input), then the hidden biases,
//   the output weights, and the output bias.
// Evaluation allocates nothing and changes nothing, so one Network may be shared by
// any number of threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "rules/strong/Blocks.h"
#include "rules/strong/InputEncoding.h"
#include "rules/strong/MoverPosition.h"

namespace bg {

class Network {
public:
    static constexpr int kInputCount = InputEncoding::kInputCount;
    static constexpr int kMaxHidden = 128;

    // A network of `hiddenCount` units (ValidHiddenCount) with every parameter 0.
    explicit Network(int hiddenCount);

    // Whole blocks (the evaluation's vector width), up to kMaxHidden.
    static bool ValidHiddenCount(std::uint64_t hiddenCount) {
        return hiddenCount >= kBlock && hiddenCount <= kMaxHidden && hiddenCount % kBlock == 0;
    }

    static std::size_t ParameterCountFor(int hiddenCount) {
        const auto h = static_cast<std::size_t>(hiddenCount);
        return static_cast<std::size_t>(kInputCount) * h + 2 * h + 1;
    }

    int HiddenCount() const { return hiddenCount_; }
    std::vector<float>& Parameters() { return parameters_; }
    const std::vector<float>& Parameters() const { return parameters_; }

    // Offsets of the parameter groups.
    std::size_t HiddenBiasOffset() const {
        return static_cast<std::size_t>(kInputCount) * hiddenCount_;
    }
    std::size_t OutputWeightOffset() const { return HiddenBiasOffset() + hiddenCount_; }
    std::size_t OutputBiasOffset() const { return OutputWeightOffset() + hiddenCount_; }

    // The mover's chance of winning.
    float Evaluate(const MoverPosition& position) const;

    // The same from encoded inputs; the hidden units' outputs are left in `hidden`
    // (HiddenCount() entries) for training.
    float Forward(const InputEncoding::Active& inputs, float* hidden) const;

    // How the weights came about, kept in the weights file: the self-play games they
    // were trained on and the seed of the training.
    std::uint64_t trainedGames = 0;
    std::uint64_t trainingSeed = 0;

private:
    int hiddenCount_;
    std::vector<float> parameters_;
};

}  // namespace bg
