// Network: an evaluator network with one hidden layer, from the side to move's view.
//
// Two kinds:
//   Basic     the first strong player's: InputEncoding's 201 inputs, logistic hidden
//             units, one logistic output, the mover's chance of winning. Kept to
//             measure new networks against.
//   Outcomes  FeatureEncoding's inputs, hidden units squashed by 1/2 + x / (2 (1 + |x|))
//             (as smooth as the logistic, without an exponential), and five logistic
//             outputs: the mover's chances of winning, of winning a gammon and a
//             backgammon, of losing a gammon and a backgammon (GameOutcomes' order).
// A network serves one phase of the game (contact, race) or any position.
//
// The parameters are one flat array, in the order the weights file stores them: the
// hidden weights input by input (HiddenCount() per input), the hidden biases, the
// output weights output by output (HiddenCount() per output), the output biases.
// Evaluation allocates nothing and changes nothing, so one Network may be shared by
// any number of threads.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "rules/GameOutcomes.h"
#include "rules/strong/ActiveInputs.h"
#include "rules/strong/Blocks.h"
#include "rules/strong/MoverPosition.h"

namespace bg {

class Network {
public:
    enum class Kind : std::uint32_t { Basic = 1, Outcomes = 2 };
    enum class Phase : std::uint32_t { Any = 0, Contact = 1, Race = 2 };

    static constexpr int kMaxHidden = 256;
    static constexpr int kMaxOutputs = 5;

    // A network of `hiddenCount` units (ValidHiddenCount) with every parameter 0.
    Network(Kind kind, Phase phase, int hiddenCount);

    // Whole blocks (the evaluation's vector width), up to kMaxHidden.
    static bool ValidHiddenCount(std::uint64_t hiddenCount) {
        return hiddenCount >= kBlock && hiddenCount <= kMaxHidden && hiddenCount % kBlock == 0;
    }
    static int InputCountOf(Kind kind);
    static int OutputCountOf(Kind kind) { return kind == Kind::Basic ? 1 : kMaxOutputs; }
    static std::size_t ParameterCountFor(Kind kind, int hiddenCount);

    Kind GetKind() const { return kind_; }
    Phase GetPhase() const { return phase_; }
    int InputCount() const { return InputCountOf(kind_); }
    int OutputCount() const { return OutputCountOf(kind_); }
    int HiddenCount() const { return hiddenCount_; }
    std::vector<float>& Parameters() { return parameters_; }
    const std::vector<float>& Parameters() const { return parameters_; }

    // Offsets of the parameter groups.
    std::size_t HiddenBiasOffset() const {
        return static_cast<std::size_t>(InputCount()) * static_cast<std::size_t>(hiddenCount_);
    }
    std::size_t OutputWeightOffset() const { return HiddenBiasOffset() + hiddenCount_; }
    std::size_t OutputBiasOffset() const {
        return OutputWeightOffset() + static_cast<std::size_t>(OutputCount()) * hiddenCount_;
    }

    // The network's inputs for `position` (its kind's encoding).
    void Encode(const MoverPosition& position, ActiveInputs& inputs) const;

    // The chances of the mover of `position`, who is to roll. A Basic network knows
    // only the win; its gammon chances are 0.
    GameOutcomes Evaluate(const MoverPosition& position) const;

    // The outputs (OutputCount() of them, each in 0..1) for encoded inputs; the hidden
    // units' outputs are left in `hidden` (HiddenCount() entries) for training.
    void Forward(const ActiveInputs& inputs, float* hidden, float* outputs) const;

    // Chances from a network's outputs: an Outcomes network's five, kept in order
    // (a gammon never more likely than the win, a backgammon than the gammon).
    static GameOutcomes ToOutcomes(Kind kind, const float* outputs);

    // The hidden units' squashing for a kind, and its slope at a squashed value.
    static float Squash(Kind kind, float sum);
    static float SquashSlope(Kind kind, float squashed);

    // How the weights came about, kept in the weights file: the games they were
    // trained on and the seed of the training.
    std::uint64_t trainedGames = 0;
    std::uint64_t trainingSeed = 0;

private:
    Kind kind_;
    Phase phase_;
    int hiddenCount_;
    std::vector<float> parameters_;
};

}  // namespace bg
