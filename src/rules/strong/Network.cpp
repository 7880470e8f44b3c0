/*
 * Sizes the flat parameter array of a one-hidden-layer network and runs positions through it.
 * Evaluate encodes a position into its active inputs, Forward turns those into squashed hidden
 * units and then outputs, and ToOutcomes makes the outputs consistent chances. The network's kind
 * picks the encoding, the squashing and the number of outputs, so the parameter count and the
 * offsets Forward reads at must follow the same layout.
 */
#include "rules/strong/Network.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "rules/strong/FeatureEncoding.h"
#include "rules/strong/InputEncoding.h"

namespace bg {

namespace {

float Logistic(float x) {
    return 1.0f / (1.0f + std::exp(-x));
}

}  // namespace

Network::Network(Kind kind, Phase phase, int hiddenCount)
    : kind_(kind), phase_(phase), hiddenCount_(hiddenCount) {
    // A negative count becomes a huge unsigned value in the cast, so the upper bound rejects it
    // before it can size the array.
    if (!ValidHiddenCount(static_cast<std::uint64_t>(hiddenCount))) {
        throw std::invalid_argument(
            "network: " + std::to_string(hiddenCount) + " hidden units; it takes a multiple of " +
            std::to_string(kBlock) + " up to " + std::to_string(kMaxHidden));
    }
    parameters_.assign(ParameterCountFor(kind, hiddenCount), 0.0f);
}

int Network::InputCountOf(Kind kind) {
    return kind == Kind::Basic ? InputEncoding::kInputCount : FeatureEncoding::kInputCount;
}

// Hidden weights, hidden biases, output weights, output biases: a Basic network of 128 units takes
// 201 * 128 + 128 + 128 + 1 = 25985.
std::size_t Network::ParameterCountFor(Kind kind, int hiddenCount) {
    const auto h = static_cast<std::size_t>(hiddenCount);
    const auto outputs = static_cast<std::size_t>(OutputCountOf(kind));
    return static_cast<std::size_t>(InputCountOf(kind)) * h + h + outputs * h + outputs;
}

float Network::Squash(Kind kind, float sum) {
    return kind == Kind::Basic ? Logistic(sum) : 0.5f + 0.5f * sum / (1.0f + std::fabs(sum));
}

// Takes the squashed value, not the sum, so training can reuse what Forward left in the hidden
// array. For an Outcomes unit with sum 1, squashed is 0.75, fromEdge 0.25 and the slope 0.125.
float Network::SquashSlope(Kind kind, float squashed) {
    if (kind == Kind::Basic) {
        return squashed * (1.0f - squashed);
    }
    // y = 1/2 + x / (2 (1 + |x|)) has the slope 1 / (2 (1 + |x|)^2) = 2 (1/2 - |y - 1/2|)^2.
    const float fromEdge = 0.5f - std::fabs(squashed - 0.5f);
    return 2.0f * fromEdge * fromEdge;
}

void Network::Encode(const MoverPosition& position, ActiveInputs& inputs) const {
    if (kind_ == Kind::Basic) {
        InputEncoding::Encode(position, inputs);
    } else {
        FeatureEncoding::Encode(position, inputs);
    }
}

GameOutcomes Network::Evaluate(const MoverPosition& position) const {
    ActiveInputs inputs;
    Encode(position, inputs);
    // Sized for the largest network and left uninitialised: Forward writes each entry it later
    // reads.
    std::array<float, kMaxHidden> hidden;
    std::array<float, kMaxOutputs> outputs;
    Forward(inputs, hidden.data(), outputs.data());
    return ToOutcomes(kind_, outputs.data());
}

void Network::Forward(const ActiveInputs& inputs, float* hidden, float* outputs) const {
    const auto h = static_cast<std::size_t>(hiddenCount_);
    const float* weights = parameters_.data();
    std::copy_n(weights + HiddenBiasOffset(), h, hidden);
    // Only the active inputs cost work: each adds its row of h weights, scaled by its value, to
    // the biases already copied in.
    for (int a = 0; a < inputs.count; ++a) {
        AddScaledBlocks(hidden, weights + inputs.index[a] * h, inputs.value[a], h);
    }
    if (kind_ == Kind::Basic) {
        // Summed in order, as the shipped Basic network always was.
        const float* out = weights + OutputWeightOffset();
        float sum = weights[OutputBiasOffset()];
        for (std::size_t j = 0; j < h; ++j) {
            hidden[j] = Logistic(hidden[j]);
            sum += out[j] * hidden[j];
        }
        outputs[0] = Logistic(sum);
        return;
    }
    SquashBlocks(hidden, h);
    for (int o = 0; o < OutputCount(); ++o) {
        const float* out = weights + OutputWeightOffset() + static_cast<std::size_t>(o) * h;
        outputs[o] = Logistic(weights[OutputBiasOffset() + o] + DotBlocks(out, hidden, h));
    }
}

GameOutcomes Network::ToOutcomes(Kind kind, const float* outputs) {
    if (kind == Kind::Basic) {
        return {outputs[0], 0.0, 0.0, 0.0, 0.0};
    }
    GameOutcomes chances;
    chances.win = outputs[0];
    // Each cap uses the value already capped before it, so the order matters. With a win of 0.6, a
    // gammon output of 0.7 becomes 0.6, and a lost gammon can be at most 0.4.
    chances.winGammon = std::min<double>(outputs[1], chances.win);
    chances.winBackgammon = std::min<double>(outputs[2], chances.winGammon);
    chances.loseGammon = std::min<double>(outputs[3], 1.0 - chances.win);
    chances.loseBackgammon = std::min<double>(outputs[4], chances.loseGammon);
    return chances;
}

}  // namespace bg
