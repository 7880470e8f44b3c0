/*
 * Turns a match into lines of text and builds it again by replaying them. Writing and reading both
 * step a Match through its actions, because the form of a throw line depends on the state the
 * match is in at that moment. Parse takes the lines strictly in order: header, setup, actions,
 * held lines, end. The Reader keeps the place in the text and throws on the first fault, so no
 * half-restored match is returned.
 */
#include "game/match/MatchText.h"

#include <charconv>
#include <optional>
#include <type_traits>
#include <vector>

#include "game/match/MatchTextReader.h"

namespace bg {

namespace {

using matchtext::Escaped;
using matchtext::Reader;

constexpr std::string_view kHeader = "backgammon-match";

struct Word {
    LeaveReason reason;
    std::string_view text;
};
constexpr Word kLeaveWords[] = {
    {LeaveReason::Abandoned, "abandoned"},
    {LeaveReason::OpponentLeft, "opponent-left"},
    {LeaveReason::RulesBroken, "rules-broken"},
};

// Write indexes these tables by the enum's value and Reader::Choice casts the index back, so
// moving a word changes what saved matches mean: "remote" is entry 2, as PlayerKind::Remote is 2.
constexpr std::string_view kKindWords[] = {"person", "computer", "remote"};  // PlayerKind order
constexpr std::string_view kLevelWords[] = {"normal", "strong"};             // ComputerLevel order

// ---- Writing --------------------------------------------------------------------------------

std::string ActionLine(const MatchAction& action, bool opening, int moverSide) {
    return std::visit(
        [&](const auto& a) -> std::string {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, ThrowAction>) {
                // In the opening only the mover's entry of the pair is written: side 1 throwing a
                // 4 gives "throw 4", taken from dice[1]. The side is not in the text; ReadAction
                // gets it back from the replayed match.
                if (opening) {
                    return "throw " + std::to_string(a.dice[static_cast<std::size_t>(moverSide)]);
                }
                return "throw " + std::to_string(a.dice[0]) + " " + std::to_string(a.dice[1]);
            } else if constexpr (std::is_same_v<A, ListMovesAction>) {
                return "list";
            } else if constexpr (std::is_same_v<A, StartFirstTurnAction>) {
                return "first";
            } else if constexpr (std::is_same_v<A, MoveAction>) {
                return "move " + std::to_string(a.index);
            } else if constexpr (std::is_same_v<A, FinishMoveAction>) {
                return "done";
            } else if constexpr (std::is_same_v<A, EndTurnAction>) {
                return "pass";
            } else if constexpr (std::is_same_v<A, RemoteTurnAction>) {
                return "remote";
            } else if constexpr (std::is_same_v<A, DoubleAction>) {
                return "double";
            } else if constexpr (std::is_same_v<A, TakeAction>) {
                return "take";
            } else if constexpr (std::is_same_v<A, DropAction>) {
                return "drop";
            } else if constexpr (std::is_same_v<A, NextGameAction>) {
                return "next-game";
            } else {
                for (const Word& word : kLeaveWords) {
                    if (word.reason == a.reason) {
                        return "leave " + std::string(word.text);
                    }
                }
                return "leave";
            }
        },
        action);
}

// ---- Reading --------------------------------------------------------------------------------

MatchSetup ReadSetup(Reader& reader, int version) {
    // A version 1 text leaves matchLength at its default of 1, the single game.
    MatchSetup setup;
    auto type = reader.Take();
    reader.Expect(type, "type", 2);
    const int option = reader.Number(type[1]);
    // Checked before the cast, which would turn any number into a GameType without complaint.
    if (option < 0 || option > 2) {
        reader.Fail("the type of match must be 0, 1 or 2");
    }
    setup.gameOption = static_cast<GameType>(option);
    auto lan = reader.Take();
    reader.Expect(lan, "lan", 2);
    // Compared as text, so "01" is refused here although Number would read it as 1.
    if (lan[1] != "0" && lan[1] != "1") {
        reader.Fail("lan must be 0 or 1");
    }
    setup.isLan = lan[1] == "1";
    // Version 1 knew the single game only.
    if (version >= 2) {
        auto length = reader.Take();
        reader.Expect(length, "length", 2);
        setup.matchLength = reader.Number(length[1]);
    }
    for (int side = 0; side < 2; ++side) {
        // The fifth field is the rest of the line: "side 0 person normal Ann Lee" gives five
        // fields, the last being "Ann Lee". An empty name still needs the space before it; without
        // that space there are four fields and the line is refused.
        auto fields = reader.Take(4);
        if (fields.size() < 5) {
            reader.Fail("a side takes its number, kind, level and name");
        }
        reader.Expect(fields, "side", 5);
        if (reader.Number(fields[1]) != side) {
            reader.Fail("expected side " + std::to_string(side));
        }
        MatchPlayer& player = setup.players[static_cast<std::size_t>(side)];
        player.kind = reader.Choice<PlayerKind>(fields[2], kKindWords, "kind of player");
        player.level = reader.Choice<ComputerLevel>(fields[3], kLevelWords, "computer level");
        player.name = reader.Unescaped(fields[4]);
    }
    // Each line has been read on its own by now; Valid judges them together, such as the kinds
    // against the type, and the length against kLengths. A failure names the line of side 1, the
    // last one taken.
    if (!setup.Valid()) {
        reader.Fail("these players do not make a match of type " + std::to_string(option) + " to " +
                    std::to_string(setup.matchLength) + " points");
    }
    return setup;
}

// Gives nothing when the first word is no action, but throws when a known word has wrong values.
// `match` must stand as it was just before this action, since its firstRoll and its mover decide
// how a throw is read.
std::optional<MatchAction> ReadAction(const Reader& reader,
                                      const std::vector<std::string_view>& fields,
                                      const Match& match) {
    const std::string_view word = fields[0];
    // For words that stand alone: one more field, even the empty one a trailing space makes, is
    // refused.
    auto simple = [&](MatchAction action) -> MatchAction {
        reader.Expect(fields, word, 1);
        return action;
    };
    if (word == "throw") {
        const bool opening = match.firstRoll;
        reader.Expect(fields, word, opening ? 2 : 3);
        ThrowAction thrown;
        // The single die goes to the mover's entry; the other entry keeps the value ThrowAction
        // starts with.
        if (opening) {
            thrown.dice[static_cast<std::size_t>(match.MoverSide())] = reader.Number(fields[1]);
        } else {
            thrown.dice = {reader.Number(fields[1]), reader.Number(fields[2])};
        }
        return thrown;
    }
    if (word == "move") {
        reader.Expect(fields, word, 2);
        return MoveAction{reader.Number(fields[1])};
    }
    if (word == "leave") {
        reader.Expect(fields, word, 2);
        for (const Word& w : kLeaveWords) {
            if (w.text == fields[1]) {
                return LeaveAction{w.reason};
            }
        }
        reader.Fail("\"" + Escaped(fields[1]) + "\" is not a reason to leave");
    }
    if (word == "list") {
        return simple(ListMovesAction{});
    }
    if (word == "first") {
        return simple(StartFirstTurnAction{});
    }
    if (word == "done") {
        return simple(FinishMoveAction{});
    }
    if (word == "pass") {
        return simple(EndTurnAction{});
    }
    if (word == "remote") {
        return simple(RemoteTurnAction{});
    }
    if (word == "double") {
        return simple(DoubleAction{});
    }
    if (word == "take") {
        return simple(TakeAction{});
    }
    if (word == "drop") {
        return simple(DropAction{});
    }
    if (word == "next-game") {
        return simple(NextGameAction{});
    }
    return std::nullopt;
}

// A held throw may have one die missing, so -1 passes while 0 and 7 are refused.
int HeldDie(const Reader& reader, std::string_view field) {
    const int value = reader.Number(field);
    if (value != -1 && (value < 1 || value > 6)) {
        reader.Fail("a held die must be 1 to 6, or -1");
    }
    return value;
}

}  // namespace

std::string MatchText::Write(const Match& match) {
    std::string text = std::string(kHeader) + " " + std::to_string(kVersion) + "\n";
    text += "type " + std::to_string(static_cast<int>(match.setup.gameOption)) + "\n";
    text += std::string("lan ") + (match.setup.isLan ? "1" : "0") + "\n";
    text += "length " + std::to_string(match.setup.matchLength) + "\n";
    for (std::size_t side = 0; side < 2; ++side) {
        const MatchPlayer& player = match.setup.players[side];
        text += "side " + std::to_string(side) + " " +
                std::string(kKindWords[static_cast<std::size_t>(player.kind)]) + " " +
                std::string(kLevelWords[static_cast<std::size_t>(player.level)]) + " " +
                Escaped(player.name) + "\n";
    }
    // The opening's throws carry one die: replay to know which actions are in it.
    Match replay(match.setup);
    for (const MatchAction& action : match.Actions()) {
        // The line is made before the action is applied, because it depends on the state the
        // action was taken in. Applied first, a throw could change firstRoll or the mover and be
        // written in the wrong form.
        text += ActionLine(action, replay.firstRoll, replay.MoverSide()) + "\n";
        replay.Apply(action);
    }
    // Held lines come after all the actions, since Parse refuses an action that follows one.
    for (const int index : match.held.pendingMoves) {
        text += "held-move " + std::to_string(index) + "\n";
    }
    if (match.held.pendingDice) {
        text += "held-dice " + std::to_string((*match.held.pendingDice)[0]) + " " +
                std::to_string((*match.held.pendingDice)[1]) + "\n";
    }
    if (match.held.pendingDouble) {
        text += "held-double\n";
    }
    text += "end\n";
    return text;
}

Match MatchText::Parse(std::string_view text) {
    Reader reader(text);
    auto header = reader.Take();
    // Take gives at least one field even for an empty line, so header[0] can be read before the
    // size is checked.
    if (header[0] != kHeader || header.size() != 2) {
        reader.Fail("this is not a saved match");
    }
    const int version = reader.Number(header[1]);
    if (version < 1 || version > kVersion) {
        reader.Fail("a saved match of version " + std::to_string(version) +
                    " is not known (this build reads versions 1 to " + std::to_string(kVersion) +
                    ")");
    }
    Match match(ReadSetup(reader, version));
    bool heldLines = false;
    // Left only through the end line or by an exception: when the lines run out first, Take
    // throws.
    while (true) {
        auto fields = reader.Take();
        if (fields[0] == "end") {
            reader.Expect(fields, "end", 1);
            break;
        }
        if (fields[0] == "held-move" || fields[0] == "held-dice" || fields[0] == "held-double") {
            if (!match.Online()) {
                reader.Fail("only an online match holds what the other device sent");
            }
            heldLines = true;
            if (fields[0] == "held-move") {
                reader.Expect(fields, "held-move", 2);
                // Pushed in the order of the lines, which is the order Write found them in.
                match.held.pendingMoves.push_back(reader.Number(fields[1]));
            } else if (fields[0] == "held-double") {
                reader.Expect(fields, "held-double", 1);
                if (match.held.pendingDouble) {
                    reader.Fail("a match holds one double at most");
                }
                match.held.pendingDouble = true;
            } else {
                reader.Expect(fields, "held-dice", 3);
                if (match.held.pendingDice) {
                    reader.Fail("a match holds one throw at most");
                }
                match.held.pendingDice = {HeldDie(reader, fields[1]), HeldDie(reader, fields[2])};
            }
            continue;
        }
        const std::optional<MatchAction> action = ReadAction(reader, fields, match);
        if (!action) {
            reader.Fail("\"" + Escaped(fields[0]) + "\" is not an action");
        }
        // Replaying is over once a held line has been read, so Apply never runs on a match that
        // already carries held values from the text.
        if (heldLines) {
            reader.Fail("an action after the held lines");
        }
        // An action can be well written and still be against the rules at this point. One refusal
        // ends the whole parse, and the message carries this line's number.
        if (const Outcome outcome = match.Apply(*action); !outcome) {
            reader.Fail("the rules refuse it: " + outcome.refusal);
        }
    }
    if (!reader.AtEnd()) {
        reader.Take();
        reader.Fail("nothing may follow the end line");
    }
    return match;
}

}  // namespace bg
