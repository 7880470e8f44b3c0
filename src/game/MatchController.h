// MatchController: what the online side may ask of `Game`: the texts of the loading and
// message screens, the names, the join code, the emojis, the start and the end of a match,
// and the throws and moves received from the other device. `Game` implements it; the online
// match component calls it with the messages it has read from the wire (what they say is
// checked by `Game` before it is used).
#pragma once

#include <optional>
#include <string>

#include "game/MatchMessages.h"
#include "game/save/SavedMatch.h"

namespace bg {

class MatchController {
public:
    virtual ~MatchController() = default;

    // ---- Screens and texts
    virtual void SetMessage(const std::string& message) = 0;
    // The message screen with `s`, spinner hidden.
    virtual void ShowErrorMessage(const std::string& s) = 0;
    virtual void SetPlayerName(int player, const std::string& n) = 0;
    virtual void ShowJoinCode(const std::string& joinCode) = 0;
    // Emoji `emojiIndex` on bubble `player` (0 the opponent's, 1 this device's own).
    virtual void ShowEmoji(int player, int emojiIndex) = 0;

    // ---- The match
    virtual void StartGame() = 0;
    // The host starts the online opening roll.
    virtual void StartFirstDiceRoll() = 0;
    // The other device's throw and move; ones that do not fit the match are ignored.
    virtual void DoMultiplayerDice(const DiceMessage& m) = 0;
    virtual void DoMultiplayerMove(const MoveMessage& m) = 0;
    // Match play: the other device's double or answer; one the rules refuse is ignored.
    virtual void DoMultiplayerCube(const CubeMessage& m) = 0;
    // The host's length and score: before the match the length it is to be played to, as
    // each later game begins the score both devices must agree on.
    virtual void DoMultiplayerScore(const ScoreMessage& m) = 0;
    // The other device has gone: the end screen naming plate `p`.
    virtual void LeaveGame(int p) = 0;
    // The relay's dice for this device's throw (DiceDealing::RequestDice).
    virtual void DiceDealt(int die0, int die1) = 0;
    // Every die of the won match has been checked against the relay's seed: the end
    // screen's mark.
    virtual void ShowDiceVerified() = 0;
    // The other device broke the rules and the match has been left: the end screen says so.
    virtual void ShowRulesBroken() = 0;
    // The other device lost its connection: its seat is held for `graceSeconds`, this device
    // says so, counting down, until it is back (OpponentBack) or gone (LeaveGame).
    virtual void OpponentAway(double graceSeconds) = 0;
    virtual void OpponentBack() = 0;
    // The match is over (won or left), or none has started (`gameFinished`).
    virtual bool IsGameFinished() const = 0;
    // The back button's action (also run when the app is sent to the background, unless a
    // match is being played).
    virtual void BackButtonPressed() = 0;
    // A match is on the board and not over: going to the background leaves it as it is (one
    // here is kept across runs; an online one's seat is held through a lost connection).
    virtual bool MatchInPlay() const = 0;

    // Both players of the won online match play again: the game waits for the new match's
    // connection, whose start then runs as any online match's.
    virtual void StartRematch() = 0;

    // ---- An online match kept across runs
    // The online match on the board as a restarted process goes back into it; nothing while
    // none is being played (before its start, once it is over).
    virtual std::optional<SavedOnlineMatch> OnlineMatchToKeep() const = 0;
    // Goes back into the online match a killed run kept, its seat being taken back.
    virtual void ResumeOnlineMatch(SavedOnlineMatch kept) = 0;
    // The seat of the match gone back into could not be taken back: the match ends so.
    virtual void ShowRejoinFailed() = 0;
};

}  // namespace bg
