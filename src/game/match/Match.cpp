/*
 * Runs a match as a state machine in which each action is allowed only in certain phases. Apply is
 * the entry for changes: it hands the action to its Do method, which either refuses and leaves the
 * state alone or moves to the next phase and returns a cue, and then records what succeeded. A
 * normal turn goes through throw, list moves, move and finish move, the last two repeating while
 * dice remain, and then end turn. The end of a game is scored in EndGame, after which the next
 * game starts or the match is won. Dice values come in with the actions, so the same setup and
 * actions lead to the same state.
 */
#include "game/match/Match.h"

#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "rules/match/StandardMoves.h"

namespace bg {

namespace {

bool IsDieValue(int value) {
    return value >= 1 && value <= 6;
}

Outcome Refuse(std::string why) {
    return Outcome{Cue::Refused, std::move(why), {}};
}

Outcome Show(Cue cue) {
    return Outcome{cue, {}, {}};
}

}  // namespace

bool SameBoard(const Board& a, const Board& b) {
    return a.points == b.points && a.checkersOnBar == b.checkersOnBar &&
           a.bearCount == b.bearCount && a.player1Turn == b.player1Turn;
}

bool Decision::operator==(const Decision& other) const {
    return turn == other.turn && side == other.side && SameBoard(board, other.board) &&
           dice == other.dice && diceLeft == other.diceLeft && moveIndex == other.moveIndex &&
           move == other.move;
}

// The setup is checked before anything is derived from it. StartGame leaves the score alone, so it
// has to be created here from the match length.
Match::Match(MatchSetup matchSetup) : setup(std::move(matchSetup)) {
    if (!setup.Valid()) {
        throw std::invalid_argument("a match needs the players its kind of match has");
    }
    score = MatchScore(setup.matchLength);
    StartGame();
}

// Resets only what belongs to one game. The score, the game number, the history, the held remote
// actions and the recorded actions are kept, because DoNextGame calls this in the middle of a
// match.
void Match::StartGame() {
    boardRep = Board();
    cube = DoublingCube();
    phase = MatchPhase::Throw;
    firstRoll = true;
    firstRollValue = {0, 0};
    diceValues = {0, 0};
    diceLeft.clear();
    validMoves.clear();
    turn = 0;
    if (setup.players[0].kind == PlayerKind::Remote) {
        // The joining device: its board shows its own side as the mover until the host's
        // first throw arrives.
        boardRep.player1Turn = false;
        phase = MatchPhase::AwaitingRemoteThrow;
    }
}

// GameOver is not included: only one game has ended there, and the match can still go on or be
// left.
bool Match::Over() const {
    return phase == MatchPhase::NotStarted || phase == MatchPhase::Won || phase == MatchPhase::Left;
}

bool Match::OwnTurnShown() const {
    if (!Online() || MoverKind() != PlayerKind::Person) {
        return false;
    }
    switch (phase) {
        case MatchPhase::Throw:
        case MatchPhase::Thrown:
        case MatchPhase::Choose:
        case MatchPhase::Moving:
        case MatchPhase::TurnOver:
        case MatchPhase::OpeningWon:
            return true;
        default:
            return false;
    }
}

bool Match::RemoteMoveExpected() const {
    return phase == MatchPhase::Choose && MoverKind() == PlayerKind::Remote;
}

// Compares addresses, not values: the argument must be a reference to an element of validMoves. A
// copy gives -1 even when it is equal, and so does a reference into an earlier list.
int Match::GetValidMoveIndex(const Move& move) const {
    for (std::size_t i = 0; i < validMoves.size(); ++i) {
        if (&validMoves[i] == &move) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// While the other device's throw is awaited, the board still shows the side that has just played,
// so the thrower is the opposite one. During the opening roll the answer is -1, which also rules
// out a double then.
int Match::SideAboutToThrow() const {
    if (firstRoll) {
        return -1;
    }
    if (phase == MatchPhase::Throw) {
        return MoverSide();
    }
    return phase == MatchPhase::AwaitingRemoteThrow ? 1 - MoverSide() : -1;
}

// The test for side >= 0 matters: SideAboutToThrow gives -1 when nobody is about to throw, and a
// side of -1 would otherwise match it.
bool Match::MayDouble(int side) const {
    return side >= 0 && side == SideAboutToThrow() &&
           cube.CanDouble(side, side, score) == CubeRefusal::None;
}

int Match::Answerer() const {
    return cube.OfferPending() ? 1 - cube.OfferedBy() : -1;
}

// ---- Actions ------------------------------------------------------------------------------

Outcome Match::Apply(const MatchAction& action) {
    // Works on a copy so that the record holds the cleaned-up action. If side 0 throws {4, -1} in
    // the opening, {4, 0} is applied and recorded; a device that passed another filler for the
    // unused die then still has an equal list of actions, which operator== compares.
    MatchAction taken = action;
    if (auto* thrown = std::get_if<ThrowAction>(&taken); thrown != nullptr && firstRoll) {
        thrown->dice[static_cast<std::size_t>(1 - MoverSide())] = 0;  // only the mover's die counts
    }
    Outcome outcome = std::visit(
        [this](const auto& a) {
            using A = std::decay_t<decltype(a)>;
            // Chosen at compile time from the action's type. The last branch takes whatever is
            // left as a LeaveAction, so a new kind of action needs its own branch before it.
            if constexpr (std::is_same_v<A, ThrowAction>) {
                return DoThrow(a);
            } else if constexpr (std::is_same_v<A, ListMovesAction>) {
                return DoListMoves();
            } else if constexpr (std::is_same_v<A, StartFirstTurnAction>) {
                return DoStartFirstTurn();
            } else if constexpr (std::is_same_v<A, MoveAction>) {
                return DoMove(a);
            } else if constexpr (std::is_same_v<A, FinishMoveAction>) {
                return DoFinishMove();
            } else if constexpr (std::is_same_v<A, EndTurnAction>) {
                return DoEndTurn();
            } else if constexpr (std::is_same_v<A, RemoteTurnAction>) {
                return DoRemoteTurn();
            } else if constexpr (std::is_same_v<A, DoubleAction>) {
                return DoDouble();
            } else if constexpr (std::is_same_v<A, TakeAction>) {
                return DoTake();
            } else if constexpr (std::is_same_v<A, DropAction>) {
                return DoDrop();
            } else if constexpr (std::is_same_v<A, NextGameAction>) {
                return DoNextGame();
            } else {
                return DoLeave(a);
            }
        },
        taken);
    // Refused actions are not recorded, so the list holds just those that changed the match.
    if (outcome) {
        actions_.push_back(taken);
    }
    return outcome;
}

// In the opening roll one side throws one die, stored at its own index, and the other side's value
// is left as it was. Later throws set both dice.
Outcome Match::DoThrow(const ThrowAction& action) {
    if (phase != MatchPhase::Throw) {
        return Refuse("no throw is due");
    }
    const int s = MoverSide();
    if (firstRoll) {
        const int die = action.dice[static_cast<std::size_t>(s)];
        if (!IsDieValue(die)) {
            return Refuse("an opening die must be 1 to 6");
        }
        diceValues[static_cast<std::size_t>(s)] = die;
        firstRollValue[static_cast<std::size_t>(s)] = die;
        diceLeft.clear();
    } else {
        if (!IsDieValue(action.dice[0]) || !IsDieValue(action.dice[1])) {
            return Refuse("dice must be 1 to 6");
        }
        diceValues = action.dice;
        // The values to play: four copies of a double.
        diceLeft = {diceValues[0], diceValues[1]};
        if (diceValues[0] == diceValues[1]) {
            diceLeft.assign(4, diceValues[0]);
        }
        // Opening dice are not counted as turns; DoStartFirstTurn counts the turn they lead to.
        ++turn;
    }
    phase = MatchPhase::Thrown;
    return Show(Cue::DiceShown);
}

// After the opening, this lists the moves for the dice. Within it, no moves are listed: the phase
// goes to TurnOver until the roll is decided.
Outcome Match::DoListMoves() {
    if (phase != MatchPhase::Thrown) {
        return Refuse("no throw lies on the board");
    }
    if (!firstRoll) {
        return List(diceLeft);
    }
    // The opening roll: player 1's die, or a tie, hands the throw to the other side.
    if (MoverSide() == 0 || firstRollValue[0] == firstRollValue[1]) {
        // Side 0 always passes the throw on, so after a tie its new die is never compared with the
        // other side's old one. For example 5 then 5 is a tie, side 0 throws again, and 6 then 2
        // decides it on side 1's throw.
        phase = MatchPhase::TurnOver;
        return Show(Cue::OpeningDie);
    }
    phase = MatchPhase::OpeningWon;
    return Show(Cue::OpeningDecided);
}

Outcome Match::DoStartFirstTurn() {
    if (phase != MatchPhase::OpeningWon) {
        return Refuse("the opening roll is not decided");
    }
    // The higher opening die starts and plays both values: {5, 2} gives the turn to player 1 with
    // 5 and 2 left. Ties never reach this phase, so the four values of a double cannot arise here.
    boardRep.player1Turn = firstRollValue[0] > firstRollValue[1];
    firstRoll = false;
    diceValues = firstRollValue;
    diceLeft = {diceValues[0], diceValues[1]};
    ++turn;
    return List(diceLeft);
}

// Callers pass diceLeft itself as `values`, so the moves must be worked out before diceLeft is
// cleared. With no legal move the remaining dice are lost and the turn is over, whether that
// happens after the throw or part way through it.
Outcome Match::List(const std::vector<int>& values) {
    validMoves = MovesInForce(boardRep, values, score.Rule());
    if (validMoves.empty()) {
        diceLeft.clear();  // forfeited
        phase = MatchPhase::TurnOver;
        return Show(Cue::NoMove);
    }
    phase = MatchPhase::Choose;
    return Show(Cue::MovesListed);
}

Outcome Match::DoMove(const MoveAction& action) {
    if (phase != MatchPhase::Choose) {
        return Refuse("no moves are listed");
    }
    if (action.index < 0 || action.index >= static_cast<int>(validMoves.size())) {
        return Refuse("move " + std::to_string(action.index) + " is not one of the " +
                      std::to_string(validMoves.size()) + " listed");
    }
    const Move& chosen = validMoves[static_cast<std::size_t>(action.index)];
    // Recorded before the move is applied, so the board and dice are those the choice was made
    // from.
    history.push_back(
        Decision{game, turn, MoverSide(), boardRep, diceValues, diceLeft, action.index, chosen});
    // A copy, because validMoves is replaced when the next moves are listed while currentMove must
    // last until DoFinishMove.
    currentMove = chosen;
    phase = MatchPhase::Moving;
    return Show(Cue::MoveUnderWay);
}

// The board changes here and not in DoMove, which leaves the old position in place while the move
// is under way. A win is tested before the remaining dice, so bearing off the last checker ends
// the game even with values left to play.
Outcome Match::DoFinishMove() {
    if (phase != MatchPhase::Moving) {
        return Refuse("no move is under way");
    }
    const bool won = boardRep.ApplyMove(currentMove);
    diceLeft = currentMove.diceValuesLeft;
    if (won) {
        return EndGame(GameResult::BorneOff(boardRep, MoverSide(), cube.Value()));
    }
    if (!diceLeft.empty()) {
        return List(diceLeft);
    }
    phase = MatchPhase::TurnOver;
    Outcome outcome = Show(Cue::TurnOver);
    if (!held.pendingDice) {
        // Only the moves of a throw held here may wait past the end of the turn.
        outcome.droppedMoves = std::exchange(held.pendingMoves, {});
    }
    return outcome;
}

// When the next side is remote the board is not turned yet: DoRemoteTurn does that once the other
// device's throw is due. SideAboutToThrow depends on this delay.
Outcome Match::DoEndTurn() {
    if (phase != MatchPhase::TurnOver) {
        return Refuse("no turn is over");
    }
    const int next = 1 - MoverSide();
    if (setup.players[static_cast<std::size_t>(next)].kind == PlayerKind::Remote) {
        phase = MatchPhase::AwaitingRemoteThrow;
        return Show(Cue::AwaitRemoteThrow);
    }
    boardRep.player1Turn = !boardRep.player1Turn;
    phase = MatchPhase::Throw;
    return Show(Cue::ThrowNext);
}

Outcome Match::DoRemoteTurn() {
    if (phase != MatchPhase::AwaitingRemoteThrow) {
        return Refuse("no throw of the other device is awaited");
    }
    boardRep.player1Turn = !boardRep.player1Turn;
    phase = MatchPhase::Throw;
    return Show(Cue::ThrowNext);
}

// The result must be recorded first, since whether the match is over and who won are read from the
// updated score. Moves still held from the other device belong to the finished game, so they are
// taken out and handed back to the caller as dropped.
Outcome Match::EndGame(const GameResult& result) {
    score.Record(result);
    lastGame = result;
    held.pendingDouble = false;
    Outcome outcome;
    if (score.Over()) {
        phase = MatchPhase::Won;
        winner = score.Winner();
        outcome = Show(Cue::Won);
    } else {
        phase = MatchPhase::GameOver;
        outcome = Show(Cue::GameOver);
    }
    outcome.droppedMoves = std::exchange(held.pendingMoves, {});
    return outcome;
}

Outcome Match::DoDouble() {
    const int side = SideAboutToThrow();
    if (side < 0) {
        return Refuse("a double is offered only before a throw of the game");
    }
    if (const CubeRefusal refusal = cube.Double(side, side, score); refusal != CubeRefusal::None) {
        return Refuse(CubeRefusalText(refusal));
    }
    // A double can be offered from Throw or from AwaitingRemoteThrow, so the phase is remembered
    // and DoTake returns to the right one. It is stored only after the cube has accepted the
    // offer.
    offeredFrom_ = phase;
    phase = MatchPhase::CubeOffered;
    return Show(Cue::DoubleOffered);
}

Outcome Match::DoTake() {
    if (phase != MatchPhase::CubeOffered) {
        return Refuse("no double waits for an answer");
    }
    cube.Take(Answerer());
    phase = offeredFrom_;
    return Show(Cue::DoubleTaken);
}

Outcome Match::DoDrop() {
    if (phase != MatchPhase::CubeOffered) {
        return Refuse("no double waits for an answer");
    }
    // The result of Pass is used without a check. This relies on DoDouble entering CubeOffered
    // only after the cube has taken the offer, so an answer is pending here.
    return EndGame(*cube.Pass(Answerer()));
}

Outcome Match::DoNextGame() {
    if (phase != MatchPhase::GameOver) {
        return Refuse("no game of the match has just ended");
    }
    ++game;
    StartGame();
    return Show(Cue::NextGame);
}

// Allowed in any phase of a running match, also between two games or while a double is open.
// Everything held from the other device is discarded, since no later action will use it.
Outcome Match::DoLeave(const LeaveAction& action) {
    if (Over()) {
        return Refuse("the match is over");
    }
    phase = MatchPhase::Left;
    leaveReason = action.reason;
    held = HeldRemoteActions{};
    return Show(Cue::Left);
}

// Checks the dice sent by the other device against the current state without changing it. With
// side 1 as the sender in the opening, {-1, 4} fits, but {4, -1} does not because the sender's own
// die is missing. After the opening both values must be 1 to 6.
bool Match::ThrowFits(const std::array<int, 2>& dice) const {
    const int sender = setup.players[0].kind == PlayerKind::Remote ? 0 : 1;
    for (int i = 0; i < 2; ++i) {
        // In the opening roll only the sender's own die is thrown; the other may be -1.
        const int value = dice[static_cast<std::size_t>(i)];
        // In GameOver firstRoll is still false from the game just ended, but the next throw to
        // arrive belongs to the opening of the next game, so it is judged as one.
        const bool opening = firstRoll || phase == MatchPhase::GameOver;
        const bool mayBeUnthrown = opening && i != sender;
        if (!IsDieValue(value) && !(mayBeUnthrown && value == -1)) {
            return false;
        }
    }
    return true;
}

// Compares the history and the recorded actions too, so two matches that reach the same position
// by different actions are not equal.
bool Match::operator==(const Match& other) const {
    return setup == other.setup && phase == other.phase && SameBoard(boardRep, other.boardRep) &&
           diceValues == other.diceValues && diceLeft == other.diceLeft &&
           firstRoll == other.firstRoll && firstRollValue == other.firstRollValue &&
           validMoves == other.validMoves && currentMove == other.currentMove &&
           turn == other.turn && winner == other.winner && leaveReason == other.leaveReason &&
           score == other.score && cube == other.cube && game == other.game &&
           lastGame == other.lastGame && offeredFrom_ == other.offeredFrom_ &&
           history == other.history && held == other.held && actions_ == other.actions_;
}

}  // namespace bg
