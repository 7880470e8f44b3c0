// Match: one match as a plain value: its setup, the board, the dice, whose turn it is, the
// opening roll, where the flow stands (`phase`), the winner, every decision taken, and what
// the other device sent before this board was ready for it. It knows nothing of the scene,
// the clock or the network.
//
// It changes only through actions (MatchAction): `Apply` checks that the action is allowed
// in the current phase, changes the match and answers what the views must show next (`Cue`).
// The views keep the timing: they take each action when its wait or animation is over.
// Every applied action is kept (`Actions`), so replaying them on a match made from the same
// setup gives every state again; MatchText saves a match as its setup and actions and
// restores it by that replay.
//
// Phases of one turn:  Throw --throw--> Thrown --list--> Choose --move--> Moving --finish-->
// Choose (dice left) | TurnOver | Won;  TurnOver --end turn--> Throw (the other side), or,
// online when the other device throws next, AwaitingRemoteThrow --remote turn--> Throw.
// The opening roll: each side's Throw/Thrown/list leads to TurnOver until the two dice
// differ, then OpeningWon --start first turn--> Choose.
//
// Match play (setup.matchLength above 1) plays games until a side has the length: the player
// about to throw (in Throw, or online the other device's player in AwaitingRemoteThrow) may
// double when the cube allows it: --double--> CubeOffered --take--> back where it was, or
// --drop--> the game ends. A game that ends leaves the match in GameOver (the between-games
// card) --next game--> the next game's opening roll, or, once a side has won the match, in
// Won. The moves listed are those of the rule in force (the standard rule in a match). The
// single game is a match of length 1: no cube, the seed's free rule, Won after one game.
//
// Undo is not an action either: it takes the mover's last move of the turn out of the record,
// as if it had never been chosen, so the record still replays to the match as it stands.
//
// The remote inbox (`held`) is not an action: the online side asks what to do with each
// throw or move the other device sends (ReceiveThrow, ReceiveMove) and takes back what was
// held once the board is ready for it (TakeHeldThrow, TakeHeldMove).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "game/match/MatchAction.h"
#include "game/match/MatchSetup.h"
#include "rules/Board.h"
#include "rules/Move.h"
#include "rules/match/DoublingCube.h"
#include "rules/match/GameResult.h"
#include "rules/match/MatchScore.h"

namespace bg {

enum class MatchPhase : std::uint8_t {
    NotStarted,           // no match has been made (a default Match)
    Throw,                // the mover is to throw
    Thrown,               // the mover's dice lie on the board, not yet taken
    Choose,               // the mover's legal moves are listed
    Moving,               // the chosen move (currentMove) is being carried out
    TurnOver,             // the mover's turn (or opening die) is over; the turn changes next
    OpeningWon,           // the opening dice differ: the higher side starts next
    AwaitingRemoteThrow,  // online: the other device throws next; the board keeps this side
    Won,                  // a side has won the match (`winner`); the single game: borne off
    Left,                 // the match was left (`leaveReason`)
    CubeOffered,          // a double waits for the other player's answer (`cube.OfferedBy()`)
    GameOver,             // a game of the match is over (`lastGame`), the match goes on
};

// What the views must show after an action.
enum class Cue : std::uint8_t {
    Refused,           // the action is not allowed now; nothing changed
    DiceShown,         // the thrown dice lie on the board
    MovesListed,       // the mover chooses among validMoves
    NoMove,            // the dice (left) allow no move: forfeited, the turn changes next
    OpeningDie,        // an opening die (or a tie) is recorded: the turn changes next
    OpeningDecided,    // the opening dice differ: the first turn starts next
    MoveUnderWay,      // currentMove is to be carried out
    TurnOver,          // every die of the turn has been played: the turn changes next
    Won,               // the match is won (the single game: the mover has borne off)
    ThrowNext,         // the next side throws on this device
    AwaitRemoteThrow,  // the other device throws next
    Left,              // the match is over without a winner
    DoubleOffered,     // a double waits for its answer
    DoubleTaken,       // the double is taken: the doubler throws next
    GameOver,          // a game is over and the match goes on: the between-games card
    NextGame,          // the next game's opening roll begins
};

// One decision of the match: a move chosen from the list of the board before it.
struct Decision {
    int game = 1;  // the game of the match it belongs to, from 1
    int turn = 0;  // the turn it belongs to, from 1 (the opening winner's first turn)
    int side = 0;  // the side that chose it
    Board board;   // the board before the move
    std::array<int, 2> dice{0, 0};  // the throw of the turn
    std::vector<int> diceLeft;      // the values still to play before the move
    int moveIndex = 0;              // the chosen move's index in the list
    Move move{-1, -1, false, {}, MoveType::Move};

    bool operator==(const Decision& other) const;
};

// What the other device sent before this board was ready for it.
struct HeldRemoteActions {
    // Move indices that arrived while the sender's throw or previous move was still being
    // shown here, in their order.
    std::vector<int> pendingMoves;
    // The other device's throw that arrived while this device's own turn was still shown
    // (or the between-games card, for the next game's opening die).
    std::optional<std::array<int, 2>> pendingDice;
    // The other device's double that arrived while this device's own turn was still shown.
    bool pendingDouble = false;

    bool operator==(const HeldRemoteActions&) const = default;
};

enum class RemoteVerdict : std::uint8_t {
    Ignore,  // not for this board now (`reason` says why)
    Hold,    // kept in `held` until the board is ready for it
    Play,    // the board is ready: play it now (a move: ChooseMove; a throw: RemoteTurn)
};

struct RemoteDecision {
    RemoteVerdict verdict = RemoteVerdict::Ignore;
    std::string reason;  // for Ignore: a line for the log
};

struct Outcome {
    Cue cue = Cue::Refused;
    std::string refusal;            // for Refused: why
    std::vector<int> droppedMoves;  // held moves dropped because the turn they were for ended
    explicit operator bool() const { return cue != Cue::Refused; }
};

class Match {
public:
    // No match: over, nothing to play.
    Match() = default;
    // A new match in the starting position; the setup must be Valid().
    explicit Match(MatchSetup matchSetup);

    // ---- The value (the game's own names; changed only by the actions and the remote inbox)
    MatchSetup setup;
    MatchPhase phase = MatchPhase::NotStarted;
    Board boardRep;
    std::array<int, 2> diceValues{0, 0};  // die 0 and die 1 of the current throw
    // The values of this throw still to play, four for a double; empty once used or
    // forfeited, and during the opening roll.
    std::vector<int> diceLeft;
    bool firstRoll = false;                               // the opening roll is still being decided
    std::array<int, 2> firstRollValue{0, 0};              // each side's opening die, index = side
    std::vector<Move> validMoves;                         // the legal moves of the current step
    Move currentMove{-1, -1, false, {}, MoveType::Move};  // the move being carried out
    int turn = 0;     // turns begun in this game since its opening roll was decided
    int winner = -1;  // the side that won the match, -1 while none has
    // Match play: the score (the single game is a match of length 1), the cube of this game,
    // the game being played (from 1) and how the last game ended.
    MatchScore score;
    DoublingCube cube;
    int game = 1;
    std::optional<GameResult> lastGame;
    LeaveReason leaveReason = LeaveReason::Abandoned;  // when phase is Left
    std::vector<Decision> history;
    HeldRemoteActions held;

    // ---- Reading it
    int MoverSide() const { return boardRep.player1Turn ? 0 : 1; }
    PlayerKind MoverKind() const {
        return setup.players[static_cast<std::size_t>(MoverSide())].kind;
    }
    bool Online() const { return setup.gameOption == GameType::MultiPlayer; }
    // Won, left, or never started.
    bool Over() const;
    // Online: the mover is this device's person and its turn (from its throw until its
    // change of turn has been shown) is still on the board.
    bool OwnTurnShown() const;
    // Online: the other device's move may be played now.
    bool RemoteMoveExpected() const;
    // Online, and this device's person is the mover.
    bool IsMyTurnOnline() const { return Online() && MoverKind() == PlayerKind::Person; }
    // Position of `move` in validMoves by identity, -1 when it is not one of them.
    int GetValidMoveIndex(const Move& move) const;
    // The side whose throw comes next and who may double before it: the mover in Throw,
    // online the other device's side in AwaitingRemoteThrow; -1 otherwise and in the
    // opening roll.
    int SideAboutToThrow() const;
    // Whether `side` may double now (the cube's rules, and its throw is next).
    bool MayDouble(int side) const;
    // The side that answers the pending double, -1 when none is pending.
    int Answerer() const;
    const std::vector<MatchAction>& Actions() const { return actions_; }

    // ---- Actions
    Outcome Apply(const MatchAction& action);
    Outcome Throw(int die0, int die1) { return Apply(ThrowAction{{die0, die1}}); }
    Outcome ListMoves() { return Apply(ListMovesAction{}); }
    Outcome StartFirstTurn() { return Apply(StartFirstTurnAction{}); }
    Outcome ChooseMove(int index) { return Apply(MoveAction{index}); }
    Outcome FinishMove() { return Apply(FinishMoveAction{}); }
    Outcome EndTurn() { return Apply(EndTurnAction{}); }
    Outcome RemoteTurn() { return Apply(RemoteTurnAction{}); }
    Outcome Leave(LeaveReason reason) { return Apply(LeaveAction{reason}); }
    Outcome Double() { return Apply(DoubleAction{}); }
    Outcome Take() { return Apply(TakeAction{}); }
    Outcome Drop() { return Apply(DropAction{}); }
    Outcome NextGame() { return Apply(NextGameAction{}); }

    // ---- Taking a move back (a match on this device)
    // The mover is a person here, in a match that is not online, and has moved in this
    // turn, which has not passed yet: moves are listed for the dice left, or all are played
    // (or the rest forfeited) and the turn is not yet over.
    bool CanUndo() const;
    // Takes back the mover's last move of this turn: the board, the dice left and their
    // list are as they were before it (MovesListed), and the move is gone from the record
    // and the history.
    Outcome Undo();

    // ---- The remote inbox (online)
    // The other device's move `index` of its current list: play, hold or ignore.
    RemoteDecision ReceiveMove(int index);
    // The other device's throw (a die it did not throw in the opening is -1): play (stage
    // it: RemoteTurn, then its dice), hold, or ignore. Play and Hold leave the check of the
    // deal to the caller, who then calls HoldOrStageThrow.
    RemoteDecision ReceiveThrow(const std::array<int, 2>& dice) const;
    // After ReceiveThrow answered Play and the deal was checked: keeps the throw in `held`
    // (Hold) while this device's own turn is still shown, else answers Play.
    RemoteVerdict HoldOrStageThrow(const std::array<int, 2>& dice);
    // The held throw, once the board waits for it (AwaitingRemoteThrow); one that no longer
    // fits this board (a die not thrown, held in an opening that is over) is dropped.
    std::optional<std::array<int, 2>> TakeHeldThrow();
    // The first held move, once the board expects the other device's move.
    std::optional<int> TakeHeldMove();
    // The other device's double (its player is about to throw): play (apply Double), hold
    // it while this device's own turn is still shown, or ignore it (not allowed now).
    RemoteDecision ReceiveDouble();
    // The held double, once the board waits for the other device's throw.
    bool TakeHeldDouble();
    // The other device's answer to this device's double: play (Take or Drop) or ignore.
    RemoteDecision ReceiveAnswer() const;

    bool operator==(const Match& other) const;

private:
    Outcome DoThrow(const ThrowAction& action);
    Outcome DoListMoves();
    Outcome DoStartFirstTurn();
    Outcome DoMove(const MoveAction& action);
    Outcome DoFinishMove();
    Outcome DoEndTurn();
    Outcome DoRemoteTurn();
    Outcome DoLeave(const LeaveAction& action);
    Outcome DoDouble();
    Outcome DoTake();
    Outcome DoDrop();
    Outcome DoNextGame();
    // Ends the game with `result`: the match goes on (GameOver) or is won (Won).
    Outcome EndGame(const GameResult& result);
    // Starts a game in the starting position, with its opening roll.
    void StartGame();
    // Lists the moves for `values` and answers MovesListed, or forfeits them (NoMove).
    Outcome List(const std::vector<int>& values);
    // Each die 1 to 6, but for the die the sender did not throw in the opening, -1.
    bool ThrowFits(const std::array<int, 2>& dice) const;

    std::vector<MatchAction> actions_;
    MatchPhase offeredFrom_ = MatchPhase::Throw;  // the phase a taken double returns to
};

// Whether two boards hold the same position and side to move.
bool SameBoard(const Board& a, const Board& b);

}  // namespace bg
