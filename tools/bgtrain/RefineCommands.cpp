/*
 * Runs the three refinement commands: each reads its options, loads its inputs, leaves the
 * computation to Refinement and reports on stdout. Files link them into a chain: RunPositions
 * writes a set without labels, RunLabel fills in its chances, and RunFit trains a pair of networks
 * on the labelled set. Each returns 0 on success, and the errors raised here leave as exceptions.
 */
#include "RefineCommands.h"

#include <chrono>
#include <cstdio>
#include <memory>

#include "CommandOptions.h"
#include "Duel.h"
#include "InputError.h"
#include "Refinement.h"
#include "rules/strong/WeightsFile.h"

namespace bg {

namespace {

constexpr std::uint64_t kEvaluationSeed = 20260101;  // the games of bgtrain train's curve
constexpr std::size_t kHeldOutEvery = 50;            // one position in 50 only measures

std::shared_ptr<const BearOffDatabase> LoadBearOff(const CommandOptions& options) {
    return std::make_shared<const BearOffDatabase>(
        BearOffDatabase::Load(options.Text("bearoff", BG_BEAROFF_DATABASE_PATH)));
}

int Threads(const CommandOptions& options) {
    return static_cast<int>(options.Count("threads", 1, 256));
}

// The steady clock does not follow changes to the system time, so the duration cannot turn
// negative.
double MinutesSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / 60;
}

}  // namespace

int RunPositions(const std::vector<std::string>& args) {
    const CommandOptions options(
        args, {"weights", "out", "games", "seed", "explore", "threads", "bearoff"}, {});
    const Evaluator evaluator(WeightsFile::Load(options.Required("weights")), LoadBearOff(options));
    // Started after the weights and database are loaded, so the minutes printed cover the
    // collecting and the saving only.
    const auto start = std::chrono::steady_clock::now();
    const std::vector<LabelledPosition> positions = Refinement::Collect(
        evaluator, options.Count("games", 1, 1ull << 32), options.Count("seed", 1, UINT64_MAX),
        options.Number("explore", 0.1, 0, 1), Threads(options));
    PositionSet::Save(positions, options.Required("out"));
    std::printf("%zu positions, %.1f min\n", positions.size(), MinutesSince(start));
    return 0;
}

int RunLabel(const std::vector<std::string>& args) {
    const CommandOptions options(
        args, {"weights", "positions", "out", "candidates", "margin", "threads", "bearoff"}, {});
    const Evaluator evaluator(WeightsFile::Load(options.Required("weights")), LoadBearOff(options));
    std::vector<LabelledPosition> positions = PositionSet::Load(options.Required("positions"));
    StrongSearch::Settings settings;  // ply 1
    settings.plies = 1;
    settings.candidates = static_cast<int>(options.Count("candidates", 3, 64));
    settings.margin = static_cast<float>(options.Number("margin", 0.15, 0, 2));
    const auto start = std::chrono::steady_clock::now();
    Refinement::Label(evaluator, positions, settings, Threads(options));
    // Without --out the labelled set replaces the one it was read from. PositionSet::Save renames
    // a finished temporary file, so the old set stays until the new one is written.
    PositionSet::Save(positions, options.Text("out", options.Required("positions")));
    std::printf("%zu positions labelled, %.1f min\n", positions.size(), MinutesSince(start));
    return 0;
}

int RunFit(const std::vector<std::string>& args) {
    const CommandOptions options(args,
                                 {"weights", "positions", "out", "epochs", "alpha", "seed",
                                  "eval-games", "eval-against", "threads", "bearoff"},
                                 {});
    std::vector<Network> networks = WeightsFile::Load(options.Required("weights"));
    // FitEpoch and Loss pick a network by index, 0 for contact and 1 for race, so the number and
    // the order matter here.
    if (networks.size() != 2 || networks[0].GetPhase() != Network::Phase::Contact) {
        throw InputError("--weights: expected a contact network and a race network");
    }
    const std::vector<LabelledPosition> all = PositionSet::Load(options.Required("positions"));
    std::vector<LabelledPosition> fitted;
    std::vector<LabelledPosition> heldOut;
    // The split depends only on a position's place in the file, so repeated runs on one file hold
    // out the same positions. Of 120 positions, numbers 0, 50 and 100 are held out and 117 are
    // fitted. Labelling keeps the order and therefore the split.
    for (std::size_t i = 0; i < all.size(); ++i) {
        (i % kHeldOutEvery == 0 ? heldOut : fitted).push_back(all[i]);
    }
    const std::string out = options.Required("out");
    const int epochs = static_cast<int>(options.Count("epochs", 1, 1000));
    const auto alpha = static_cast<float>(options.Number("alpha", 0.005, 1e-6, 10));
    const std::uint64_t seed = options.Count("seed", 1, UINT64_MAX);
    // Measured before any step, as the value the later held-out losses are compared with.
    std::printf("held-out loss %.5f before\n", Refinement::Loss(networks, heldOut));
    for (int epoch = 0; epoch < epochs; ++epoch) {
        // Each epoch gets its own shuffle, with seeds 1, 2, 3 and so on for --seed 1, and the same
        // seed repeats the same sequence.
        const double loss = Refinement::FitEpoch(networks, fitted, alpha, seed + epoch);
        // Saved after every epoch, so an interrupted run leaves the networks of an earlier epoch.
        // The held-out loss does not decide what is kept: the last epoch is written even if an
        // earlier one measured better.
        WeightsFile::Save(networks, out);
        // The two losses are not taken from the same network: the first is gathered while the
        // weights move, the second after the epoch is over.
        std::printf("epoch %d: loss %.5f, held-out %.5f\n", epoch + 1, loss,
                    Refinement::Loss(networks, heldOut));
        // Output to a pipe or a file is usually buffered in blocks, and without this the progress
        // lines would show up late.
        std::fflush(stdout);
    }
    const std::uint64_t evalGames = options.Count("eval-games", 0, 1 << 24);
    if (evalGames > 0) {
        const std::string againstName = options.Text("eval-against", "baseline-greedy");
        const std::optional<Level> against = ParseLevel(againstName);
        if (!against) {
            throw InputError("--eval-against: expected " + LevelNames());
        }
        Evaluators evaluators;
        evaluators.current = std::make_shared<const Evaluator>(networks, LoadBearOff(options));
        evaluators.baseline = Evaluator::Load(BG_BASELINE_WEIGHTS_PATH, "");
        // The fixed seed is independent of --seed, so fits made with different training seeds are
        // measured from the same one.
        const Duel::Result result = Duel::Run(Level::Greedy, *against, evaluators, evalGames,
                                              kEvaluationSeed, Threads(options));
        // Only games counted as a win for one side enter the rate: 550 wins against 450 give
        // 55.0%. The interval is computed from the same total, as shares that are scaled to
        // percent when printed.
        const std::uint64_t decided = result.wins[0] + result.wins[1];
        const auto interval = WilsonInterval95(result.wins[0], decided);
        std::printf("%.1f%% won against %s (%.1f-%.1f)\n",
                    100.0 * static_cast<double>(result.wins[0]) / static_cast<double>(decided),
                    LevelName(*against), 100 * interval[0], 100 * interval[1]);
    }
    return 0;
}

}  // namespace bg
