// Game, move selection and execution: the markers for the legal moves of the current step,
// the taps on them (or the computer's choice, or a move received from the other device),
// carrying the move out on the board and in the match, and what follows it: the next step,
// or the end of the game (GameMatchPlay.cpp).
#include "engine/Log.h"
#include "game/Game.h"
#include "game/LanguageHelper.h"
#include "game/MatchMessenger.h"

namespace bg {

namespace {

constexpr int kLeftFontSize = 60;  // the end screen naming the player who left

}  // namespace

// ---- The choices of a step ------------------------------------------------------------------

void Game::HighlightValidMoves() {
    if (match_.validMoves.empty()) {
        hud_.feedback.ShowNoMoveNotice();
        StartMatchSequence(SwitchPlayer());
        return;
    }
    if (match_.MoverKind() == PlayerKind::Remote) {
        StartMatchSequence(ShowGameButtons(0.0f));
        // Moves that arrived early, in their order; one that fits no listed move is skipped.
        while (const std::optional<int> next = match_.TakeHeldMove()) {
            PlayRemoteMove(*next);
        }
        return;
    }
    if (match_.MoverKind() == PlayerKind::Computer) {
        StartMatchSequence(DoComputerMove());
        return;
    }
    if (menus_.GetSettings().playForcedMoves && match_.validMoves.size() == 1) {
        StartMatchSequence(PlayForcedMove());
        return;
    }
    board_.markers.ShowChoices(match_);
    StartMatchSequence(ShowGameButtons(0.0f));
}

void Game::CheckerSelected(CheckerHighlight& checkerH) {
    board_.markers.Select(checkerH, match_);
}

// ---- Carrying out a move --------------------------------------------------------------------

void Game::MoveSelected(const Move& move) {
    const int index = match_.GetValidMoveIndex(move);
    if (index < 0 || match_.phase != MatchPhase::Choose) {
        engine::Log::Error("A move was selected that is not one of the listed moves");
        return;
    }
    if (match_.IsMyTurnOnline()) {
        seams.messenger->SendMove(MoveMessage{GetIsServer(), index});
    }
    match_.ChooseMove(index);  // currentMove: a copy, as the markers holding `move` go now
    computer_.Stop();
    board_.markers.Destroy(true, true);
    board_.StartMove(match_.currentMove, match_.boardRep);
    board_.markers.Deselect();
    menus_.ShowScreen(Screen::MatchMoving);
}

void Game::FinishedMove() {
    board_.RecordLanding(match_.currentMove, match_.boardRep);
    const Outcome done = match_.FinishMove();
    onMoveFinished.Raise();
    for (const int dropped : done.droppedMoves) {
        engine::Log::Info("Ignoring move message after the end of the turn: move " +
                          std::to_string(dropped));
    }
    if (done.cue == Cue::Won || done.cue == Cue::GameOver) {
        GameEnded(done.cue);
        return;
    }
    if (done.cue == Cue::TurnOver) {
        if (match_.MoverKind() == PlayerKind::Person) {
            computer_.EndTurn(match_);  // the hint's verdict, if one was taken
        }
        StartMatchSequence(SwitchPlayer());
    } else {
        HighlightValidMoves();  // the moves for the dice left, or none
    }
}

// ---- The other device's move, or its leaving -----------------------------------------------

void Game::DoMultiplayerMove(const MoveMessage& m) {
    if (m.fromHost == GetIsServer()) {
        return;  // this device's own move
    }
    PlayRemoteMove(m.moveIndex);
}

// The other device's move `index`: played, held until its list exists, or ignored.
void Game::PlayRemoteMove(int index) {
    const RemoteDecision decision = match_.ReceiveMove(index);
    if (decision.verdict == RemoteVerdict::Play) {
        MoveSelected(match_.validMoves[static_cast<std::size_t>(index)]);
    } else if (!decision.reason.empty()) {
        engine::Log::Info(decision.reason);
    }
}

void Game::LeaveGame(int p) {
    EndLeftMatch(
        LeaveReason::OpponentLeft,
        seams.texts->JoinPhrases(hud_.PlateName(p), seams.texts->GetTextValue("left the game")));
}

void Game::ShowRulesBroken() {
    EndLeftMatch(LeaveReason::RulesBroken,
                 seams.texts->GetTextValue("other device broke the rules"));
}

void Game::OpponentAway(double graceSeconds) {
    if (!match_.Over()) {
        const int opponentPlate = match_.setup.players[0].kind == PlayerKind::Remote ? 1 : 2;
        hud_.feedback.ShowAway(hud_.PlateName(opponentPlate), graceSeconds);
        hud_.ShowBack();
    }
}

void Game::OpponentBack() {
    hud_.feedback.HideAway();
}

// Ends a match the other device has left (or broken): the end screen with `message`.
void Game::EndLeftMatch(LeaveReason reason, const std::string& message) {
    match_.Leave(reason);
    // The match is over: no throw, change of turn or opening may follow on this device.
    checkersEntry_.Stop();
    StopMatchSequences();
    menus_.ShowScreen(Screen::OpponentLeft);
    board_.markers.Destroy(true, true);
    hud_.ShowEndScreen(message, kLeftFontSize);
}

}  // namespace bg
