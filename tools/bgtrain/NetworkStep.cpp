/*
 * Trains a network by single gradient steps and measures how far its outputs are from the target.
 * StepTowards relies on the hidden and output values of a Forward call made with the current
 * parameters, so each step needs a fresh one.
 */
#include "NetworkStep.h"

#include <algorithm>
#include <cmath>

#include "rules/strong/Blocks.h"

namespace bg {

void StepTowards(Network& network, const ActiveInputs& inputs, const float* hidden,
                 const float* outputs, const std::array<float, Network::kMaxOutputs>& target,
                 float alpha, float* changes) {
    const auto h = static_cast<std::size_t>(network.HiddenCount());
    float* parameters = network.Parameters().data();
    std::array<float, Network::kMaxOutputs> error{};
    for (int o = 0; o < network.OutputCount(); ++o) {
        error[o] = alpha * (target[o] - outputs[o]);
    }
    // The errors are carried back through the output weights as they were during Forward. This
    // must be finished before apply runs, because apply changes those same weights.
    std::array<float, Network::kMaxHidden> delta{};
    for (int o = 0; o < network.OutputCount(); ++o) {
        AddScaledBlocks(delta.data(),
                        parameters + network.OutputWeightOffset() + static_cast<std::size_t>(o) * h,
                        error[o], h);
    }
    for (std::size_t j = 0; j < h; ++j) {
        delta[j] *= Network::SquashSlope(network.GetKind(), hidden[j]);
    }
    // Error and delta are fixed by now, so running this a second time on `changes` adds exactly
    // the amounts the parameters received. Only the rows of active inputs are touched.
    const auto apply = [&](float* values) {
        for (int o = 0; o < network.OutputCount(); ++o) {
            AddScaledBlocks(values + network.OutputWeightOffset() + static_cast<std::size_t>(o) * h,
                            hidden, error[o], h);
            values[network.OutputBiasOffset() + static_cast<std::size_t>(o)] += error[o];
        }
        AddScaledBlocks(values + network.HiddenBiasOffset(), delta.data(), 1.0f, h);
        for (int a = 0; a < inputs.count; ++a) {
            AddScaledBlocks(values + inputs.index[a] * h, delta.data(), inputs.value[a], h);
        }
    };
    apply(parameters);
    if (changes != nullptr) {
        apply(changes);
    }
}

double CrossEntropy(int outputCount, const float* outputs,
                    const std::array<float, Network::kMaxOutputs>& target) {
    // Keeps both logarithms finite: an output of 0 with target 1 costs about 16.1 instead of
    // infinity.
    constexpr double kFloor = 1e-7;
    double loss = 0.0;
    for (int o = 0; o < outputCount; ++o) {
        const double y = std::clamp<double>(outputs[o], kFloor, 1.0 - kFloor);
        loss -= target[o] * std::log(y) + (1.0 - target[o]) * std::log(1.0 - y);
    }
    return loss;
}

}  // namespace bg
