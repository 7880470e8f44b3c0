// NetworkStep: one gradient step of a network's outputs towards target chances, the
// update both the self-play and the supervised training make.
//
// With logistic outputs and the cross-entropy loss the error of an output's sum is
// just the target minus the output; it is carried back through the hidden units'
// squashing to the weight rows of the active inputs.
#pragma once

#include <array>

#include "rules/strong/Network.h"

namespace bg {

// Moves `network`'s outputs for `inputs` (Forward left `hidden` and `outputs`) towards
// `target` by `alpha`; the same change is added to `changes` too when it is not null
// (a vector of the network's parameter count).
void StepTowards(Network& network, const ActiveInputs& inputs, const float* hidden,
                 const float* outputs, const std::array<float, Network::kMaxOutputs>& target,
                 float alpha, float* changes);

// The cross-entropy of `outputs` against `target`, summed over the outputs.
double CrossEntropy(int outputCount, const float* outputs,
                    const std::array<float, Network::kMaxOutputs>& target);

}  // namespace bg
