#include "SelfPlayLearner.h"

#include <random>

#include "rules/PlayTurn.h"
#include "rules/strong/Blocks.h"

namespace bg {

namespace {

int RollDie(std::mt19937_64& rng) {
    return static_cast<int>(rng() % 6) + 1;
}

WholeTurns::Dice Roll(std::mt19937_64& rng) {
    const int a = RollDie(rng);
    const int b = RollDie(rng);
    return WholeTurns::Dice::From(a == b ? std::vector<int>{a, a, a, a} : std::vector<int>{a, b});
}

// The whole turn `computer` plays from `start` (its mover is player 1 when
// `moverIsPlayer1`), still seen by that mover.
MoverPosition PlayTurnOf(MoveChooser& computer, const MoverPosition& start,
                         const WholeTurns::Dice& dice, bool moverIsPlayer1) {
    Board board = start.ToBoard(moverIsPlayer1);
    PlayTurn(board, {dice.values.begin(), dice.values.begin() + dice.count}, computer);
    return MoverPosition::FromBoard(board);
}

}  // namespace

void SelfPlayLearner::PlayGame(Network& network, std::uint64_t seed, SharedWeights* shared,
                               Computer computer) {
    std::mt19937_64 rng(seed);
    traces_.assign(network.Parameters().size(), 0.0f);
    std::vector<float>& parameters = network.Parameters();
    if (shared != nullptr) {
        changes_.assign(parameters.size(), 0.0f);
        shared->CopyTo(network);
    }

    int first = 0;
    int second = 0;
    while (first == second) {
        first = RollDie(rng);
        second = RollDie(rng);
    }
    Board start;
    start.player1Turn = first > second;
    bool player1 = start.player1Turn;
    MoverPosition position = MoverPosition::FromBoard(start);
    WholeTurns::Dice dice = WholeTurns::Dice::From({first, second});

    const auto computerMoves = [computer](bool side1) {
        return side1 ? computer == Computer::Player1 : computer == Computer::Player2;
    };
    if (computerMoves(player1)) {  // nobody wins with the first turn
        position = PlayTurnOf(computer_, position, dice, player1).Turned();
        player1 = !player1;
        dice = Roll(rng);
    }

    InputEncoding::Active inputs;
    for (int turn = 0; turn < kMaxTurns; ++turn) {
        InputEncoding::Encode(position, inputs);
        const float chance = network.Forward(inputs, hidden_.data());
        AddToTraces(network, inputs, chance, player1 ? 1.0f : -1.0f);
        const float before = player1 ? chance : 1.0f - chance;  // player 1's chance

        search_.Start(network, position, dice, player1);
        search_.Step();
        const MoverPosition& final = search_.Chosen().position;
        bool over = final.off[0] == Board::kCheckersPerSide;
        bool player1Won = player1;
        MoverPosition next = final.Turned();
        bool nextPlayer1 = !player1;
        if (!over && computerMoves(nextPlayer1)) {
            // The computer's reply belongs to what follows the network's turn.
            dice = Roll(rng);
            const MoverPosition reply = PlayTurnOf(computer_, next, dice, nextPlayer1);
            over = reply.off[0] == Board::kCheckersPerSide;
            player1Won = nextPlayer1;
            next = reply.Turned();
            nextPlayer1 = player1;
        }
        float after = player1Won ? 1.0f : 0.0f;
        if (!over) {
            const float nextChance = network.Evaluate(next);  // the next mover's
            after = nextPlayer1 ? nextChance : 1.0f - nextChance;
        }

        const float step = alpha_ * (after - before);
        AddScaled(parameters.data(), traces_.data(), step, parameters.size());
        if (shared != nullptr) {
            AddScaled(changes_.data(), traces_.data(), step, changes_.size());
            if ((turn + 1) % kExchangeTurns == 0) {
                shared->Exchange(changes_, network);
            }
        }
        if (over) {
            break;
        }
        position = next;
        player1 = nextPlayer1;
        dice = Roll(rng);
    }
    if (shared != nullptr) {
        shared->Exchange(changes_, network);
    }
}

void SelfPlayLearner::AddToTraces(const Network& network, const InputEncoding::Active& inputs,
                                  float output, float sign) {
    Scale(traces_.data(), lambda_, traces_.size());
    const auto h = static_cast<std::size_t>(network.HiddenCount());
    const std::vector<float>& parameters = network.Parameters();
    const float* outputWeights = parameters.data() + network.OutputWeightOffset();
    float* hiddenBiasTraces = traces_.data() + network.HiddenBiasOffset();
    float* outputWeightTraces = traces_.data() + network.OutputWeightOffset();

    const float g = sign * output * (1.0f - output);
    std::array<float, Network::kMaxHidden> delta;
    for (std::size_t j = 0; j < h; ++j) {
        delta[j] = g * outputWeights[j] * hidden_[j] * (1.0f - hidden_[j]);
        hiddenBiasTraces[j] += delta[j];
        outputWeightTraces[j] += g * hidden_[j];
    }
    traces_[network.OutputBiasOffset()] += g;
    for (int a = 0; a < inputs.count; ++a) {
        AddScaledBlocks(traces_.data() + inputs.index[a] * h, delta.data(), inputs.value[a], h);
    }
}

}  // namespace bg
