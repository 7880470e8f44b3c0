// Game, a match that survives the app: a match played here is kept (MatchKeeper) after its
// start, every throw and every move, and the next start goes straight back into it: the
// board, the dice at rest, whose turn, the names, the level and the speed, and the flow
// carries on from where it rested. An online match is kept by the online side, which asks
// for it before anything leaves for the other device, and goes back into it in any phase (a
// throw or a move under way too). Also taking a person's move of the turn back, and playing
// the same match again from its end screen.
#include <utility>

#include "engine/SceneObject.h"
#include "game/Game.h"
#include "game/LanguageHelper.h"
#include "game/MatchMessenger.h"
#include "game/OnlineSession.h"

namespace bg {

// ---- Kept across runs ---------------------------------------------------------------------

// At start-up: the match an earlier run kept, if there is one to go back into.
void Game::LoadSavedMatch() {
    if (seams.saveStore == nullptr) {
        return;
    }
    keeper_ = std::make_unique<MatchKeeper>(*seams.saveStore);
    onDiceStaged.Subscribe([this] { KeepMatch(); });
    onMoveFinished.Subscribe([this] { KeepMatch(); });
    if (std::optional<SavedMatch> saved = keeper_->Load()) {
        ResumeMatch(std::move(*saved));
    }
    if (seams.session != nullptr) {
        seams.session->KeepMatchesIn(*seams.saveStore);  // it starts after the game
    }
}

// After the start, every throw and move, and the end of a match played here.
void Game::KeepMatch() {
    if (keeper_ != nullptr && !match_.Online()) {
        keeper_->Keep(match_, pace_.speed);
    }
}

void Game::ResumeMatch(SavedMatch saved) {
    match_ = std::move(saved.match);
    pace_.speed = saved.speed;
    menus_.ChooseFor(match_.setup);
    menus_.ShowScreen(Screen::Opening);  // the menu's objects go, the match's come
    menus_.ShowScreen(Screen::MatchMoving);
    playing_ = true;
    const bool twoHere = match_.setup.gameOption == GameType::TwoPlayer;
    const bool client = match_.Online() && !GetIsServer();
    hud_.PreparePlates(client, twoHere);
    camera_.StartMatch(client, twoHere, 0.0f, 0.0f);
    camera_.OpenLidAtOnce();
    hud_.SetPlayerName(1, match_.setup.players[0].name);
    hud_.SetPlayerName(2, match_.setup.players[1].name);
    for (const int player : {1, 2}) {
        engine::SceneObject& plate = *hud_.Plate(player);
        plate.transform.localScale = {0.0f, 0.0f, 1.0f};  // they pop up with the next throw
        plate.SetActive(true);
    }
    board_.MakeRoomForCube(!match_.score.IsSingleGame());
    board_.PlaceCheckersOn(match_.boardRep);
    board_.cupAndDice.ShowAtRest(match_);
    GoOnFromPhase();
}

// The flow of a match gone back into goes on from its phase.
void Game::GoOnFromPhase() {
    const bool inHand = diceInHand_[0] != kDieNotThrown || diceInHand_[1] != kDieNotThrown;
    if (match_.Online() && match_.firstRoll && match_.firstRollValue == std::array<int, 2>{0, 0} &&
        !diceAwaited_ && !inHand) {
        // Online, before a game's first throw: the ready handshake, as at the end of the
        // opening (the checkers are on the board already); the host then throws.
        if (GetIsServer()) {
            seams.messenger->SendServerReady();
        } else {
            seams.messenger->SendClientReady();
        }
        return;
    }
    switch (match_.phase) {
        case MatchPhase::Throw:
            if (diceAwaited_ || inHand) {
                StartMatchSequence(RollDice());  // online: the throw under way, its deal asked
            } else {
                BeginTurn();  // the cube first, where the mover may double
            }
            break;
        case MatchPhase::Thrown:
            StartMatchSequence(TakeThrow());
            break;
        case MatchPhase::OpeningWon:
            StartMatchSequence(StartFirstTurn());
            break;
        case MatchPhase::Choose:
            HighlightValidMoves();  // the person's markers, or the computer's move
            break;
        case MatchPhase::Moving:
            board_.StartMove(match_.currentMove, match_.boardRep);  // its flight again
            break;
        case MatchPhase::AwaitingRemoteThrow:
            board_.cupAndDice.HideDice();
            TakeHeldRemoteTurn();
            break;
        case MatchPhase::CubeOffered:
            AwaitAnswer();  // the panel for a person here, or the computer's answer
            break;
        case MatchPhase::GameOver:
            board_.cupAndDice.HideAll();
            StartMatchSequence(BetweenGames());  // the card again, then the next game
            break;
        default:  // a turn over: the change of turn shows next
            StartMatchSequence(SwitchPlayer());
            break;
    }
}

// ---- An online match kept across runs --------------------------------------------------------

std::optional<SavedOnlineMatch> Game::OnlineMatchToKeep() const {
    if (!playing_ || !match_.Online() || match_.Over()) {
        return std::nullopt;
    }
    return SavedOnlineMatch{SavedMatch{match_, pace_.speed}, diceInHand_, diceAwaited_};
}

void Game::ResumeOnlineMatch(SavedOnlineMatch kept) {
    diceInHand_ = kept.diceInHand;
    diceAwaited_ = kept.diceAwaited;
    ResumeMatch(std::move(kept.kept));
}

void Game::ShowRejoinFailed() {
    EndLeftMatch(LeaveReason::Abandoned, seams.texts->GetTextValue("rejoin failed"));
}

// ---- Taking a move back ---------------------------------------------------------------------

bool Game::UndoAllowed() const {
    return match_.CanUndo();
}

void Game::UndoButtonPressed() {
    if (!match_.CanUndo() || board_.Flight().Travelling()) {
        return;
    }
    const Decision undone = match_.history.back();
    // The change of turn waiting after the last move, and the buttons of the choice.
    StopMatchSequences();
    board_.markers.Destroy(true, true);
    board_.markers.Deselect();
    match_.Undo();
    board_.TakeBackChecker(undone);
    KeepMatch();
    HighlightValidMoves();
}

// ---- The same match again -----------------------------------------------------------------

void Game::PlayAgainButtonPressed() {
    if (!playing_ || match_.phase != MatchPhase::Won) {
        return;
    }
    if (match_.Online()) {
        // A new match once the other player presses too; too late, or alone: the menu.
        if (!seams.session->PlayAgain()) {
            BackButtonPressed();
            return;
        }
        const int opponent = GetIsServer() ? 2 : 1;
        hud_.SetPlayAgainCaption(
            seams.texts->Format("waiting to play again", {hud_.PlateName(opponent)}));
        return;
    }
    board_.cupAndDice.HideDice();
    menus_.ShowScreen(Screen::Starting);
    StartSequence(StartAfterInterstitial());
}

void Game::StartRematch() {
    // The new match's connection is made; its start then runs as any online match's.
    StopMatchSequences();
    hud_.SetPlayAgainCaption(seams.texts->GetTextValue("play again"));
    menus_.ShowScreen(Screen::Connecting);
    // The won match's card and trophy go: the spinner shows over the board alone.
    for (engine::SceneObject* won : {hud_.endScreen, hud_.trophy}) {
        if (won != nullptr) {
            won->SetActive(false);
        }
    }
}

}  // namespace bg
