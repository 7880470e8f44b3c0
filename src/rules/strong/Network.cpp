/*
 * Runs the forward pass over the flat parameter array: the hidden biases start the sums, each
 * listed input adds its scaled weight row, and sigmoids turn the sums into hidden outputs and then
 * into one chance. Evaluate encodes a position and lends Forward a stack buffer for the hidden
 * outputs, which a direct caller of Forward can keep.
 */
#include "rules/strong/Network.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

#include "rules/strong/Blocks.h"

namespace bg {

namespace {

float Sigmoid(float x) {
    return 1.0f / (1.0f + std::exp(-x));
}

}  // namespace

Network::Network(int hiddenCount) : hiddenCount_(hiddenCount) {
    // A negative count turns into a huge unsigned value in this call, so it is refused as well,
    // before it can size the array.
    if (!ValidHiddenCount(hiddenCount)) {
        throw std::invalid_argument(
            "network: " + std::to_string(hiddenCount) + " hidden units; it takes a multiple of " +
            std::to_string(kBlock) + " up to " + std::to_string(kMaxHidden));
    }
    parameters_.assign(ParameterCountFor(hiddenCount), 0.0f);
}

float Network::Evaluate(const MoverPosition& position) const {
    InputEncoding::Active inputs;
    InputEncoding::Encode(position, inputs);
    std::array<float, kMaxHidden> hidden;
    return Forward(inputs, hidden.data());
}

float Network::Forward(const InputEncoding::Active& inputs, float* hidden) const {
    const auto h = static_cast<std::size_t>(hiddenCount_);
    const float* weights = parameters_.data();
    std::array<float, kMaxHidden> sums;
    std::copy_n(weights + HiddenBiasOffset(), h, sums.data());
    for (int a = 0; a < inputs.count; ++a) {
        // Rows lie h floats apart, so with h = 32 the row of input 3 starts at weight 96.
        AddScaledBlocks(sums.data(), weights + inputs.index[a] * h, inputs.value[a], h);
    }
    const float* out = weights + OutputWeightOffset();
    float sum = weights[OutputBiasOffset()];
    for (std::size_t j = 0; j < h; ++j) {
        hidden[j] = Sigmoid(sums[j]);
        sum += out[j] * hidden[j];
    }
    return Sigmoid(sum);
}

}  // namespace bg
