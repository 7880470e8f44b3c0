// Game: the game's one controller, a component on the board's scene object (the markers' and
// the online component's gameScript). It holds the match (Match) and plays it: its timed
// sequences (the throw, the change of turn, the computer's move, the opening, the return to
// the menu) take the match's actions when their waits and animations end, and hand what the
// match answers to the views, each of which owns its scene objects:
//   BoardView         the checkers and their flights, the cup and dice, the move markers
//   MenuScreens       the menus, their texts and the screen table
//   MatchHud          the name plates, the end screen, the emojis, the turn feedback
//   MatchPlayView     match play's cube on the bar, cube panel, end card score and save button
//   CameraViews       the camera's views and the box's lid
//   ComputerOpponent  the computer of a match against it, and the hint
//
// Its sources: Game.cpp (start-up, the per-frame step, what the online side asks of it),
// GameTurns.cpp (the opening roll, throws, the change of turn, the computer's turn, received
// throws), GameMoves.cpp (choosing and carrying out moves, the end of a match, received
// moves), GameMenu.cpp (a match's start and entry, the view and back buttons, the return),
// GameResume.cpp (a match kept across runs, a move taken back, the same match again),
// GameMatchPlay.cpp (match play: the cube offered, taken and passed by a person, the computer
// or the other device, the between-games card and the next game, the match's end and file).
//
// Everything runs on the main thread: taps, the per-frame step, the timed sequences and the
// handlers of received messages take turns, so nothing is locked. The other device, the
// online session and the interstitials are reached only through `seams`; the online side
// calls Game through Controller().
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/SequenceHandle.h"
#include "engine/Signal.h"
#include "engine/Task.h"
#include "game/BoardView.h"
#include "game/CameraViews.h"
#include "game/ComputerOpponent.h"
#include "game/GameConnections.h"
#include "game/MatchController.h"
#include "game/MatchHud.h"
#include "game/MatchPlayView.h"
#include "game/MenuScreens.h"
#include "game/Pace.h"
#include "game/match/Match.h"
#include "game/save/MatchKeeper.h"
#include "game/save/SavedMatch.h"

namespace bg {

class CheckerHighlight;
class GameTestAccess;

// The game's views, for the builders that fill and bind them and tests that press buttons.
struct GameViews {
    BoardView& board;
    MenuScreens& menus;
    MatchHud& hud;
    MatchPlayView& matchPlay;
    CameraViews& camera;
    ComputerOpponent& computer;
};

class Game : public engine::Component, private MatchController, private MenuScreens::Flow {
public:
    using GameType = bg::GameType;

    Game();
    ~Game() override;

    // Set by the program before the scene is loaded.
    GameConnections seams;
    // Raised when a throw has been staged (its moves listed, or its opening die recorded)
    // and when a move has been applied to the board; observers compare devices here.
    engine::Signal<> onDiceStaged;
    engine::Signal<> onMoveFinished;

    // ---- The match and the views, to read
    const bg::Match& Match() const { return match_; }
    const BoardView& BoardScene() const { return board_; }
    const MenuScreens& Menus() const { return menus_; }
    const MatchHud& Hud() const { return hud_; }
    const MatchPlayView& MatchPlay() const { return matchPlay_; }
    const ComputerOpponent& Computer() const { return computer_; }
    GameViews Views() { return {board_, menus_, hud_, matchPlay_, camera_, computer_}; }
    // What the online side may ask of the game.
    MatchController& Controller() { return *this; }
    // A match is on the board, from its start until the return to the menu has finished.
    bool IsPlaying() const { return playing_; }
    // This device hosts the online session (it plays player 1).
    bool GetIsServer() const;

    // ---- The engine
    void Awake() override;
    void Start() override;
    void Update(float dt) override;

    // ---- Taps: the markers, the view and hint buttons
    void CheckerSelected(CheckerHighlight& checkerH);
    // The one entry for carrying out a move of the list: a tapped destination or arrow, the
    // computer's choice and the other device's move.
    void MoveSelected(const Move& move);
    void ViewButtonPressed();
    // Asks the strong player for the current move; its checker and destination then glow.
    void HintButtonPressed();
    // Undo: the person's last move of the turn back; "Play again": the won match afresh.
    void UndoButtonPressed();
    void PlayAgainButtonPressed();

    // ---- Taps of match play (GameMatchPlay.cpp): before a throw the mover's double or
    // throw, the other's take or pass; the finished match's file.
    void DoubleButtonPressed();
    void RollButtonPressed();
    void TakeButtonPressed();
    void PassButtonPressed();
    void ExportButtonPressed();

private:
    friend class GameTestAccess;

    // ---- MatchController (Game.cpp; the match's parts in GameTurns/GameMoves/GameMenu)
    void SetMessage(const std::string& message) override;
    void ShowErrorMessage(const std::string& s) override;
    void SetPlayerName(int player, const std::string& n) override;
    void ShowJoinCode(const std::string& joinCode) override;
    void ShowEmoji(int player, int emojiIndex) override;
    void StartGame() override;
    void StartFirstDiceRoll() override;
    void DoMultiplayerDice(const DiceMessage& m) override;
    void DoMultiplayerMove(const MoveMessage& m) override;
    void DoMultiplayerCube(const CubeMessage& m) override;
    void DoMultiplayerScore(const ScoreMessage& m) override;
    void LeaveGame(int p) override;
    void DiceDealt(int die0, int die1) override;
    void ShowDiceVerified() override;
    void ShowRulesBroken() override;
    void OpponentAway(double graceSeconds) override;
    void OpponentBack() override;
    bool IsGameFinished() const override { return match_.Over(); }
    void BackButtonPressed() override;
    bool MatchInPlay() const override { return playing_ && !match_.Over(); }

    // ---- MenuScreens::Flow
    void StartLocalMatch() override;
    bool MatchOnline() const override { return match_.Online(); }
    bool HintAllowed() const override;
    bool UndoAllowed() const override;

    // ---- Kept across runs (GameResume.cpp)
    // At start-up: the match an earlier run kept, if there is one to go back into.
    void LoadSavedMatch();
    // After the start, every throw and move, and the end of a match played here.
    void KeepMatch();
    void ResumeMatch(SavedMatch saved);

    // ---- Turn sequence and dice (GameTurns.cpp)
    // Timed sequences; start them with StartMatchSequence so that leaving can stop them.
    engine::Task<void> RollDice();
    engine::Task<void> SwitchPlayer();
    engine::Task<void> DoComputerMove();
    // A person's only legal move, played for them after a moment (a setting).
    engine::Task<void> PlayForcedMove();
    void StartMatchSequence(engine::Task<void> sequence);
    // A throw, change of turn, computer move or the showing of the game buttons is under way.
    bool MatchSequencesRunning() const;
    // Stops the throw, change of turn, computer move and flight: nothing of a left match lasts.
    void StopMatchSequences();
    // Online, and this device's person is the mover.
    bool IsMyTurnOnline() const;
    // Whether the other device's throw is its deal; when not, it is logged and the match left.
    bool ThrowWasDealt(const std::array<int, 2>& values);
    // Stages the other device's checked throw: the turn passes to it, RollDice.
    void StageOpponentThrow(const std::array<int, 2>& values);

    // ---- Move selection and execution (GameMoves.cpp)
    void HighlightValidMoves();
    // Position of `move` in validMoves by identity, -1 when it is not one of them.
    int GetValidMoveIndex(const Move& move) const;
    void FinishedMove();
    // The other device's move `index`: played, held until its list exists, or ignored.
    void PlayRemoteMove(int index);
    // Ends a match the other device has left (or broken): the end screen with `message`.
    void EndLeftMatch(LeaveReason reason, const std::string& message);
    // Each frame: the strong player's slices for the computer's move or an asked hint.
    void UpdateStrongPlayer();
    // The level of the computer of the match on the board (normal when none plays).
    ComputerLevel MatchLevel() const;

    // ---- Match play (GameMatchPlay.cpp)
    // The mover's turn begins: the cube offered first where the mover may and wants to
    // (a person chooses on the cube panel, the computer decides), else the throw.
    void BeginTurn();
    engine::Task<void> ComputerTurnStart();
    // The answer to a double: a person here on the panel, the computer after its pause;
    // the other device's answer comes as its message.
    void AwaitAnswer();
    engine::Task<void> ComputerAnswers();
    // After a take: the doubler throws (on this device, or the other device does).
    void AfterTake();
    // A game has ended (`cue` GameOver or Won): the between-games card and the next game,
    // or the match's end screen.
    void GameEnded(Cue cue);
    engine::Task<void> BetweenGames();
    void ShowMatchOver();

    // ---- Start-up, match start and return (GameMenu.cpp)
    engine::Task<void> StartAfterInterstitial();
    void MoveCheckers(bool on, float initialDelay);
    engine::Task<void> MoveCheckersSequence(bool on, float initialDelay);
    // Timed sequence: shows the back and view buttons (and online the emoji controls).
    engine::Task<void> ShowGameButtons(float delay);
    engine::Task<void> ShowMenuSequence();
    std::array<engine::SceneObject*, 2> Plates() const { return {hud_.nameBack1, hud_.nameBack2}; }

    Pace pace_;
    bg::Match match_;
    bool playing_ = false;
    // The dice of the coming throw that did not come from this device's own draw: dealt by
    // the relay for its own online throw, or received from the other device.
    std::array<int, 2> diceInHand_{kDieNotThrown, kDieNotThrown};
    bool diceAwaited_ = false;  // online: this device's throw waits for the relay's deal
    ComputerOpponent computer_;
    MatchHud hud_;
    MatchPlayView matchPlay_;
    BoardView board_;
    CameraViews camera_;
    MenuScreens menus_;
    std::unique_ptr<MatchKeeper> keeper_;

    std::vector<engine::SequenceHandle> matchSequences_;
    engine::SequenceHandle checkersEntry_;  // the opening's flight-in and first roll
    engine::SequenceHandle returnToMenu_;
};

}  // namespace bg
