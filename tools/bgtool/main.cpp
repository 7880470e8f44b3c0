// bgtool: a command-line tool over the rules for players, bot writers and tests.
// JSON answers on stdout, errors on stderr with exit status 2.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "CommandOptions.h"
#include "Duel.h"
#include "InputError.h"
#include "Judge.h"
#include "Level.h"
#include "MatchCommands.h"
#include "ReviewCommand.h"
#include "RulesJson.h"
#include "SelfPlay.h"
#include "ToolOptions.h"
#include "rules/Board.h"

namespace {

using bg::CommandOptions;
using bg::InputError;
using bg::Level;
using bg::LoadEvaluators;
using bg::ReadLevel;
using bg::RulesJson;
using bg::Share;

// Used for errors the caller can correct: a bad option, position or file, or an unknown command.
constexpr int kBadInputStatus = 2;
constexpr int kInternalErrorStatus = 1;
// The highest number of threads that --threads accepts for a duel or a judging.
constexpr int kMaxThreads = 256;

// Printed on stdout when asked for by `help`, and on stderr after a missing or unknown command,
// where stdout must stay free for answers.
constexpr const char* kUsage =
    "usage:\n"
    "  bgtool moves --position JSON --dice 3,1   the legal moves, in list order\n"
    "  bgtool ai --position JSON --dice 4,6 [--level normal|strong|expert]\n"
    "                                            the computer's choice (normal: turn 2 only)\n"
    "  bgtool batch [--level normal|strong|expert]\n"
    "                                            one {\"position\",\"dice\"} per stdin line\n"
    "  bgtool selfplay [--seed N] [--games N] [--quiet]\n"
    "  bgtool duel --p1 LEVEL --p2 LEVEL --games N --seed S [--threads T] [--match L]\n"
    "                                            whole games, seats changing every game;\n"
    "                                            LEVEL: normal|strong|expert|greedy|\n"
    "                                            baseline|baseline-greedy|random|race;\n"
    "                                            --match: N matches to L points with the\n"
    "                                            cube (normal|strong)\n"
    "  bgtool cube --position JSON --match L --score A,B [--cube V] [--owner 1|2]\n"
    "       [--crawford] [--level normal|strong] [--chances W,WG,WB,LG,LB]\n"
    "                                            the cube decision of the side to move\n"
    "  bgtool export FILE                        a match the game saved, as a .mat file\n"
    "  bgtool judge --p1 LEVEL --p2 LEVEL --games N --seed S [--threads T]\n"
    "                                            the levels' mean error per decision in\n"
    "                                            their duel, as the deepest search rates it\n"
    "  bgtool review FILE.mat [--player 1|2]     each decision rated by the strong evaluator,\n"
    "                                            the biggest mistakes, the average error per\n"
    "                                            decision and the rating word\n"
    "  --weights FILE, --bearoff FILE: the strong player's weights and bear-off database\n"
    "  (default: the build's asset folder); --baseline FILE: the baseline level's weights;\n"
    "  duel --p2-weights FILE: the second level's own weights (two networks, one level)\n"
    "position: {\"points\":[24 ints],\"bar\":[p1,p2],\"off\":[p1,p2],\"turn\":1|2}\n";

// The level of `ai` and `batch`, with the network it needs loaded.
struct Player {
    // Holds only until ReadPlayer sets the level; the level and the chooser must be set together,
    // as Plays judges by the level what the chooser is then asked to do.
    Level level = Level::Normal;
    std::unique_ptr<bg::MoveChooser> chooser;
};

// Reads the level first, since it decides which evaluators have to be loaded before the chooser
// can be made.
Player ReadPlayer(const CommandOptions& options) {
    Player player;
    player.level = ReadLevel(options, "level", false);
    player.chooser = bg::MakeChooser(player.level, LoadEvaluators(options, {player.level}), 0);
    return player;
}

// Whether the player can answer for the side to move (the rules' computer plays
// player 2 only).
bool Plays(const Player& player, const bg::Board& board) {
    // Normal with player 1 to move is the one combination that can't be answered.
    return player.level != Level::Normal || !board.player1Turn;
}

// The position and dice of `moves` and `ai`, checked.
struct Question {
    bg::Board board;
    std::vector<int> dice;
};

Question ReadQuestion(const CommandOptions& options) {
    const nlohmann::json position = bg::ParseJsonOption(options.Required("position"), "--position");
    // The braces are evaluated from left to right, so when both options are bad, the position is
    // the one reported.
    Question question{RulesJson::ParsePosition(position, "--position"),
                      RulesJson::ParseDiceList(options.Required("dice"), "--dice")};
    // Comes last because it needs both parts: which dice are acceptable depends on the board and
    // on the side to move.
    RulesJson::CheckDiceFor(question.board, question.dice, "--dice");
    return question;
}

// Needs no player, so it works for either side and loads no weights.
int RunMoves(const std::vector<std::string>& args) {
    const Question question = ReadQuestion(CommandOptions(args, {"position", "dice"}, {}));
    std::string out;
    RulesJson::AppendMoves(out, question.board.GetValidMoves(question.dice));
    std::cout << out << '\n' << std::flush;
    return 0;
}

int RunAi(const std::vector<std::string>& args) {
    const CommandOptions options(args, {"position", "dice", "level", "weights", "bearoff"}, {});
    // The question is checked before the player is read, so a bad position is reported without
    // loading a network.
    const Question question = ReadQuestion(options);
    const Player player = ReadPlayer(options);
    if (!Plays(player, question.board)) {
        throw InputError("--position.turn: the computer plays player 2 only; turn must be 2");
    }
    const std::vector<bg::Move> moves = question.board.GetValidMoves(question.dice);
    // The chooser picks from a list and needs at least one move. Here a turn without moves is an
    // error, while `batch` answers it with null.
    if (moves.empty()) {
        throw InputError("--dice: no legal move for these dice, nothing to choose from");
    }
    // The index counts from 0 in the list that `moves` prints for the same position and dice, as
    // both come from GetValidMoves.
    const std::size_t index = player.chooser->Choose(question.board, question.dice, moves);
    std::string out = "{\"index\":" + std::to_string(index) + ",\"move\":";
    RulesJson::AppendMove(out, moves[index]);
    out += '}';
    std::cout << out << '\n' << std::flush;
    return 0;
}

// One batch line: {"position":{...},"dice":[...]} -> {"moves":[...],"ai":index|null}.
void AnswerLine(std::string_view line, const Player& player, std::string& out) {
    nlohmann::json request;
    try {
        request = nlohmann::json::parse(line);
    } catch (const nlohmann::json::parse_error&) {
        throw InputError("line: not valid JSON");
    }
    // Valid JSON may still be a number or an array, which has no fields to look up, so this comes
    // before the two finds.
    if (!request.is_object()) {
        throw InputError("line: expected an object with position and dice");
    }
    const auto position = request.find("position");
    if (position == request.end()) {
        throw InputError("position: missing");
    }
    const auto dice = request.find("dice");
    if (dice == request.end()) {
        throw InputError("dice: missing");
    }
    // Checks run from the parts to the whole, and nothing is added to `out` until all have passed.
    const bg::Board board = RulesJson::ParsePosition(*position, "position");
    const std::vector<int> values = RulesJson::ParseDice(*dice, "dice");
    RulesJson::CheckDiceFor(board, values, "dice");

    const std::vector<bg::Move> moves = board.GetValidMoves(values);
    out += "{\"moves\":";
    RulesJson::AppendMoves(out, moves);
    out += ",\"ai\":";
    // Choose runs only when the player can answer and there is a move to pick. For the normal
    // level with player 1 to move the line still gets its list of moves, with "ai":null.
    out += Plays(player, board) && !moves.empty()
               ? std::to_string(player.chooser->Choose(board, values, moves))
               : "null";
    out += '}';
}

int RunBatch(const std::vector<std::string>& args) {
    // One player serves all the lines, so the weights are loaded once and not per position.
    const Player player = ReadPlayer(CommandOptions(args, {"level", "weights", "bearoff"}, {}));
    // Has to come before the first read or write on the standard streams, as its effect later on
    // is left to the library. It also means that C stdio must not be mixed into this output.
    std::ios::sync_with_stdio(false);
    std::string line;
    std::string out;
    while (std::getline(std::cin, line)) {
        // Input with Windows line ends leaves a carriage return that getline doesn't remove.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // Clearing keeps the memory already reserved, so long runs don't allocate a new string for
        // each answer.
        out.clear();
        try {
            // Each input line gets exactly one output line, so callers can pair them by number. An
            // empty line is no exception: it isn't valid JSON and gets an error object.
            AnswerLine(line, player, out);
        } catch (const InputError& error) {
            // Replaces whatever `out` holds. Going through json puts quotes round the message and
            // escapes those inside it. Other exceptions aren't caught here and end the batch in
            // main.
            out = "{\"error\":" + nlohmann::json(error.what()).dump() + "}";
        }
        out += '\n';
        std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
        // Answer at once when the caller waits for it; otherwise let the buffer fill.
        if (std::cin.rdbuf()->in_avail() <= 0) {
            std::cout.flush();
        }
    }
    std::cout.flush();
    return 0;
}

int RunSelfPlay(const std::vector<std::string>& args) {
    const CommandOptions options(args, {"seed", "games"}, {"quiet"});
    // Without --seed a random one is drawn. The limit of UINT32_MAX makes the cast lossless, so
    // the seed printed below is the one used and can be given again to repeat the run.
    const auto seed =
        static_cast<std::uint32_t>(options.Count("seed", std::random_device{}(), UINT32_MAX));
    const int games = static_cast<int>(options.Count("games", 1, 1000000));
    const bool quiet = options.Has("quiet");
    if (!quiet) {
        std::cout << "Seed " << seed << " (W = player 1, moving to index 0; B = player 2, "
                  << "the computer's side, moving to index 23)\n\n";
    }
    // One object plays all the games, with its generator running on. To see game 3 of a seed
    // again, games 1 and 2 have to be played first.
    bg::SelfPlay selfPlay(seed, std::cout, quiet);
    for (int game = 1; game <= games; ++game) {
        selfPlay.PlayGame(game);
    }
    std::cout << std::flush;
    return 0;
}

// The two levels of a duel or a judging, and its games, seed and threads.
struct DuelSettings {
    // RunDuel and RunJudge unpack these fields by position, so the order here, in the return of
    // ReadDuelSettings and in their bindings must agree. `games` and `seed` have the same type,
    // and swapping them would still compile.
    Level first;
    Level second;
    std::uint64_t games;
    std::uint64_t seed;
    int threads;
};

DuelSettings ReadDuelSettings(const CommandOptions& options) {
    // The results aren't needed; the calls are there because ReadLevel takes a missing option for
    // "normal", and a duel should have both levels named.
    options.Required("p1");
    options.Required("p2");
    const Level first = ReadLevel(options, "p1", true);
    const Level second = ReadLevel(options, "p2", true);
    // The fallback of 0 lets one check catch both a missing --games and a typed 0.
    const std::uint64_t games = options.Count("games", 0, 100000000);
    if (games == 0) {
        throw InputError("--games: expected a whole number from 1");
    }
    // The seed has no default, so every result can be repeated, and it may use the full 64 bits.
    const std::uint64_t seed =
        CommandOptions::ParseCount(options.Required("seed"), "--seed", UINT64_MAX);
    const int threads = static_cast<int>(options.Count("threads", 1, kMaxThreads));
    return {first, second, games, seed, threads};
}

int RunDuel(const std::vector<std::string>& args) {
    const CommandOptions options(args,
                                 {"p1", "p2", "games", "seed", "threads", "weights", "p2-weights",
                                  "bearoff", "baseline", "match"},
                                 {});
    const auto [first, second, games, seed, threads] = ReadDuelSettings(options);
    // Covers both levels at once, so two levels on the same network share one loaded evaluator.
    const bg::Evaluators evaluators = LoadEvaluators(options, {first, second});
    if (options.Has("match")) {
        // RunMatchDuel takes a single set of evaluators for both sides, so there is no place for a
        // second network. It's refused here, as ignoring it would give a misleading result.
        if (options.Has("p2-weights")) {
            throw InputError("--p2-weights: not with --match");
        }
        // With --match the number read from --games counts matches, not single games.
        return bg::RunMatchDuel(options, {first, second}, evaluators, games, seed, threads);
    }

    const bg::Duel::Result result =
        bg::Duel::Run(first, second, evaluators, bg::SecondEvaluators(options, evaluators, second),
                      games, seed, threads);
    // Only games with a winner count for the rates; unfinished ones are reported apart. With 450
    // and 550 wins the first rate is 0.4500, and the interval is taken over 1000.
    const std::uint64_t decided = result.wins[0] + result.wins[1];
    // The level comes in as an argument because `first` and `second` are structured bindings,
    // which a lambda may capture only from C++20 on.
    const auto side = [&](int index, Level level) {
        const std::uint64_t wins = result.wins[static_cast<std::size_t>(index)];
        const auto interval = bg::WilsonInterval95(wins, decided);
        const double rate = decided == 0 ? 0.0 : static_cast<double>(wins) / decided;
        return std::string("{\"level\":\"") + bg::LevelName(level) +
               "\",\"wins\":" + std::to_string(wins) + ",\"rate\":" + Share(rate) + ",\"ci95\":[" +
               Share(interval[0]) + "," + Share(interval[1]) +
               "],\"gammons\":" + std::to_string(result.gammons[static_cast<std::size_t>(index)]) +
               ",\"backgammons\":" +
               std::to_string(result.backgammons[static_cast<std::size_t>(index)]) + "}";
    };
    std::cout << "{\"games\":" << games << ",\"seed\":" << seed << ",\"p1\":" << side(0, first)
              << ",\"p2\":" << side(1, second) << ",\"unfinished\":" << result.unfinished << "}\n"
              << std::flush;
    return 0;
}

// The levels' mean error per decision as the judge (the deepest search, over the current
// evaluator) rates the turns of their duel.
int RunJudge(const std::vector<std::string>& args) {
    const CommandOptions options(
        args, {"p1", "p2", "games", "seed", "threads", "weights", "bearoff", "baseline"}, {});
    const auto [first, second, games, seed, threads] = ReadDuelSettings(options);
    // Strong is added for the judge, not for the players: a duel of two levels that use no current
    // network, such as random against random, still needs it for the rating.
    const bg::Evaluators evaluators = LoadEvaluators(options, {Level::Strong, first, second});
    const bg::Judge::Result result = bg::Judge::Run(
        first, second, evaluators, bg::StrongSearch::ForJudge(), games, seed, threads);
    const auto side = [&](std::size_t index, Level level) {
        // `error` is a sum over the side's decisions, so the mean is found here: 1.5 over 300
        // decisions prints 0.0050. A side without decisions gets 0 instead of a division by zero.
        const double decisions = static_cast<double>(result.decisions[index]);
        return std::string("{\"level\":\"") + bg::LevelName(level) +
               "\",\"decisions\":" + std::to_string(result.decisions[index]) +
               ",\"errorPerDecision\":" +
               Share(decisions == 0 ? 0.0 : result.error[index] / decisions) + "}";
    };
    std::cout << "{\"games\":" << games << ",\"seed\":" << seed << ",\"p1\":" << side(0, first)
              << ",\"p2\":" << side(1, second) << "}\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Leaves out the program's name, so args[0] is the command and its options follow; the Run
    // functions all rely on this.
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        // Must come before args[0] is read.
        if (args.empty()) {
            std::cerr << "bgtool: missing command\n" << kUsage;
            return kBadInputStatus;
        }
        const std::string& command = args[0];
        if (command == "moves") {
            return RunMoves(args);
        }
        if (command == "ai") {
            return RunAi(args);
        }
        if (command == "batch") {
            return RunBatch(args);
        }
        if (command == "selfplay") {
            return RunSelfPlay(args);
        }
        if (command == "duel") {
            return RunDuel(args);
        }
        if (command == "cube") {
            return bg::RunCube(args);
        }
        if (command == "judge") {
            return RunJudge(args);
        }
        if (command == "review") {
            return bg::RunReview(args);
        }
        if (command == "export") {
            return bg::RunExport(args);
        }
        // Help that was asked for is an answer, so it goes to stdout with status 0.
        if (command == "help" || command == "--help" || command == "-h") {
            std::cout << kUsage;
            return 0;
        }
        std::cerr << "bgtool: unknown command '" << command << "'\n" << kUsage;
        return kBadInputStatus;
    } catch (const InputError& error) {
        // Handlers are tried in order, so this one has to stay ahead of the general one for bad
        // input to end with status 2 and not 1. The message goes to stderr, away from the JSON.
        std::cerr << "bgtool: " << error.what() << '\n';
        return kBadInputStatus;
    } catch (const std::exception& error) {
        // Anything else derived from std::exception is a failure of the tool and not of its input;
        // the separate status lets scripts tell the two apart.
        std::cerr << "bgtool: internal error: " << error.what() << '\n';
        return kInternalErrorStatus;
    }
}
