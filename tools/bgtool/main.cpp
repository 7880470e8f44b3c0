// bgtool: a command-line tool over the rules for players, bot writers and tests.
// JSON answers on stdout, errors on stderr with exit status 2.
#include <charconv>
#include <cstdint>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "InputError.h"
#include "RulesJson.h"
#include "SelfPlay.h"
#include "rules/Board.h"

namespace {

using bg::InputError;
using bg::RulesJson;

constexpr int kBadInputStatus = 2;
constexpr int kInternalErrorStatus = 1;

constexpr const char* kUsage =
    "usage:\n"
    "  bgtool moves --position JSON --dice 3,1   the legal moves, in list order\n"
    "  bgtool ai --position JSON --dice 4,6      the computer's choice (turn 2 only)\n"
    "  bgtool batch                              one {\"position\",\"dice\"} per stdin line\n"
    "  bgtool selfplay [--seed N] [--games N] [--quiet]\n"
    "position: {\"points\":[24 ints],\"bar\":[p1,p2],\"off\":[p1,p2],\"turn\":1|2}\n";

// The command's options: `--name value` for those in `valued`, bare `--name` for flags.
std::map<std::string, std::string> ParseOptions(const std::vector<std::string>& args,
                                                const std::vector<std::string>& valued,
                                                const std::vector<std::string>& flags) {
    std::map<std::string, std::string> options;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const auto isIn = [&arg](const std::vector<std::string>& names) {
            for (const std::string& name : names) {
                if (arg == "--" + name) {
                    return true;
                }
            }
            return false;
        };
        if (isIn(flags)) {
            options[arg.substr(2)] = "";
        } else if (isIn(valued)) {
            if (i + 1 >= args.size()) {
                throw InputError(arg + ": missing value");
            }
            options[arg.substr(2)] = args[++i];
        } else {
            throw InputError(args[0] + ": unknown argument '" + arg + "'");
        }
    }
    return options;
}

const std::string& Required(const std::map<std::string, std::string>& options,
                            const std::string& name) {
    const auto found = options.find(name);
    if (found == options.end()) {
        throw InputError("--" + name + ": missing");
    }
    return found->second;
}

nlohmann::json ParseJson(const std::string& text, const std::string& field) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error&) {
        throw InputError(field + ": not valid JSON");
    }
}

// The position and dice of `moves` and `ai`, checked.
struct Question {
    bg::Board board;
    std::vector<int> dice;
};

Question ReadQuestion(const std::map<std::string, std::string>& options) {
    const nlohmann::json position = ParseJson(Required(options, "position"), "--position");
    Question question{RulesJson::ParsePosition(position, "--position"),
                      RulesJson::ParseDiceList(Required(options, "dice"), "--dice")};
    RulesJson::CheckDiceFor(question.board, question.dice, "--dice");
    return question;
}

// The index of the computer's choice. Equal moves are listed as identical copies and
// the computer always takes the first of equals, so the first equal entry is its index.
std::size_t ComputerIndex(const bg::Board& board, const std::vector<bg::Move>& moves) {
    const bg::Move chosen = board.AISelectMove(board, moves);
    std::size_t index = 0;
    while (!(moves[index] == chosen)) {
        ++index;
    }
    return index;
}

int RunMoves(const std::vector<std::string>& args) {
    const Question question = ReadQuestion(ParseOptions(args, {"position", "dice"}, {}));
    std::string out;
    RulesJson::AppendMoves(out, question.board.GetValidMoves(question.dice));
    std::cout << out << '\n' << std::flush;
    return 0;
}

int RunAi(const std::vector<std::string>& args) {
    const Question question = ReadQuestion(ParseOptions(args, {"position", "dice"}, {}));
    if (question.board.player1Turn) {
        throw InputError("--position.turn: the computer plays player 2 only; turn must be 2");
    }
    const std::vector<bg::Move> moves = question.board.GetValidMoves(question.dice);
    if (moves.empty()) {
        throw InputError("--dice: no legal move for these dice, nothing to choose from");
    }
    const std::size_t index = ComputerIndex(question.board, moves);
    std::string out = "{\"index\":" + std::to_string(index) + ",\"move\":";
    RulesJson::AppendMove(out, moves[index]);
    out += '}';
    std::cout << out << '\n' << std::flush;
    return 0;
}

// One batch line: {"position":{...},"dice":[...]} -> {"moves":[...],"ai":index|null}.
void AnswerLine(std::string_view line, std::string& out) {
    nlohmann::json request;
    try {
        request = nlohmann::json::parse(line);
    } catch (const nlohmann::json::parse_error&) {
        throw InputError("line: not valid JSON");
    }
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
    const bg::Board board = RulesJson::ParsePosition(*position, "position");
    const std::vector<int> values = RulesJson::ParseDice(*dice, "dice");
    RulesJson::CheckDiceFor(board, values, "dice");

    const std::vector<bg::Move> moves = board.GetValidMoves(values);
    out += "{\"moves\":";
    RulesJson::AppendMoves(out, moves);
    out += ",\"ai\":";
    out +=
        !board.player1Turn && !moves.empty() ? std::to_string(ComputerIndex(board, moves)) : "null";
    out += '}';
}

int RunBatch(const std::vector<std::string>& args) {
    ParseOptions(args, {}, {});
    std::ios::sync_with_stdio(false);
    std::string line;
    std::string out;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        out.clear();
        try {
            AnswerLine(line, out);
        } catch (const InputError& error) {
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

std::uint64_t ParseCount(const std::string& text, const std::string& field, std::uint64_t max) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value > max) {
        throw InputError(field + ": expected a whole number up to " + std::to_string(max));
    }
    return value;
}

int RunSelfPlay(const std::vector<std::string>& args) {
    const auto options = ParseOptions(args, {"seed", "games"}, {"quiet"});
    std::uint32_t seed = std::random_device{}();
    if (options.count("seed") != 0) {
        seed = static_cast<std::uint32_t>(ParseCount(options.at("seed"), "--seed", UINT32_MAX));
    }
    int games = 1;
    if (options.count("games") != 0) {
        games = static_cast<int>(ParseCount(options.at("games"), "--games", 1000000));
    }
    const bool quiet = options.count("quiet") != 0;
    if (!quiet) {
        std::cout << "Seed " << seed << " (W = player 1, moving to index 0; B = player 2, "
                  << "the computer's side, moving to index 23)\n\n";
    }
    bg::SelfPlay selfPlay(seed, std::cout, quiet);
    for (int game = 1; game <= games; ++game) {
        selfPlay.PlayGame(game);
    }
    std::cout << std::flush;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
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
        if (command == "help" || command == "--help" || command == "-h") {
            std::cout << kUsage;
            return 0;
        }
        std::cerr << "bgtool: unknown command '" << command << "'\n" << kUsage;
        return kBadInputStatus;
    } catch (const InputError& error) {
        std::cerr << "bgtool: " << error.what() << '\n';
        return kBadInputStatus;
    } catch (const std::exception& error) {
        std::cerr << "bgtool: internal error: " << error.what() << '\n';
        return kInternalErrorStatus;
    }
}
