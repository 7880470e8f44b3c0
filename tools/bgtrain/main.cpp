// bgtrain: trains the strong player's networks by self-play (TD(0)) and draws their
// learning curve. Run by hand; never part of the build or the tests.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CommandOptions.h"
#include "Duel.h"
#include "InputError.h"
#include "LearningCurve.h"
#include "RefineCommands.h"
#include "TdTrainer.h"
#include "rules/strong/WeightsFile.h"

namespace {

using bg::CommandOptions;
using bg::InputError;

// Exit status for a missing or unknown command and for any InputError; other exceptions end with
// 1.
constexpr int kBadInputStatus = 2;
// With the seed held fixed, a change between two points of the curve comes from the networks
// rather than from other dice.
constexpr std::uint64_t kEvaluationSeed = 20260101;  // the same games at every measurement

constexpr const char* kUsage =
    "usage:\n"
    "  bgtrain train --out FILE --games N [--resume] [--seed S] [--contact-hidden H]\n"
    "                [--race-hidden H] [--threads T] [--alpha A] [--eval-every N]\n"
    "                [--eval-games N] [--eval-against LEVEL] [--curve FILE.csv]\n"
    "                [--bearoff FILE]\n"
    "      trains until FILE holds N games; --resume continues the networks in FILE (their\n"
    "      seed and sizes). Every --eval-every games FILE is saved and the networks alone\n"
    "      play --eval-games games against LEVEL (default baseline-greedy, the first strong\n"
    "      player's network alone); the win rate goes to stdout and --curve. --bearoff: the\n"
    "      bear-off database (default: the build's).\n"
    "  bgtrain positions --weights NET --out FILE --games N [--seed S] [--explore E]\n"
    "                [--threads T] [--bearoff FILE]\n"
    "      the positions of N self-play games of NET (a turn at random with chance E,\n"
    "      default 0.1), leaving out those the bear-off database holds\n"
    "  bgtrain label --weights NET --positions FILE [--out FILE] [--candidates C]\n"
    "                [--margin M] [--threads T] [--bearoff FILE]\n"
    "      each position's chances before the roll as NET's search at ply 1 sees them\n"
    "      (the best C turns of each roll within M, default 3 and 0.15)\n"
    "  bgtrain fit --weights NET --positions FILE --out NET --epochs E [--alpha A]\n"
    "                [--seed S] [--eval-games N] [--eval-against LEVEL] [--threads T]\n"
    "      fits NET's networks to the labels, saving after each epoch; with --eval-games\n"
    "      the result alone then plays N games against LEVEL\n"
    "  bgtrain plot --curve FILE.csv --svg FILE.svg [--title TEXT]\n";

// Trains in chunks: each one is played, saved, measured against the chosen level and added to the
// curve, until the networks have reached the target number of games.
int RunTrain(const std::vector<std::string>& args) {
    const CommandOptions options(
        args,
        {"out", "games", "seed", "contact-hidden", "race-hidden", "threads", "alpha", "eval-every",
         "eval-games", "eval-against", "curve", "bearoff"},
        {"resume"});
    const std::string out = options.Required("out");
    // The target is a total, not an addition: networks with 300000 games and a target of 500000
    // play 200000 more. If the target is already reached, the loop below does not run and nothing
    // is saved.
    const std::uint64_t target = options.Count("games", 0, 1ull << 40);
    bg::TdTrainer::Settings settings;
    // Both 0 and 1 train on the calling thread. The same number is passed on to the duels.
    settings.threads = static_cast<int>(options.Count("threads", 1, 256));
    settings.alpha = static_cast<float>(options.Number("alpha", settings.alpha, 1e-6, 10));
    const std::uint64_t evalEvery = options.Count("eval-every", 100000, 1ull << 40);
    const std::uint64_t evalGames = options.Count("eval-games", 2000, 1 << 24);
    const std::string curve = options.Text("curve", "");
    const std::string againstName = options.Text("eval-against", "baseline-greedy");
    // Checked before anything is loaded or trained, so a mistyped level fails at once and not
    // after the first chunk.
    const std::optional<bg::Level> against = bg::ParseLevel(againstName);
    if (!against) {
        throw InputError("--eval-against: expected " + bg::LevelNames() + ", not '" + againstName +
                         "'");
    }
    // The options are refused rather than ignored, because a resumed run takes its networks whole
    // from the file and these values would have no effect.
    if (options.Has("resume") &&
        (options.Has("seed") || options.Has("contact-hidden") || options.Has("race-hidden"))) {
        throw InputError("--resume: the seed and sizes come from the file; drop them");
    }
    // Loaded once and used by both sides of the loop: the trainer borrows the raw pointer, while
    // each new evaluator receives the shared one. It has to outlive every Train call.
    const auto bearOff = std::make_shared<const bg::BearOffDatabase>(
        bg::BearOffDatabase::Load(options.Text("bearoff", BG_BEAROFF_DATABASE_PATH)));
    // The baseline stays the same for the whole run; only `current` is replaced after each chunk.
    bg::Evaluators evaluators;
    evaluators.baseline = bg::Evaluator::Load(BG_BASELINE_WEIGHTS_PATH, "");

    // On resuming, the file read here is also the one that each save writes to.
    std::vector<bg::Network> networks =
        options.Has("resume")
            ? bg::WeightsFile::Load(out)
            : bg::TdTrainer::Initial(
                  static_cast<int>(options.Count("contact-hidden", 128, bg::Network::kMaxHidden)),
                  static_cast<int>(options.Count("race-hidden", 64, bg::Network::kMaxHidden)),
                  options.Count("seed", 1, UINT64_MAX));
    // A resumed run's curve goes on from the time of the runs before it.
    double earlierMinutes = 0;
    // A curve file that does not exist yet is no error; the time then starts at 0. If the last
    // point stands at 42.5 minutes, a chunk that ends 10 minutes into this run is entered at 52.5.
    if (options.Has("resume") && !curve.empty() && std::ifstream(curve).good()) {
        const auto points = bg::LearningCurve::Read(curve);
        earlierMinutes = points.empty() ? 0 : points.back().minutes;
    }
    const bg::TdTrainer trainer(settings);
    const auto started = std::chrono::steady_clock::now();
    while (networks[0].trainedGames < target) {
        // The last chunk is cut to fit. From 0 to a target of 250000 with 100000 per measurement,
        // the chunks are 100000, 100000 and 50000.
        const std::uint64_t chunk = std::min(evalEvery, target - networks[0].trainedGames);
        // Train raises trainedGames by the chunk, and that is what brings the loop to its end.
        trainer.Train(networks, bearOff.get(), chunk);
        // Saved before the duel, so a run stopped during the measurement keeps the chunk just
        // trained.
        bg::WeightsFile::Save(networks, out);
        // The clock is not stopped for duels, so the time includes the earlier measurements of
        // this run but not the one about to start.
        const double minutes =
            earlierMinutes +
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() / 60;
        // Without evaluation games there is no win rate, so the curve gets no point either.
        if (evalGames == 0) {
            std::printf("%llu games, %.1f min\n",
                        static_cast<unsigned long long>(networks[0].trainedGames), minutes);
            // Output to a pipe or a file is buffered, and without the flush the progress would
            // show up late.
            std::fflush(stdout);
            continue;
        }
        // Built anew for every measurement, so that the duel uses the weights as they stand after
        // this chunk.
        evaluators.current = std::make_shared<const bg::Evaluator>(networks, bearOff);
        // Greedy is the first level, so wins[0] below counts its wins whichever seat it had.
        const bg::Duel::Result result = bg::Duel::Run(bg::Level::Greedy, *against, evaluators,
                                                      evalGames, kEvaluationSeed, settings.threads);
        // Unfinished games are left out of the rate. With 1100 wins, 890 losses and 10 unfinished,
        // it is 1100 / 1990, or about 55.3%. If no game was decided, the rate is 0 and the
        // interval runs from 0 to 1.
        const std::uint64_t decided = result.wins[0] + result.wins[1];
        const auto interval = bg::WilsonInterval95(result.wins[0], decided);
        const bg::LearningCurve::Point point{
            networks[0].trainedGames, minutes,
            decided == 0 ? 0.0 : static_cast<double>(result.wins[0]) / static_cast<double>(decided),
            interval[0], interval[1]};
        // The point holds fractions of 1; they become percentages only for printing.
        std::printf("%llu games, %.1f min: %.1f%% won against %s (%.1f-%.1f)\n",
                    static_cast<unsigned long long>(point.games), minutes, 100 * point.rate,
                    bg::LevelName(*against), 100 * point.low, 100 * point.high);
        std::fflush(stdout);
        if (!curve.empty()) {
            bg::LearningCurve::Append(curve, point);
        }
    }
    return 0;
}

int RunPlot(const std::vector<std::string>& args) {
    const CommandOptions options(args, {"curve", "svg", "title"}, {});
    // The curve is read and the options are checked before the stream is opened, since opening it
    // empties an existing picture.
    const auto points = bg::LearningCurve::Read(options.Required("curve"));
    const std::string svgPath = options.Required("svg");
    std::ofstream svg(svgPath);
    svg << bg::LearningCurve::Svg(points,
                                  options.Text("title", "The networks alone against an opponent"));
    // A failed open leaves the stream in a failed state, so this one test catches that as well as
    // an error while writing.
    if (!svg) {
        throw std::runtime_error("cannot write " + svgPath);
    }
    return 0;
}

}  // namespace

// Picks the command by the first argument and turns exceptions into exit statuses. The command
// word stays in `args`, because CommandOptions starts reading after it.
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (!args.empty() && args[0] == "train") {
            return RunTrain(args);
        }
        if (!args.empty() && args[0] == "plot") {
            return RunPlot(args);
        }
        if (!args.empty() && args[0] == "positions") {
            return bg::RunPositions(args);
        }
        if (!args.empty() && args[0] == "label") {
            return bg::RunLabel(args);
        }
        if (!args.empty() && args[0] == "fit") {
            return bg::RunFit(args);
        }
        std::cerr << (args.empty() ? "bgtrain: missing command\n" : "bgtrain: unknown command\n")
                  << kUsage;
        return kBadInputStatus;
    } catch (const InputError& error) {
        // InputError is itself a std::exception, so its handler has to stand before the general
        // one, or bad input would end with status 1.
        std::cerr << "bgtrain: " << error.what() << '\n';
        return kBadInputStatus;
    } catch (const std::exception& error) {
        std::cerr << "bgtrain: " << error.what() << '\n';
        return 1;
    }
}
