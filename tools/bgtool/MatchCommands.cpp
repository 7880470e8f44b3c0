/*
 * Answers three commands: duels of whole matches, the cube decision at a score, and the export of
 * a saved match. The helpers at the top turn option text and files into rules objects (score,
 * cube, chances, match) and report bad input as InputError. The Run functions pass those objects
 * to the rules and write the answer to stdout only at the end, so input that is refused leaves no
 * half answer there. The commands share no state, only these helpers.
 */
#include "MatchCommands.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "Duel.h"
#include "InputError.h"
#include "MatchDuel.h"
#include "RulesJson.h"
#include "ToolOptions.h"
#include "game/match/MatchExport.h"
#include "game/match/MatchText.h"
#include "game/save/SaveEnvelope.h"
#include "game/save/SavedMatch.h"
#include "rules/match/CubeDecisions.h"
#include "rules/match/MatchEquityTable.h"
#include "rules/strong/CubeChances.h"

namespace bg {

namespace {

// Gives --match as a length of at least 2. Without the option Count falls back to kSingleGame, and
// the check below covers that value and a typed one alike.
int ReadLength(const CommandOptions& options) {
    const auto length = static_cast<int>(
        options.Count("match", MatchScore::kSingleGame, MatchScore::kLongestMatch));
    if (length < 2) {
        throw InputError("--match: expected a match length from 2 to " +
                         std::to_string(MatchScore::kLongestMatch));
    }
    return length;
}

// "3,1" as two whole numbers.
std::array<int, 2> ReadPair(const std::string& text, const std::string& field) {
    // Splits at the first comma, so "3,1" becomes 3 and 1. The limit of 1000 keeps the casts to
    // int lossless; ReadScore then holds the points against the match length.
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos) {
        throw InputError(field + ": expected two numbers as A,B");
    }
    return {static_cast<int>(CommandOptions::ParseCount(text.substr(0, comma), field, 1000)),
            static_cast<int>(CommandOptions::ParseCount(text.substr(comma + 1), field, 1000))};
}

// The match score of --match, --score and --crawford.
MatchScore ReadScore(const CommandOptions& options) {
    const int length = ReadLength(options);
    const std::array<int, 2> points = ReadPair(options.Text("score", "0,0"), "--score");
    // A side that already has the full length has won, so there is no game left to decide: in a
    // match to 7, "7,3" is refused and "6,3" is accepted.
    if (points[0] >= length || points[1] >= length) {
        throw InputError("--score: the match is over at " + std::to_string(length) + " points");
    }
    // True when a side needs exactly one point, such as 6 in a match to 7. Only then can the game
    // be the Crawford game or a later one.
    const bool matchPointLess = points[0] == length - 1 || points[1] == length - 1;
    if (options.Has("crawford") && !matchPointLess) {
        throw InputError("--crawford: only when a side is 1 point from the match");
    }
    // The points alone can't tell the Crawford game from those after it. At 6,3 in a match to 7,
    // --crawford gives Game and its absence gives After; at 5,3 neither side is one point away, so
    // the stage is Before.
    const MatchScore::Crawford stage = !matchPointLess           ? MatchScore::Crawford::Before
                                       : options.Has("crawford") ? MatchScore::Crawford::Game
                                                                 : MatchScore::Crawford::After;
    // The options don't say how many games led to the score, so this is only 0 or 1: 0,0 gives 0,
    // and a score with points on it, such as 3,1, gives 1, as points take at least one game to
    // win.
    const int gamesPlayed = points[0] + points[1] > 0 ? 1 : 0;
    try {
        return MatchScore::Restore(length, points, stage, gamesPlayed);
    } catch (const std::invalid_argument& error) {
        // Restore has the last word on whether the parts fit together; its refusal becomes an
        // input error that keeps its reason.
        throw InputError(std::string("--score: ") + error.what());
    }
}

// Builds the cube from --cube and --owner. Players are 1 and 2 on the command line but sides 0 and
// 1 in the rules, so "--cube 4 --owner 2" restores a cube of 4 held by side 1.
DoublingCube ReadCube(const CommandOptions& options) {
    const auto value = static_cast<int>(options.Count("cube", 1, DoublingCube::kMaxValue));
    const std::string owner = options.Text("owner", value == 1 ? "none" : "");
    // -1 stands for the middle and -2 for text that names no owner. The two must stay apart, as -1
    // goes on to Restore while -2 is refused here.
    const int side = owner == "1" ? 0 : owner == "2" ? 1 : owner == "none" ? -1 : -2;
    if (side == -2) {
        throw InputError("--owner: expected 1 or 2 (the cube above 1 has an owner)");
    }
    try {
        return DoublingCube::Restore(value, side, -1);
    } catch (const std::invalid_argument&) {
        throw InputError("--cube: expected 1 in the middle, or 2, 4 ... 64 with --owner");
    }
}

// "W,WG,WB,LG,LB": the five chances, each in [0, 1], cumulative as GameOutcomes holds them.
GameOutcomes ReadChances(const std::string& text) {
    std::array<double, 5> values{};
    std::istringstream in(text);
    for (double& value : values) {
        std::string part;
        // Fails when the text runs out before the fifth number, so "0.6,0.2" is reported as too
        // short a list when the third is read.
        if (!std::getline(in, part, ',')) {
            throw InputError("--chances: expected five numbers W,WG,WB,LG,LB");
        }
        try {
            std::size_t used = 0;
            value = std::stod(part, &used);
            // stod stops at the first character it can't use, so comparing `used` with the size
            // refuses "0.5x". The range is written as a negated "inside" test because NaN compares
            // false with everything and would slip past "below 0 or above 1".
            if (used != part.size() || !(value >= 0.0 && value <= 1.0)) {
                throw std::invalid_argument("range");
            }
        } catch (const std::exception&) {
            // Catches the throw above as well as stod's own exceptions for text that is no number
            // or is out of range, so all of these give the same message.
            throw InputError("--chances: '" + part + "' is not a chance from 0 to 1");
        }
    }
    const GameOutcomes chances{values[0], values[1], values[2], values[3], values[4]};
    // Each figure includes the rarer ones within it, and gammons lost are bounded by the games
    // lost. With 0.6 wins the losses are 0.4, so a loseGammon of 0.3 passes and 0.5 is refused.
    if (chances.winGammon > chances.win || chances.winBackgammon > chances.winGammon ||
        chances.loseGammon > 1.0 - chances.win || chances.loseBackgammon > chances.loseGammon) {
        throw InputError("--chances: gammons within wins, backgammons within gammons");
    }
    return chances;
}

std::string ChancesJson(const GameOutcomes& c) {
    return "{\"win\":" + Share(c.win) + ",\"winGammon\":" + Share(c.winGammon) +
           ",\"winBackgammon\":" + Share(c.winBackgammon) +
           ",\"loseGammon\":" + Share(c.loseGammon) +
           ",\"loseBackgammon\":" + Share(c.loseBackgammon) + "}";
}

// A saved match: the game's save document (sealed, with the animation speed), or the match
// text alone.
Match ReadSavedMatch(const std::string& path) {
    // 16 << 20 is 16,777,216 bytes, or 16 MiB.
    constexpr std::streamsize kLargestSave = 16 << 20;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw InputError("cannot open " + path);
    }
    std::string text(std::istreambuf_iterator<char>(in), {});
    if (static_cast<std::streamsize>(text.size()) > kLargestSave) {
        throw InputError(path + ": larger than any saved match");
    }
    try {
        // The beginning of the text decides the format. rfind with position 0 can match only at
        // the very start, so the same words further on don't count. The sealed form is opened
        // first, and its payload is parsed like the unsealed document with a speed line.
        if (text.rfind("backgammon-save ", 0) == 0) {
            const OpenedEnvelope opened = SaveEnvelope::Open(text);
            if (!opened.ok) {
                throw InputError(path + ": " + opened.problem);
            }
            return SavedMatchText::Parse(opened.payload).match;
        }
        if (text.rfind("speed ", 0) == 0) {
            return SavedMatchText::Parse(text).match;
        }
        return MatchText::Parse(text);
    } catch (const MatchTextError& error) {
        // Adds the path, which the parser's own message has no way to know.
        throw InputError(path + ": " + error.what());
    }
}

}  // namespace

int RunMatchDuel(const CommandOptions& options, std::array<Level, 2> levels,
                 const Evaluators& evaluators, std::uint64_t matches, std::uint64_t seed,
                 int threads) {
    const int length = ReadLength(options);
    // Both levels are checked before the first match starts, so an unsuitable second level doesn't
    // cost a long run.
    for (const Level level : levels) {
        if (!PlaysMatches(level)) {
            throw InputError(std::string("--match: level ") + LevelName(level) +
                             " does not play matches (normal|strong)");
        }
    }
    const MatchDuel::Result result =
        MatchDuel::Run(levels[0], levels[1], evaluators, length, matches, seed, threads);
    // Unfinished matches are left out of the rate and the interval. With 60 and 38 wins and 2
    // unfinished, the first rate is 60/98, printed as 0.6122.
    const std::uint64_t decided = result.wins[0] + result.wins[1];
    const auto side = [&](std::size_t index) {
        const std::uint64_t wins = result.wins[index];
        const auto interval = WilsonInterval95(wins, decided);
        // With nothing decided the rate is given as 0 rather than dividing by zero, which would
        // print a NaN that JSON can't hold.
        const double rate = decided == 0 ? 0.0 : static_cast<double>(wins) / decided;
        return std::string("{\"level\":\"") + LevelName(levels[index]) +
               "\",\"wins\":" + std::to_string(wins) + ",\"rate\":" + Share(rate) + ",\"ci95\":[" +
               Share(interval[0]) + "," + Share(interval[1]) + "]}";
    };
    std::cout << "{\"matches\":" << matches << ",\"length\":" << length << ",\"seed\":" << seed
              << ",\"p1\":" << side(0) << ",\"p2\":" << side(1)
              << ",\"unfinished\":" << result.unfinished << ",\"games\":" << result.games
              << ",\"doubles\":" << result.doubles << ",\"passes\":" << result.passes << "}\n"
              << std::flush;
    return 0;
}

int RunCube(const std::vector<std::string>& args) {
    const CommandOptions options(
        args, {"position", "match", "score", "cube", "owner", "level", "chances", "weights"},
        {"crawford"});
    const Board board = RulesJson::ParsePosition(
        ParseJsonOption(options.Required("position"), "--position"), "--position");
    // Asked for only to insist on the option; ReadScore reads its value again through ReadLength.
    options.Required("match");
    const MatchScore score = ReadScore(options);
    const DoublingCube cube = ReadCube(options);
    const Level level = ReadLevel(options, "level", false);
    const int onRoll = board.player1Turn ? 0 : 1;

    // The object is left open here; each branch below adds its fields, and the closing brace comes
    // with the final output.
    std::string out = "{\"level\":\"" + std::string(LevelName(level)) + "\"";
    // Legality comes before strategy: when the side may not double, the answer gives the reason
    // and no network is loaded.
    const CubeRefusal refusal = cube.CanDouble(onRoll, onRoll, score);
    if (refusal != CubeRefusal::None) {
        out += ",\"double\":false,\"refusal\":\"" + std::string(CubeRefusalText(refusal)) + "\"";
    } else if (level == Level::Normal) {
        if (options.Has("chances")) {
            throw InputError("--chances: only the strong level reads chances");
        }
        const CubeDecision decision = CubeDecisions::Normal(board, score, cube);
        out += std::string(",\"double\":") + (decision.doubles ? "true" : "false") +
               ",\"take\":" + (decision.takes ? "true" : "false");
    } else {
        const MatchEquityTable& table = MatchEquityTable::Measured();
        // Chances given by the caller replace the evaluation, so no weights are read then.
        // Otherwise the loaded evaluators are a temporary that lives until this whole
        // initialisation ends, long enough for CubeChances to use the dereferenced evaluator.
        const GameOutcomes chances =
            options.Has("chances") ? ReadChances(options.Required("chances"))
                                   : CubeChances(*LoadEvaluators(options, {Level::Strong}).current,
                                                 board, table.Values(score, cube.Value(), onRoll));
        const CubeDecision decision = CubeDecisions::Strong(table, score, cube, onRoll, chances);
        // The strong answer also carries the three values compared and the chances behind them, so
        // a caller can see how close the decision was.
        out += std::string(",\"double\":") + (decision.doubles ? "true" : "false") +
               ",\"take\":" + (decision.takes ? "true" : "false") +
               ",\"noDouble\":" + Share(decision.noDouble) +
               ",\"doubleTake\":" + Share(decision.doubleTake) +
               ",\"doublePass\":" + Share(decision.doublePass) +
               ",\"chances\":" + ChancesJson(chances);
    }
    std::cout << out << "}\n" << std::flush;
    return 0;
}

int RunExport(const std::vector<std::string>& args) {
    // args[0] is the command itself, so exactly one more word is expected, and one starting with
    // "--" is taken for a mistyped option rather than a file.
    if (args.size() != 2 || args[1].rfind("--", 0) == 0) {
        throw InputError("export: expected the saved match's file: bgtool export FILE");
    }
    std::cout << MatchFileOf(ReadSavedMatch(args[1])) << std::flush;
    return 0;
}

}  // namespace bg
