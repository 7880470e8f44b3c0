// Game: start-up, the per-frame step, and what the online side asks of it about the screens,
// names and emojis; the strong player's work each frame and the hint.
#include "game/Game.h"

#include <cstdio>
#include <optional>

#include "engine/AudioSource.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "game/LanguageHelper.h"
#include "game/OnlineSession.h"

namespace bg {

// ---- Start-up and the per-frame step --------------------------------------------------------

void Game::Awake() {
    menus_.Awake();
}

void Game::Start() {
    GetScene().System().SetKeepScreenOn(true);
    std::vector<engine::AudioSource*> sources = Object().GetComponents<engine::AudioSource>();
    if (sources.size() >= 4) {
        hud_.finishSound = sources[0];
        board_.cupAndDice.cupSound = sources[1];
        board_.bounceSound = sources[2];
        hud_.emojiSound = sources[3];
    }
    board_.markers.RecordPlaces();
    board_.cupAndDice.RecordPlaces();
    camera_.RecordMenuPose();
    board_.CreateCheckers();
    computer_.Load();
    review_.Offer(computer_.State().strongAvailable);
    menus_.Start();
    board_.ShowCheckers(false);
    LoadSavedMatch();
}

void Game::Update(float dt) {
    if (!playing_) {
        camera_.Orbit(dt);
        menus_.UpdateSpinner(dt);
        return;
    }
    board_.UpdatePairs(dt);
    if (board_.cupAndDice.Update(dt)) {
        hud_.ShrinkPlateAfterLanding(match_.MoverSide());
    }
    // A flight's end is handled in the frame after its progress reaches 1.
    if (board_.Flight().moveChecker && board_.UpdateHop(dt, match_.boardRep, match_.currentMove)) {
        FinishedMove();
    }
    if (board_.Flight().offBar && board_.UpdateDirectFlight(dt)) {
        FinishedMove();
    }
    if (match_.Online()) {
        hud_.UpdateEmojis(dt);
    }
    matchPlay_.Update(dt, match_, menus_.Shown(), camera_.mainCam);
    hud_.UpdateFeedback(dt, match_, board_, computer_.State().strongAvailable && !match_.Online(),
                        matchPlay_.KeepOff());
    UpdateStrongPlayer();
    // The review lives while its screen shows.
    if (review_.Active() && menus_.Shown() != Screen::Review) {
        review_.End();
    } else if (review_.Update()) {
        ShowReviewedBoard();
    }
}

bool Game::GetIsServer() const {
    return seams.session != nullptr && seams.session->IsServer();
}

// ---- What the online side asks --------------------------------------------------------------

void Game::SetMessage(const std::string& message) {
    menus_.SetMessage(message);
}

void Game::ShowErrorMessage(const std::string& s) {
    menus_.ShowErrorMessage(s);
}

void Game::SetPlayerName(int player, const std::string& n) {
    hud_.SetPlayerName(player, n);
}

void Game::ShowJoinCode(const std::string& joinCode) {
    menus_.ShowJoinCode(joinCode);
}

void Game::ShowEmoji(int player, int emojiIndex) {
    hud_.ShowEmoji(player, emojiIndex);
}

void Game::ShowDiceVerified() {
    if (menus_.Shown() == Screen::MatchWon) {
        hud_.ShowDiceVerified();  // only a won match's end screen carries the mark
    }
}

// ---- The strong computer and the hint -------------------------------------------------------

// The checker markers are there only while a person on this device is to tap one.
bool Game::HintAllowed() const {
    return computer_.State().strongAvailable && !match_.Online() && board_.markers.Shown();
}

void Game::HintButtonPressed() {
    if (!HintAllowed() || board_.markers.State().hintedMove >= 0) {
        return;
    }
    computer_.AskHint();
    UpdateStrongPlayer();  // a quick decision glows at once
}

// Each frame: the strong player's slices for the computer's move or an asked hint.
void Game::UpdateStrongPlayer() {
    if (computer_.Think(match_)) {
        board_.markers.ShowHint(static_cast<int>(computer_.TakeHint(match_)), match_);
    }
    // What the hint would have gained over the turn played, said where it is worth saying.
    constexpr double kShownLoss = 0.005;
    if (const std::optional<double> lost = computer_.TakeVerdict(); lost && *lost >= kShownLoss) {
        char amount[16];
        std::snprintf(amount, sizeof amount, "%.2f", *lost);
        hud_.feedback.ShowNotice(seams.texts->Format("hint lost", {amount}));
    }
}

}  // namespace bg
