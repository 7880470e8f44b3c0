/*
 * Rates the decisions of a recorded match and prints them as one JSON object. RunReview parses the
 * match file, loads the strong evaluator and has each requested side reviewed; the helpers above
 * it only turn the result into JSON. SideJson builds on DecisionJson, which takes its wording from
 * Choices and, for the listed mistakes, its board from PositionJson. Sides, games and actions
 * count from 0 inside and from 1 in the output.
 */
#include "ReviewCommand.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

#include "CommandOptions.h"
#include "InputError.h"
#include "ToolOptions.h"
#include "rules/match/MatchFile.h"
#include "rules/strong/MatchReview.h"

namespace bg {

namespace {

// Writes the same form that --position reads, so a reported mistake can be handed to the other
// commands for a closer look.
nlohmann::json PositionJson(const Board& board) {
    return {{"points", board.points},
            {"bar", board.checkersOnBar},
            {"off", board.bearCount},
            {"turn", board.player1Turn ? 1 : 2}};
}

const char* KindName(ReviewedDecision::Kind kind) {
    switch (kind) {
        case ReviewedDecision::Kind::Turn:
            return "turn";
        case ReviewedDecision::Kind::Double:
            return "double";
        case ReviewedDecision::Kind::Take:
            return "take";
    }
    // Reached only by a value outside the three kinds; the switch has no default.
    return "?";
}

// What was done and what was best, in a match file's words.
std::pair<std::string, std::string> Choices(const ReviewedDecision& d) {
    // Turns compare two plays, while cube decisions compare two yes/no answers whose words depend
    // on the kind: yes is "Doubles" for one side and "Takes" for the other.
    switch (d.kind) {
        case ReviewedDecision::Kind::Turn:
            return {TurnText(d.played, d.side), TurnText(d.best, d.side)};
        case ReviewedDecision::Kind::Double:
            return {d.playedYes ? "Doubles" : "No double", d.bestYes ? "Doubles" : "No double"};
        case ReviewedDecision::Kind::Take:
            return {d.playedYes ? "Takes" : "Drops", d.bestYes ? "Takes" : "Drops"};
    }
    return {};
}

nlohmann::json DecisionJson(const ReviewedDecision& d, bool withPosition) {
    const auto [played, best] = Choices(d);
    // The error goes through Share and back so that it is a JSON number rounded to four decimals:
    // 0.123456 becomes "0.1235" and then 0.1235.
    nlohmann::json json = {
        {"game", d.game + 1}, {"action", d.action + 1}, {"kind", KindName(d.kind)},
        {"played", played},   {"best", best},           {"error", std::stod(Share(d.error))}};
    // Only a turn has dice to report; for cube decisions the key is absent, not null.
    if (d.kind == ReviewedDecision::Kind::Turn) {
        json["dice"] = d.dice;
    }
    if (withPosition) {
        json["position"] = PositionJson(d.board);
    }
    return json;
}

nlohmann::json SideJson(const SideReview& review) {
    nlohmann::json mistakes = nlohmann::json::array();
    // `biggest` holds indexes into `decisions`, not copies, so they are valid only for this same
    // review and in its order.
    for (const std::size_t i : review.biggest) {
        mistakes.push_back(DecisionJson(review.decisions[i], true));
    }
    nlohmann::json all = nlohmann::json::array();
    for (const ReviewedDecision& d : review.decisions) {
        // The full list leaves out the boards to stay short; a decision that is also among the
        // mistakes has its board there.
        all.push_back(DecisionJson(d, false));
    }
    return {{"player", review.side + 1},
            {"name", review.name},
            {"decisions", review.decisions.size()},
            {"averageError", std::stod(Share(review.averageError))},
            {"rating", review.rating->word},
            {"mistakes", mistakes},
            {"all", all}};
}

}  // namespace

int RunReview(const std::vector<std::string>& args) {
    if (args.size() < 2 || args[1].rfind("--", 0) == 0) {
        throw InputError("review: expected a match file: bgtool review FILE.mat [--player 1|2]");
    }
    // CommandOptions gets the command word and the options without the file name in between:
    // {"review", "a.mat", "--player", "2"} becomes {"review", "--player", "2"}.
    std::vector<std::string> rest = {args[0]};
    rest.insert(rest.end(), args.begin() + 2, args.end());
    const CommandOptions options(rest, {"player", "weights", "bearoff"}, {});
    // 0 means both sides and is what a missing --player gives. A typed 0 must therefore be refused
    // separately, or it would quietly pass for "both".
    const int only = static_cast<int>(options.Count("player", 0, 2));
    if (options.Has("player") && only == 0) {
        throw InputError("--player: expected 1 or 2");
    }
    std::ifstream in(args[1], std::ios::binary);
    if (!in) {
        throw InputError("review: cannot open " + args[1]);
    }
    // The extra parentheses around the first iterator keep this from being read as the declaration
    // of a function.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    MatchRecord record;
    try {
        record = ReadMatchFile(text);
    } catch (const MatchFileError& error) {
        throw InputError(args[1] + ": " + error.what());
    }
    // Loaded only after the file has been parsed, so a bad match file is reported without reading
    // the weights.
    const Evaluators evaluators = LoadEvaluators(options, {Level::Strong});
    nlohmann::json players = nlohmann::json::array();
    for (int side = 0; side < 2; ++side) {
        // `only` counts players from 1 and `side` from 0. "--player 2" reviews side 1 alone, and
        // `players` is still an array, with one element.
        if (only == 0 || only == side + 1) {
            players.push_back(SideJson(MatchReview::Review(record, *evaluators.current, side)));
        }
    }
    const nlohmann::json out = {{"length", record.length},
                                {"names", record.names},
                                {"games", record.games.size()},
                                {"players", players}};
    std::cout << out.dump() << '\n' << std::flush;
    return 0;
}

}  // namespace bg
