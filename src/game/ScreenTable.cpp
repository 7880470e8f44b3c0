// The screen table: for every screen, which of the menu, match and message objects it
// shows, which it hides and which it leaves as the screen before left them (the privacy and
// sound buttons, for instance, stay through the menu screens and are only hidden by a match
// start and shown again by the top menu after a match).
#include <cstdint>

#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Label.h"
#include "engine/SceneObject.h"
#include "game/AdBreaks.h"
#include "game/ComputerOpponent.h"
#include "game/MatchHud.h"
#include "game/MatchPlayView.h"
#include "game/ReviewView.h"
#include "game/MenuScreens.h"

namespace bg {

namespace {

enum class Cell : std::uint8_t {
    No,        // hidden
    Yes,       // shown
    Kept,      // as the screen before left it
    Online,    // shown in an online match only, kept otherwise (the emoji controls)
    Required,  // shown when the consent service requires it (the privacy-options button)
    Strong,    // shown while the strong computer can be played (the level choice)
    Hint,      // shown while a person here is to move and the strong player can advise
    Undo,      // shown while a person here may take a move of this turn back
};
constexpr Cell N = Cell::No;
constexpr Cell Y = Cell::Yes;
constexpr Cell K = Cell::Kept;
constexpr Cell O = Cell::Online;
constexpr Cell R = Cell::Required;
constexpr Cell S = Cell::Strong;
constexpr Cell H = Cell::Hint;
constexpr Cell U = Cell::Undo;

using enum Screen;

struct Row {
    Screen screen;
    Cell topOptions;        // top: option buttons 0, 1, 2
    Cell twoPlayerOptions;  // two: option buttons 3, 4
    Cell back;              // bck
    Cell view;              // vw
    Cell play;              // ply: the play button, the animation-speed and length choices
    Cell nameField1;        // nm1
    Cell nameField2;        // nm2
    Cell joinCodeField;     // cod
    Cell joinCodePanel;     // pnl: the host's join code
    Cell loadingScreen;     // lds
    Cell spinner;           // spn
    Cell privacy;           // prv
    Cell privacyOptions;    // pro
    Cell sound;             // snd
    Cell endScreen;         // end
    Cell trophy;            // tro
    Cell emojis;            // emo: the emoji button and both bubbles (either way the choice closes)
    Cell loading;           // run: the spinner turns; Yes starts it from its first frame
    Cell pipPlates;         // pip: each side's pips and turn beside its tray
    Cell title;             // ttl: the game's name over the menus
    Cell level;             // lvl: the computer's level choice
    Cell hint;              // hnt: the hint button
    Cell undo;              // und: the undo button
    Cell playAgain;         // agn: the end screen's "Play again"
    Cell cube;              // cub: match play's cube panel (double or roll, take or pass)
    Cell exportFile;        // exp: the finished match's save button (and the review's beside it)
    Cell review;            // rev: the review's panel
};

// clang-format off
constexpr Row kScreens[] = {
    //                   top two bck vw  ply nm1 nm2 cod pnl lds spn prv pro snd end tro emo run pip ttl lvl hnt und agn cub exp rev
    {Menu,               Y,  N,  N,  K,  N,  N,  N,  N,  N,  N,  K,  K,  K,  K,  K,  K,  K,  N,  K,  Y,  N,  N,  N,  N,  N,  N,  N},
    {MenuAfterMatch,     Y,  K,  K,  K,  K,  K,  K,  K,  K,  K,  K,  Y,  R,  Y,  K,  K,  K,  K,  K,  Y,  K,  N,  N,  N,  N,  N,  N},
    {TwoPlayerChoice,    N,  Y,  Y,  K,  N,  N,  N,  N,  K,  K,  K,  K,  K,  K,  K,  K,  K,  K,  K,  Y,  N,  K,  K,  K,  N,  N,  N},
    {SetupComputer,      N,  N,  Y,  K,  Y,  Y,  N,  N,  K,  K,  K,  K,  K,  K,  K,  K,  K,  K,  K,  N,  S,  K,  K,  K,  N,  N,  N},
    {SetupOnline,        N,  N,  Y,  K,  Y,  Y,  N,  N,  K,  K,  K,  K,  K,  K,  K,  K,  K,  K,  K,  N,  N,  K,  K,  K,  N,  N,  N},
    {SetupTwoHere,       N,  N,  Y,  K,  Y,  Y,  Y,  N,  K,  K,  K,  K,  K,  K,  K,  K,  K,  K,  K,  N,  N,  K,  K,  K,  N,  N,  N},
    {SetupJoinCode,      N,  N,  Y,  K,  Y,  Y,  N,  Y,  K,  K,  K,  K,  K,  K,  K,  K,  K,  K,  K,  N,  N,  K,  K,  K,  N,  N,  N},
    {Starting,           K,  K,  K,  K,  N,  N,  N,  N,  K,  K,  K,  K,  K,  K,  K,  K,  K,  K,  K,  N,  N,  K,  K,  K,  N,  N,  N},
    {Connecting,         K,  K,  K,  K,  N,  N,  N,  N,  K,  Y,  Y,  K,  K,  K,  K,  K,  K,  Y,  K,  N,  N,  K,  K,  K,  N,  N,  N},
    {ConnectingWithCode, K,  K,  K,  K,  K,  K,  K,  K,  Y,  K,  K,  K,  K,  K,  K,  K,  K,  K,  K,  K,  K,  K,  K,  K,  N,  N,  N},
    {Message,            K,  K,  K,  K,  N,  N,  N,  N,  K,  Y,  N,  K,  K,  K,  K,  K,  K,  N,  K,  N,  N,  K,  K,  K,  N,  N,  N},
    {Opening,            N,  N,  N,  K,  K,  K,  K,  K,  N,  N,  K,  N,  N,  N,  N,  N,  K,  N,  Y,  N,  N,  N,  N,  N,  N,  N,  N},
    {MatchMoving,        K,  K,  N,  N,  K,  K,  K,  K,  K,  K,  K,  K,  K,  K,  K,  K,  K,  K,  K,  K,  K,  N,  N,  N,  N,  N,  N},
    {MatchChoosing,      K,  K,  Y,  Y,  K,  K,  K,  K,  K,  K,  K,  K,  K,  K,  K,  K,  O,  K,  K,  K,  K,  H,  U,  N,  N,  N,  N},
    {CubeChoice,         K,  K,  Y,  Y,  K,  K,  K,  K,  K,  K,  K,  K,  K,  K,  K,  K,  O,  K,  K,  K,  K,  N,  N,  N,  Y,  N,  N},
    {GameOverCard,       K,  K,  Y,  N,  K,  K,  K,  K,  K,  K,  K,  K,  K,  K,  Y,  N,  O,  K,  K,  K,  K,  N,  N,  N,  N,  N,  N},
    {MatchWon,           K,  K,  Y,  K,  K,  K,  K,  K,  K,  K,  K,  K,  K,  K,  Y,  Y,  K,  K,  N,  K,  K,  N,  N,  Y,  N,  Y,  N},
    {Review,             K,  K,  Y,  K,  K,  K,  K,  K,  K,  K,  K,  K,  K,  K,  N,  N,  K,  K,  N,  K,  K,  N,  N,  N,  N,  N,  Y},
    {OpponentLeft,       K,  K,  Y,  N,  K,  K,  K,  K,  K,  K,  K,  K,  K,  K,  Y,  K,  N,  K,  N,  K,  K,  N,  N,  N,  N,  N,  N},
    {Returning,          K,  K,  N,  N,  K,  K,  K,  K,  K,  K,  K,  K,  K,  K,  N,  N,  N,  K,  N,  K,  K,  N,  N,  N,  N,  N,  N},
};
// clang-format on

const Row& RowOf(Screen screen) {
    for (const Row& row : kScreens) {
        if (row.screen == screen) {
            return row;
        }
    }
    return kScreens[0];  // every screen has its row (the table lists them all)
}

engine::SceneObject* ObjectOf(const engine::Component* component) {
    return component != nullptr ? &component->Object() : nullptr;
}

void SetShown(engine::SceneObject* object, bool shown) {
    if (object != nullptr) {
        object->SetActive(shown);
    }
}

}  // namespace

void MenuScreens::ShowScreen(Screen screen) {
    const Row& row = RowOf(screen);
    screen_ = screen;
    const bool privacyOptionsRequired =
        seams_.adBreaks != nullptr && seams_.adBreaks->PrivacyOptionsRequired();
    const bool strongAvailable = computer_.State().strongAvailable;
    auto apply = [&](engine::SceneObject* object, Cell cell) {
        if (cell != Cell::Kept && cell != Cell::Online) {
            SetShown(object, cell == Cell::Yes ||
                                 (cell == Cell::Required && privacyOptionsRequired) ||
                                 (cell == Cell::Strong && strongAvailable) ||
                                 (cell == Cell::Hint && flow_.HintAllowed()) ||
                                 (cell == Cell::Undo && flow_.UndoAllowed()));
        }
    };
    for (std::size_t i = 0; i < optionButtons.size(); ++i) {
        apply(optionButtons[i], i <= 2 ? row.topOptions : row.twoPlayerOptions);
    }
    apply(hud_.backButton, row.back);
    apply(hud_.viewButton, row.view);
    apply(playButton, row.play);
    apply(speedChoice, row.play);
    apply(lengthChoice, row.play);
    apply(ObjectOf(nameInput1), row.nameField1);
    apply(ObjectOf(nameInput2), row.nameField2);
    apply(ObjectOf(joinCodeInputText), row.joinCodeField);
    apply(joinCodePanel, row.joinCodePanel);
    apply(loadingScreen, row.loadingScreen);
    apply(ObjectOf(loadingSprite), row.spinner);
    apply(privacyButton, row.privacy);
    apply(privacyOptionsButton, row.privacyOptions);
    apply(ObjectOf(audioButton), row.sound);
    // The menu's own buttons: with the game's name.
    apply(settingsButton, row.title);
    apply(rulesButton, row.title);
    apply(hud_.endScreen, row.endScreen);
    apply(hud_.trophy, row.trophy);
    for (engine::SceneObject* plate : hud_.feedback.pipPlates) {
        apply(plate, row.pipPlates);
    }
    apply(gameTitle, row.title);
    apply(levelChoice, row.level);
    apply(hud_.hintButton, row.hint);
    apply(hud_.undoButton, row.undo);
    apply(hud_.playAgainButton, row.playAgain);
    apply(matchPlay_.cubePanel, row.cube);
    apply(matchPlay_.exportButton, row.exportFile);
    apply(review_.panel, row.review);
    // An online attempt's message may be tried again.
    SetShown(retryButton, screen == Screen::Message && choice_.gameOption == GameType::MultiPlayer);
    if (row.emojis == Cell::No || (row.emojis == Cell::Online && flow_.MatchOnline())) {
        hud_.EnableEmojis(row.emojis == Cell::Online);
    }
    if (row.loading != Cell::Kept) {
        loading_ = row.loading == Cell::Yes;
        if (loading_) {
            loadingCounter_ = 0;
            loadingTimer_ = 0.0f;
        }
    }
}

}  // namespace bg
