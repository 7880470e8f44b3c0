/*
 * Replays the match's actions on a fresh Match and turns them into game records. Rolls, moves and
 * cube actions are read off the replay just before each action is applied, while the move list and
 * the side concerned still stand. What an action brings about, such as the first turn, a new game
 * or a result, is read just after it.
 */
#include "game/match/MatchExport.h"

#include <type_traits>
#include <variant>

#include "rules/match/MatchFile.h"

namespace bg {

namespace {

// Must be given a match standing at the start of a game, since the score is copied as the score
// before it.
GameRecord GameStartingAt(const Match& match) {
    GameRecord game;
    game.scoreBefore = match.score.Score();
    game.crawford = match.score.IsCrawfordGame();
    return game;
}

}  // namespace

MatchRecord RecordOf(const Match& match) {
    MatchRecord record;
    record.length = match.setup.matchLength;
    record.names = {match.setup.players[0].name, match.setup.players[1].name};
    Match replay(match.setup);
    record.games.push_back(GameStartingAt(replay));
    // The throw whose moves are being played, in the current game's actions.
    std::size_t roll = 0;
    for (const MatchAction& action : match.Actions()) {
        GameRecord& game = record.games.back();
        using Kind = RecordedAction::Kind;
        // Opening throws, ties included, add nothing here; the deciding dice are added once the
        // first turn starts.
        if (const auto* thrown = std::get_if<ThrowAction>(&action);
            thrown != nullptr && !replay.firstRoll) {
            roll = game.actions.size();
            game.actions.push_back(RecordedAction::Roll(replay.MoverSide(), thrown->dice, {}));
        } else if (const auto* move = std::get_if<MoveAction>(&action)) {
            const auto index = static_cast<std::size_t>(move->index);
            // A negative index becomes huge in the cast, so this check catches it too, as it does
            // a move with no roll before it.
            if (roll >= game.actions.size() || index >= replay.validMoves.size()) {
                break;  // a record its replay does not follow: written up to there
            }
            game.actions[roll].moves.push_back(replay.validMoves[index]);
        } else if (std::holds_alternative<DoubleAction>(action)) {
            game.actions.push_back(RecordedAction::Cube(Kind::Double, replay.SideAboutToThrow()));
        } else if (std::holds_alternative<TakeAction>(action)) {
            game.actions.push_back(RecordedAction::Cube(Kind::Take, replay.Answerer()));
        } else if (std::holds_alternative<DropAction>(action)) {
            game.actions.push_back(RecordedAction::Cube(Kind::Pass, replay.Answerer()));
        }
        if (!replay.Apply(action)) {
            break;
        }
        if (std::holds_alternative<StartFirstTurnAction>(action)) {
            // The opening dice: player 1's first, as the first turn plays them.
            roll = game.actions.size();
            // Opening dice 3 and 5 become one roll of 3 and 5 for player 2.
            game.actions.push_back(
                RecordedAction::Roll(replay.MoverSide(), replay.firstRollValue, {}));
        } else if (std::holds_alternative<NextGameAction>(action)) {
            record.games.push_back(GameStartingAt(replay));
        }
        // Goes through back() because adding a game may move the vector's elements and leave
        // `game` dangling. A match that was left is in neither phase, so its unfinished game keeps
        // no result.
        const bool ended = replay.phase == MatchPhase::GameOver || replay.phase == MatchPhase::Won;
        if (ended && !record.games.back().result) {
            record.games.back().result = replay.lastGame;
        }
    }
    return record;
}

std::string MatchFileOf(const Match& match) {
    return WriteMatchFile(RecordOf(match));
}

}  // namespace bg
