// Game: the game's one controller, a component on the board's scene object (the markers' and
// the online component's gameScript). It holds the match (Match) and plays it: its timed
// sequences take the match's actions when their waits and animations end, and hand what the
// match answers to the views (GameViews.h). Everything runs on the main thread (taps, the
// per-frame step, the sequences and received messages take turns), so nothing is locked. The
// other device, the online session and the interstitials are reached only through `seams`; the
// online side calls Game through Controller(), the match's buttons through Buttons().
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
#include "game/GameViews.h"
#include "game/MatchButtons.h"
#include "game/MatchController.h"
#include "game/MatchHud.h"
#include "game/MatchPlayView.h"
#include "game/MenuScreens.h"
#include "game/Pace.h"
#include "game/ReviewView.h"
#include "game/match/Match.h"
#include "game/save/MatchKeeper.h"
#include "game/save/SavedMatch.h"

namespace bg {

class CheckerHighlight;
class GameTestAccess;

class Game : public engine::Component,
             private MatchController,
             private MenuScreens::Flow,
             private MatchButtons {
public:
    using GameType = bg::GameType;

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
    GameViews Views() { return {board_, menus_, hud_, matchPlay_, camera_, computer_, review_}; }
    // What the online side may ask of the game, and what the match's buttons ask.
    MatchController& Controller() { return *this; }
    MatchButtons& Buttons() { return *this; }
    // A match is on the board, from its start until the return to the menu has finished.
    bool IsPlaying() const { return playing_; }
    // This device hosts the online session (it plays player 1).
    bool GetIsServer() const;

    // ---- The engine
    void Awake() override;
    void Start() override;
    void Update(float dt) override;

    // ---- Taps: the markers and the view button
    void CheckerSelected(CheckerHighlight& checkerH);
    // The one entry for carrying out a move of the list: a tapped destination or arrow, the
    // computer's choice and the other device's move.
    void MoveSelected(const Move& move);
    void ViewButtonPressed();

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

    // ---- MatchButtons (hint: Game.cpp; undo, again: GameResume.cpp; others: GameMatchPlay.cpp)
    void HintButtonPressed() override;
    void UndoButtonPressed() override;
    void PlayAgainButtonPressed() override;
    void DoubleButtonPressed() override;
    void RollButtonPressed() override;
    void TakeButtonPressed() override;
    void PassButtonPressed() override;
    void ExportButtonPressed() override;
    // The review in GameReview.cpp.
    void ReviewButtonPressed() override;
    void ReviewNextPressed() override;
    void ReviewClosePressed() override;

    // ---- Kept across runs (GameResume.cpp)
    void LoadSavedMatch();
    void KeepMatch();
    void ResumeMatch(SavedMatch saved);
    void GoOnFromPhase();
    std::optional<SavedOnlineMatch> OnlineMatchToKeep() const override;
    void ResumeOnlineMatch(SavedOnlineMatch kept) override;
    void ShowRejoinFailed() override;
    void StartRematch() override;

    // ---- Turn sequence and dice (GameTurns.cpp)
    // Timed sequences; start them with StartMatchSequence so that leaving can stop them.
    engine::Task<void> RollDice();
    engine::Task<void> TakeThrow();
    engine::Task<void> StartFirstTurn();
    engine::Task<void> SwitchPlayer();
    engine::Task<void> DoComputerMove();
    engine::Task<void> PlayForcedMove();
    void StartMatchSequence(engine::Task<void> sequence);
    bool MatchSequencesRunning() const;
    void StopMatchSequences();
    bool ThrowWasDealt(const std::array<int, 2>& values);
    void StageOpponentThrow(const std::array<int, 2>& values);
    void TakeHeldRemoteTurn();

    // ---- Move selection and execution (GameMoves.cpp)
    void HighlightValidMoves();
    void FinishedMove();
    void PlayRemoteMove(int index);
    void EndLeftMatch(LeaveReason reason, const std::string& message);
    void UpdateStrongPlayer();
    // The board of the review's page: its mistake's position, or the match's end.
    void ShowReviewedBoard();

    // ---- Match play (GameMatchPlay.cpp)
    void BeginTurn();
    engine::Task<void> ComputerTurnStart();
    void AwaitAnswer();
    engine::Task<void> ComputerAnswers();
    void AfterTake();
    void GameEnded(Cue cue);
    engine::Task<void> BetweenGames();
    void ShowMatchOver();

    // ---- Start-up, match start and return (GameMenu.cpp)
    engine::Task<void> StartAfterInterstitial();
    void MoveCheckers(bool on, float initialDelay);
    engine::Task<void> MoveCheckersSequence(bool on, float initialDelay);
    engine::Task<void> ShowGameButtons(float delay);
    engine::Task<void> ShowMenuSequence();

    Pace pace_;
    bg::Match match_;
    bool playing_ = false;
    // The dice of the coming throw that did not come from this device's own draw: dealt by
    // the relay for its own online throw, or received from the other device.
    std::array<int, 2> diceInHand_{kDieNotThrown, kDieNotThrown};
    bool diceAwaited_ = false;  // online: this device's throw waits for the relay's deal
    ComputerOpponent computer_{*this};
    MatchHud hud_{*this, pace_, seams};
    MatchPlayView matchPlay_{*this, seams, hud_};
    ReviewView review_{seams};
    BoardView board_{*this, pace_};
    CameraViews camera_{*this};
    MenuScreens menus_{*this, *this, seams, pace_, hud_, matchPlay_, computer_, review_};
    std::unique_ptr<MatchKeeper> keeper_;

    std::vector<engine::SequenceHandle> matchSequences_;
    engine::SequenceHandle checkersEntry_;  // the opening's flight-in and first roll
    engine::SequenceHandle returnToMenu_;
};

}  // namespace bg
