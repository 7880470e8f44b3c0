// Game: the start of a match (its setup from the menu's choice, the lid opening, the camera
// coming to the board, the checkers flying in), the view and back buttons, and the return to
// the menu.
#include "engine/Scene.h"
#include "engine/Wait.h"
#include "game/AdBreaks.h"
#include "game/Game.h"
#include "game/LanguageHelper.h"
#include "game/MatchMessenger.h"
#include "game/OnlineSession.h"

namespace bg {

namespace {

constexpr float kLidSeconds = 2.0f;
constexpr float kCameraMoveSeconds = 2.0f;
constexpr float kViewSwitchSeconds = 0.75f;

// Checkers fly in one pair per 1/30 s and out one pair per 0.22/15 s.
constexpr float kEntryStartDelay = 1.2f;
constexpr float kEntryStepSeconds = 1.0f / 30.0f;
constexpr float kExitStepSeconds = 0.22f / 15.0f;
constexpr float kAfterEntrySeconds = 1.0f;
constexpr float kBeforeMenuSeconds = 1.0f;
constexpr float kMenuCameraSettleSeconds = 2.5f;

}  // namespace

// ---- A match on this device, after its interstitial ------------------------------------------

void Game::StartLocalMatch() {
    StartSequence(StartAfterInterstitial());
}

engine::Task<void> Game::StartAfterInterstitial() {
    if (seams.adBreaks != nullptr) {
        co_await seams.adBreaks->ShowInterstitial(false);
    }
    StartGame();
}

// ---- Match start ----------------------------------------------------------------------------

void Game::StartGame() {
    menus_.ShowScreen(Screen::Opening);
    const MenuScreens::MenuChoice& choice = menus_.Choice();
    const GameType type = choice.gameOption;
    const bool client = type == GameType::MultiPlayer && !GetIsServer();
    const bool twoHere = type == GameType::TwoPlayer;
    playing_ = true;

    hud_.PreparePlates(client, twoHere);
    camera_.StartMatch(client, twoHere, pace_.Seconds(kCameraMoveSeconds),
                       pace_.Seconds(kLidSeconds));
    board_.PlaceCheckersForMatch();

    // Online the names have been exchanged onto the plates already.
    const ComputerLevel level = computer_.State().level;
    switch (type) {
        case GameType::OnePlayer:
            match_ =
                bg::Match(MatchSetup::AgainstComputer(
                              menus_.StoredNameOr("PlayerName1", "player 1"),
                              seams.texts->GetTextValue(ComputerOpponent::NameKey(level)), level)
                              .WithLength(choice.matchLength));
            break;
        case GameType::TwoPlayer:
            match_ = bg::Match(MatchSetup::TwoHere(menus_.StoredNameOr("PlayerName1", "player 1"),
                                                   menus_.StoredNameOr("PlayerName2", "player 2"))
                                   .WithLength(choice.matchLength));
            break;
        case GameType::MultiPlayer:
            // The joining device plays the host's length.
            match_ = bg::Match(
                MatchSetup::Online(!client, choice.isLan, hud_.PlateName(1), hud_.PlateName(2))
                    .WithLength(client ? choice.hostsLength : choice.matchLength));
            break;
    }
    board_.MakeRoomForCube(!match_.score.IsSingleGame());
    if (type != GameType::MultiPlayer) {
        hud_.SetPlayerName(1, match_.setup.players[0].name);
        hud_.SetPlayerName(2, match_.setup.players[1].name);
    }
    KeepMatch();
    MoveCheckers(true, pace_.Seconds(kEntryStartDelay));
}

// Only the entry's handle is kept, because the entry ends by starting the match and
// BackButtonPressed must be able to stop it. The exit is left to run out.
void Game::MoveCheckers(bool on, float initialDelay) {
    engine::SequenceHandle handle = StartSequence(MoveCheckersSequence(on, initialDelay));
    if (on) {
        checkersEntry_ = handle;
    }
}

engine::Task<void> Game::MoveCheckersSequence(bool on, float initialDelay) {
    co_await engine::Wait(initialDelay);
    if (on) {
        board_.ShowCheckers(true);
    }
    const float step = pace_.Seconds(on ? kEntryStepSeconds : kExitStepSeconds);
    for (std::size_t pair = 0; pair < BoardView::kCheckers; ++pair) {
        board_.StartPair(pair);
        co_await engine::Wait(step);
    }
    if (!on) {
        co_return;
    }
    co_await engine::Wait(pace_.Seconds(kAfterEntrySeconds));
    if (!match_.Online()) {
        StartMatchSequence(RollDice());
    } else if (GetIsServer()) {
        seams.messenger->SendServerReady();
    } else {
        seams.messenger->SendClientReady();
    }
}

// ---- During a match -------------------------------------------------------------------------

// Timed sequence: shows the back and view buttons (and online the emoji controls).
engine::Task<void> Game::ShowGameButtons(float delay) {
    co_await engine::Wait(delay);
    menus_.ShowScreen(Screen::MatchChoosing);
}

void Game::ViewButtonPressed() {
    menus_.ShowScreen(Screen::MatchMoving);
    camera_.SwitchView(pace_.Seconds(kViewSwitchSeconds));
    StartMatchSequence(ShowGameButtons(pace_.Seconds(kViewSwitchSeconds)));
}

// ---- Back and the return to the menu --------------------------------------------------------

void Game::BackButtonPressed() {
    if (menus_.Choice().gameOption == GameType::MultiPlayer) {
        seams.session->LeaveSession();
    }
    if (!playing_) {
        menus_.ShowScreen(Screen::Menu);
        return;
    }
    if (board_.Layout().back2Menu) {
        // Already returning (the app was paused during the return): one return is enough.
        return;
    }

    // Nothing of the abandoned match may carry on: no pending first roll, throw, change of
    // turn, computer move or checker flight.
    checkersEntry_.Stop();
    StopMatchSequences();
    board_.markers.Destroy(true, true);
    hud_.ShrinkPlates();
    menus_.ShowScreen(Screen::Returning);
    board_.LeaveBoard();
    match_.Leave(LeaveReason::Abandoned);
    KeepMatch();  // a match left is not gone back into
    board_.cupAndDice.SlideDiceOff();
    MoveCheckers(false, 0.0f);
    returnToMenu_.Stop();
    returnToMenu_ = StartSequence(ShowMenuSequence());
}

engine::Task<void> Game::ShowMenuSequence() {
    co_await engine::Wait(pace_.Seconds(kBeforeMenuSeconds));
    board_.ShowCheckers(false);
    board_.cupAndDice.HideAll();
    camera_.ReturnToMenu(pace_.Seconds(kCameraMoveSeconds), pace_.Seconds(kLidSeconds));
    co_await engine::Wait(pace_.Seconds(kMenuCameraSettleSeconds));
    playing_ = false;
    if (seams.adBreaks != nullptr) {
        co_await seams.adBreaks->ShowInterstitial(true);
    }
    menus_.ShowScreen(Screen::MenuAfterMatch);
}

}  // namespace bg
