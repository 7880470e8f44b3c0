// Game: the single controller of the whole game, one component on the board's scene object.
//
// Its implementation is split by concern over several sources that share this header:
//   GameTurns.cpp    the turn sequence: opening roll, throws, change of turn, the computer's
//                    turn, received throws
//   GameMoves.cpp    the markers, choosing and executing moves, the end of a match, received
//                    moves
//   GameBoard.cpp    where checkers, cup and dice stand, the creation of the 30 checkers and
//                    the per-frame step
//   GameMenu.cpp     start-up, the menu, match start and return, the camera views
//   GameText.cpp     language, names, messages, sound, emojis, the join-code keypad
//   GameScreens.cpp  the screen table: what each screen shows
//   GameFeedback.cpp the turn feedback, display only: the pips and whose turn it is beside
//                    each tray, used dice dimmed, the mark of a double, the no-move notice
//   GameStrong.cpp   the strong computer: its weights, the level choice, its thinking spread
//                    over frames, and the hint
//   GameResume.cpp   the local match kept across runs and gone back into at the next start,
//                    taking a move back, and playing the same match again
//
// Its state is kept in parts, one per concern (the match and the other device's actions it
// holds back, the checker in flight, the cup and dice staging, the checkers' places and the
// registry, the markers, the screens). Outside Game the parts are read only, through the
// accessors below. The scene references are public fields: the scene builders set them.
//
// Everything runs on the main thread: taps, the per-frame step, the timed sequences and the
// handlers of received messages take turns, so nothing is locked. `Board` is the rules model
// and knows nothing of the scene; `Game` owns one per match. The other device, the relay's
// dice, the online session and the interstitials are reached only through MatchMessenger,
// DiceDealing, OnlineSession and AdBreaks; the online side calls Game through
// MatchController.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/Math.h"
#include "engine/Progress.h"
#include "engine/SequenceHandle.h"
#include "engine/Signal.h"
#include "engine/Task.h"
#include "game/MatchController.h"
#include "game/Pace.h"
#include "game/Settings.h"
#include "game/match/ComputerLevel.h"
#include "game/match/Match.h"
#include "game/save/MatchKeeper.h"
#include "game/save/SavedMatch.h"
#include "rules/Board.h"
#include "rules/Move.h"
#include "rules/strong/StrongPlayer.h"

namespace bg::platform {
class SaveStore;
}  // namespace bg::platform

namespace bg::engine {
class AudioSource;
class Image;
class InputField;
class Label;
class SceneObject;
}  // namespace bg::engine

namespace bg {

class AdBreaks;
class BearArrow;
class CheckerHighlight;
class DiceDealing;
class GameTestAccess;
class LanguageHelper;
class MatchMessenger;
class OnlineSession;
class PointHighlight;

class Game : public engine::Component, public MatchController {
public:
    using GameType = bg::GameType;

    // The screens. Each is one row of the screen table (GameScreens.cpp): which menu, match
    // and message objects it shows, hides or leaves as they were.
    enum class Screen {
        Menu,                // the top menu, reached back from another menu screen
        MenuAfterMatch,      // the top menu at the end of a return, after its interstitial
        TwoPlayerChoice,     // options 3 and 4
        SetupComputer,       // the setup screen of option 0: name field 1, play
        SetupOnline,         // option 2: name field 1, play
        SetupTwoHere,        // option 3: both name fields, play
        SetupJoinCode,       // option 4: name field 1, the join-code field, play
        Starting,            // a local match waits for its interstitial
        Connecting,          // the loading screen with the spinner
        ConnectingWithCode,  // the same with the join-code panel of a private game's host
        Message,             // the loading screen with a message, spinner hidden
        Opening,             // a match starts: the lid opens, the checkers fly in
        MatchMoving,         // back and view hidden: a checker travels or the view turns
        MatchChoosing,       // back and view shown (and the emoji controls online)
        MatchWon,            // the winner's end screen and the trophy
        OpponentLeft,        // the end screen naming the player who left
        Returning,           // the checkers fly off, the camera goes back to the menu
    };

    static constexpr int kPoints = Board::kPointCount;
    static constexpr int kCheckers = Board::kCheckersPerSide;

    // ---- What the menu has chosen for the next match
    struct MenuChoice {
        GameType gameOption = GameType::OnePlayer;
        bool isLan = false;  // online: a private match arranged by join code
    };

    // ---- The checker in flight and a hit checker flying to the bar with it
    struct CheckerFlight {
        engine::SceneObject* checker2Move = nullptr;
        int currentCheckerIndex = 0;  // the point the current hop starts from
        engine::Vec3 checkerMoveFrom{0.0f};
        engine::Vec3 checkerMoveTo{0.0f};
        engine::Progress checkerMoveValue;
        bool moveChecker = false;     // a point-by-point move is under way
        bool offBar = false;          // a single direct flight (entering or bearing off)
        bool crossBar = false;        // the current flight is lifted
        bool checkerInFront = false;  // the current hop ends on points 0-11
        bool moveBarChecker = false;  // a hit checker flies to the bar with the current flight
        engine::SceneObject* barChecker2Move = nullptr;
        engine::Vec3 barCheckerMoveFrom{0.0f};
        engine::Vec3 barCheckerMoveTo{0.0f};

        bool Travelling() const { return moveChecker || offBar; }
        // No flight: the per-frame step moves nothing and nothing lands.
        void End();
    };

    // ---- Cup and dice staging: places set by the throw, motion by the per-frame step
    struct DiceStaging {
        engine::Vec3 cupPosWhite{0.0f};  // player 1's cup place, recorded before the first frame
        engine::Vec3 cupPos{0.0f};
        engine::Vec3 cupOffPos{0.0f};
        engine::Quat cupRot{1.0f, 0.0f, 0.0f, 0.0f};
        engine::Progress cupPosValue;
        bool cupOn = false;  // the cup is coming onto the board (true) or leaving it
        std::array<engine::Vec3, 2> dicePos{engine::Vec3(0.0f), engine::Vec3(0.0f)};
        std::array<engine::Vec3, 2> diceFromPos{engine::Vec3(0.0f), engine::Vec3(0.0f)};
        std::array<engine::Vec3, 2> diceOffPos{engine::Vec3(0.0f), engine::Vec3(0.0f)};
        engine::Progress dicePosValue;
        // Per side: (body, pips) of that side's dice; side 0 white on black, side 1 the reverse.
        std::array<std::array<engine::Material, 2>, 2> diceMats;
        std::array<int, 2> diceSide{0, 0};  // whose pair each die wears now
        float firstRollOffset = -0.05f;     // z of cup and dice during the opening roll
        // The dice of the coming throw that did not come from this device's own random draw:
        // dealt by the relay for its own online throw, or received from the other device.
        std::array<int, 2> diceInHand{kDieNotThrown, kDieNotThrown};
        bool diceAwaited = false;  // online: this device's throw waits for the relay's deal
    };

    // ---- Where the checkers stand: the layout, the 30 objects and the registry
    struct CheckerLayout {
        engine::Vec3 startPos{0.2f, -0.0306f, -0.207f};  // x of point 0, lowest layer, slot 0 z
        float startPosX2 = -0.0384f;                     // x of point 6
        float checkerSizeX = 0.0f;  // checker diameter, measured from the template
        float checkerSizeY = 0.0f;  // checker thickness
        engine::Vec3 offPos{0.0f, -0.0306f,
                            -0.4f};  // player 1's off-board place (z mirrored for 2)
        std::array<engine::SceneObject*, kCheckers> checkersWhite{};
        std::array<engine::SceneObject*, kCheckers> checkersBlack{};
        std::array<std::array<int, 2>, kCheckers> checkersWhiteDefaultIndex{};  // (point, slot)
        std::array<std::array<int, 2>, kCheckers> checkersBlackDefaultIndex{};
        std::array<engine::Vec3, kCheckers> defaultPosWhite{};
        std::array<engine::Vec3, kCheckers> defaultPosBlack{};
        std::array<engine::Vec3, kCheckers> currentPosWhite{};  // where each stood when left
        std::array<engine::Vec3, kCheckers> currentPosBlack{};
        std::array<engine::Progress, kCheckers> initialPosValue{};  // entry/exit of pair i
        bool back2Menu = false;  // the pairs leave the board (true) or enter it
        // Checker registry: which object lies in slot k of point p and in bar place k of a
        // side. Counts always come from boardRep; slots at or above the count are stale.
        std::array<std::array<engine::SceneObject*, kCheckers>, kPoints> allCheckers{};
        std::array<std::array<engine::SceneObject*, kCheckers>, 2> barCheckers{};
    };

    // ---- The markers of the current step
    struct MarkerState {
        int selectedCheckerIndex = -1;
        std::vector<CheckerHighlight*> checkerHighlights;
        std::vector<PointHighlight*> pointHighlights;
        engine::Vec3 bearArrowPos{0.0f};  // player 1's arrow place; player 2's has z negated
        bool hintAsked = false;  // the hint button was tapped; the strong player works on it
        int hintedMove = -1;     // the move in validMoves whose checker and destination glow
        // A checker dragged by its marker: the checker, and where it and the marker rest.
        engine::SceneObject* draggedChecker = nullptr;
        engine::Vec3 draggedFrom{0.0f};
        engine::Vec3 draggedMarkerFrom{0.0f};
    };

    // ---- The computer's level and the strong player's work
    struct ComputerState {
        // The chosen level (stored); strong only while the strong player is available.
        ComputerLevel level = ComputerLevel::Normal;
        bool strongAvailable = false;  // its weights loaded at start-up
        bool thinking = false;  // the strong computer's pause: it thinks a few slices a frame
    };

    // ---- The screen shown and the animations of the menu
    struct ScreenState {
        Screen screen = Screen::Menu;
        int viewOption = 0;
        engine::Vec3 menuCamPos{0.0f};
        engine::Vec3 menuCamRot{0.0f};
        bool loading = false;  // the spinner turns
        int loadingCounter = 0;
        float loadingTimer = 0.0f;
        std::array<int, 2> emojiState{2, 2};  // 0 growing, 1 holding, 2 shrinking or hidden
        std::array<float, 2> emojiTimer{1.0f, 1.0f};
        engine::Vec3 lidAngles{0.0f};          // the lid's local Euler angles; only x changes
        float noMoveNoticeSeconds = 0.0f;      // the no-move notice shows while above 0
        std::array<int, 2> shownPips{-1, -1};  // the pip counts the plates show now
    };

    // =======================================================================================
    // Scene references (set by the scene builders before the scene loads)
    // =======================================================================================

    // ---- The board side
    engine::SceneObject* cup = nullptr;
    std::array<engine::SceneObject*, 2> dice{nullptr, nullptr};
    engine::Material diceMatWhite;
    engine::Material diceMatBlack;
    engine::SceneObject* nameBack1 = nullptr;  // name plates; child 0 holds the name label
    engine::SceneObject* nameBack2 = nullptr;
    engine::SceneObject* endScreen = nullptr;
    engine::Label* endText = nullptr;  // on the end screen's card: the winner, or who left
    // The end screen's small "dice verified" mark (child 0 holds its Label), shown once an
    // online match's deals have all been checked.
    engine::SceneObject* diceVerifiedMark = nullptr;
    engine::SceneObject* trophy = nullptr;
    BearArrow* bearArrow = nullptr;
    const engine::SceneObject* checkerPrefab = nullptr;
    const engine::SceneObject* highlightCheckerPrefab = nullptr;
    const engine::SceneObject* highlightPointPrefab = nullptr;
    engine::SceneObject* mainCam = nullptr;
    std::array<engine::Vec3, 2> playCamPos{engine::Vec3(0.0f), engine::Vec3(0.0f)};
    std::array<engine::Vec3, 2> playCamRot{engine::Vec3(0.0f), engine::Vec3(0.0f)};
    engine::SceneObject* boxLid = nullptr;

    // ---- Menus and screens
    std::array<engine::SceneObject*, 5> optionButtons{};  // 0 computer, 1 two-player choice,
                                                          // 2 online, 3 two here, 4 join code
    std::array<engine::Label*, 5> optionCaptions{};       // under each option's picture
    engine::SceneObject* gameTitle = nullptr;  // the game's name over the menus (child 0)
    engine::SceneObject* backButton = nullptr;
    engine::SceneObject* viewButton = nullptr;
    engine::SceneObject* playButton = nullptr;     // carries an Image
    std::array<std::string, 2> playButtonSprites;  // 0 play, 1 join with a full code
    engine::SceneObject* joinCodePanel = nullptr;
    engine::Label* showJoinCodeLabel = nullptr;            // the panel's heading
    engine::Label* showJoinCode = nullptr;                 // the code itself
    engine::SceneObject* joinCodeKeyboardPanel = nullptr;  // shown by scale 1, hidden by 0
    engine::SceneObject* loadingScreen = nullptr;
    engine::Image* loadingSprite = nullptr;
    std::array<std::string, 7> loadingSprites;
    engine::Label* messageLabel = nullptr;
    engine::SceneObject* privacyButton = nullptr;
    engine::SceneObject* privacyOptionsButton = nullptr;
    engine::Image* audioButton = nullptr;
    std::array<std::string, 2> audioSprites;        // 0 sound off, 1 sound on
    engine::SceneObject* settingsButton = nullptr;  // opens the settings screen
    engine::SceneObject* rulesButton = nullptr;     // opens the how-to-play page
    engine::InputField* nameInput1 = nullptr;
    engine::InputField* nameInput2 = nullptr;
    engine::InputField* joinCodeInputText = nullptr;
    // The setup screen's animation-speed choice (shown with the play button): its caption
    // and one button per AnimationSpeed, coloured as chosen or not.
    engine::SceneObject* speedChoice = nullptr;
    engine::Label* speedCaption = nullptr;
    std::array<engine::Image*, 2> speedButtons{};
    std::array<engine::Label*, 2> speedLabels{};
    // The computer setup's level choice: its caption and one button per ComputerLevel.
    engine::SceneObject* levelChoice = nullptr;
    engine::Label* levelCaption = nullptr;
    std::array<engine::Image*, 2> levelButtons{};
    std::array<engine::Label*, 2> levelLabels{};
    std::array<engine::Color, 2> choiceButtonColors{};  // both choices: 0 not chosen, 1 chosen
    engine::SceneObject* hintButton = nullptr;          // a match here: the strong player's hint
    // Beside the hint: takes back the person's last move of the turn (a match here). Its
    // caption (child 1) says so in the player's language.
    engine::SceneObject* undoButton = nullptr;
    engine::Label* undoCaption = nullptr;
    // On the end screen of a won match: the same match again (child 0 holds its Label).
    engine::SceneObject* playAgainButton = nullptr;
    std::vector<engine::SceneObject*> emojiButtons;  // 0 opens the choice, k sends emoji k-1
    std::array<engine::SceneObject*, 2> emoji{};     // bubbles (with an Image): 0 theirs, 1 own
    std::vector<std::string> emojiSprites;
    // ---- Turn feedback (display only)
    engine::SceneObject* noMoveNotice = nullptr;  // child 0 holds its label
    engine::SceneObject* doublesMark = nullptr;   // under the dice of a double, "x2"
    // Per side, beside its tray, in its checkers' colour: child 0 (the fill) holds the pip
    // count (child 0) and its caption (child 1); the plate's own image is its frame.
    std::array<engine::SceneObject*, 2> pipPlates{};
    std::array<engine::Color, 2> pipPlateColors{};  // the frame: 0 waiting, 1 to move
    // Where the plates go (FeedbackPlacement): the middle of player 1's tray (player 2's
    // has z negated) and two opposite corners of the box, in the world.
    engine::Vec3 trayMiddle{0.0f};
    std::array<engine::Vec3, 2> boxCorners{engine::Vec3(0.0f), engine::Vec3(0.0f)};

    // The game's texts; set before the scene is loaded. Awake chooses their language.
    LanguageHelper* texts = nullptr;
    // The strong player's weights file (WeightsFile), with the bear-off database
    // bearoff.bgdb beside it; read at start-up. A file that is missing or refused leaves
    // the normal computer only.
    std::string strongWeightsFile;

    // ---- Seams: the other device and the relay's dice (only consulted in an online match),
    // the online session the play and back buttons drive, and the interstitials before a
    // local match and on the way back to the menu.
    MatchMessenger* messenger = nullptr;
    DiceDealing* dealing = nullptr;
    OnlineSession* session = nullptr;
    AdBreaks* adBreaks = nullptr;
    // Where a match played here is kept across runs; none: matches are not kept.
    platform::SaveStore* saveStore = nullptr;

    // Raised when a throw has been staged (its moves listed, or its opening die recorded)
    // and when a move has been applied to the board; observers compare devices here.
    engine::Signal<> onDiceStaged;
    engine::Signal<> onMoveFinished;

    Game();
    ~Game() override;

    // =======================================================================================
    // The read-only view of the state (tests, the automation interface)
    // =======================================================================================
    const bg::Match& Match() const { return match_; }
    const MenuChoice& Choice() const { return choice_; }
    const CheckerFlight& Flight() const { return flight_; }
    const DiceStaging& Staging() const { return staging_; }
    const CheckerLayout& Layout() const { return layout_; }
    const MarkerState& Markers() const { return markers_; }
    const ScreenState& Screens() const { return screens_; }
    const ComputerState& Computer() const { return computer_; }
    // A match is on the board, from its start until the return to the menu has finished.
    bool IsPlaying() const { return playing_; }
    bool IsMultiplayer() const { return match_.Online(); }
    bool IsGameFinished() const override { return match_.Over(); }
    bool LocalMatchOn() const override { return playing_ && !match_.Online() && !match_.Over(); }
    const Pace& MatchPace() const { return pace_; }
    const Settings& GetSettings() const { return settings_; }
    bool GetIsServer() const;
    // A throw, change of turn, computer move or the showing of the game buttons is under way.
    bool MatchSequencesRunning() const;
    // How many emoji pictures there are: emoji numbers run from 0 to EmojiCount() - 1.
    int EmojiCount() const { return static_cast<int>(emojiSprites.size()); }

    // ---- Scene places (GameBoard.cpp)
    engine::Vec3 GetPosition(int pointNo, int index) const;
    engine::Vec3 GetBarPos(bool player1, int index) const;
    engine::Vec3 GetBearPos(bool player1, int index) const;

    // =======================================================================================
    // Operations called from outside: the engine, buttons, markers, the online side
    // =======================================================================================
    void Awake() override;
    void Start() override;
    void Update(float dt) override;

    // ---- Buttons (bound by the scene builders)
    void OptionPressed(int i);
    void PlayButtonPressed();
    void ViewButtonPressed();
    void BackButtonPressed() override;
    void NameInputChanged(engine::InputField& input);
    void AudioButtonPressed(bool toggle);
    // Chooses and stores the animation speed (the setup screen's buttons).
    void AnimationSpeedPressed(AnimationSpeed speed);
    // Chooses and stores the computer's level (the computer setup's buttons).
    void ComputerLevelPressed(ComputerLevel level);
    // The settings screen's choices, each applied at once and stored: a language code of
    // the game's (empty: the device's), every shown text taking it; the sound; its volume
    // in percent; whether a forced move plays itself.
    void LanguageChosen(const std::string& code);
    void SoundChosen(bool on);
    void VolumeChosen(int percent);
    void ForcedMovesChosen(bool play);
    // Asks the strong player for the current move; its checker and destination then glow.
    void HintButtonPressed();
    // Takes back the person's last move of this turn, while the turn has not passed.
    void UndoButtonPressed();
    // The end screen's "Play again": the match just won again, same kind, names and level.
    void PlayAgainButtonPressed();
    void EmojiButtonPressed(int index);
    void CodeButtonPressed(const std::string& s);
    void ShowCodePanel(bool show);

    // ---- Markers (their taps)
    void CheckerSelected(CheckerHighlight& checkerH);
    // A checker dragged by its marker (screen pixels): it is selected as a tap selects it
    // and follows the pointer over the board; dropped on a destination marker or the arrow
    // it plays that move, dropped elsewhere it goes back to its place, still selected.
    bool CheckerDragBegun(CheckerHighlight& checkerH);
    void CheckerDragged(CheckerHighlight& checkerH, engine::Vec2 screenPoint);
    void CheckerDropped(CheckerHighlight& checkerH, engine::Vec2 screenPoint);
    void MoveSelected(const Move& move);

    // ---- The online side (MatchController)
    void SetMessage(const std::string& message) override;
    void ShowErrorMessage(const std::string& s) override;
    void SetPlayerName(int player, const std::string& n) override;
    void ShowJoinCode(const std::string& joinCode) override;
    void ShowEmoji(int player, int emojiIndex) override;
    void StartGame() override;
    void StartFirstDiceRoll() override;
    void DoMultiplayerDice(const DiceMessage& m) override;
    void DoMultiplayerMove(const MoveMessage& m) override;
    void LeaveGame(int p) override;
    void DiceDealt(int die0, int die1) override;
    void ShowDiceVerified() override;
    void ShowRulesBroken() override;

private:
    friend class GameTestAccess;

    // ---- Turn sequence and dice (GameTurns.cpp)
    // Timed sequences; start them with StartMatchSequence so that leaving can stop them.
    engine::Task<void> RollDice();
    engine::Task<void> SwitchPlayer();
    engine::Task<void> DoComputerMove();
    // A person's only legal move, played for them after a moment (the setting).
    engine::Task<void> PlayForcedMove();
    void StartMatchSequence(engine::Task<void> sequence);
    // Stops the running throw, change of turn and computer move, drops what the other
    // device sent ahead and ends any checker flight, so that nothing of a left match
    // carries on.
    void StopMatchSequences();
    void RotateDice(int i);
    int MoverSide() const { return match_.boardRep.player1Turn ? 0 : 1; }
    // Online, and this device's person is the mover.
    bool IsMyTurnOnline() const;
    // The level of the computer of the match on the board (normal when none plays).
    ComputerLevel MatchLevel() const;
    // Whether the other device's throw carries the dice the relay dealt it; when not, the
    // mismatch is logged and the match left.
    bool ThrowWasDealt(const std::array<int, 2>& values);
    // Stages the other device's checked throw: its dice, the turn flipped, RollDice.
    void StageOpponentThrow(const std::array<int, 2>& values);

    // ---- Move selection and execution (GameMoves.cpp)
    void HighlightValidMoves();
    CheckerHighlight* CreateCheckerHighlight(int checkerIndex);
    void CreatePointHighlights(int forIndex);
    void DestroyHighlights(bool checker, bool point);
    // Position of `move` in validMoves by identity, -1 when it is not one of them.
    int GetValidMoveIndex(const Move& move) const;
    void StartMovingChecker();
    void AssignMoveBarChecker(int index);
    void FinishedMove();
    // The end screen with `message`, without the dice mark (shown later, when earned).
    void ShowEndScreen(const std::string& message, int fontSize);
    // The other device's move `index`: played, held until its list exists, or ignored.
    void PlayRemoteMove(int index);

    // ---- Layout, checkers, per-frame step (GameBoard.cpp)
    // Before the first frame: the arrow, cup and dice places and the dice materials.
    void RecordBoardPlaces();
    // Before the first frame: measures the checker, creates the 30 checkers and their
    // starting arrangement.
    void CreateCheckers();
    // At a match start: every checker off the board, the registry at the default slots.
    void PlaceCheckersForMatch();
    // Where the dice of side `s`'s throw lie: their places and where they slide off to.
    void PlaceDice(int s, bool opening);
    // A match gone back into: the dice of the throw being played lie at rest, the cup away.
    void ShowDiceAtRest();
    void MovePiece(engine::SceneObject& piece, engine::Vec3 pos, engine::Vec3 initialPos,
                   float value, bool easeIn);
    void MoveChecker(float height, bool doBounce);
    void MoveBarChecker();
    void UpdateCheckerPairs(float dt);
    void UpdateCup(float dt);
    void UpdateDice(float dt);
    void UpdateHop(float dt);
    void UpdateDirectFlight(float dt);
    void PlayLandingSound();

    // ---- Start-up, menu, match start and return (GameMenu.cpp)
    void MoveCheckers(bool on, float initialDelay);
    engine::Task<void> MoveCheckersSequence(bool on, float initialDelay);
    void SwitchCam(float time, engine::Vec3 pos, engine::Vec3 rot, float nameBackPos);
    // Timed sequence: shows the back and view buttons (and online the emoji controls).
    engine::Task<void> ShowGameButtons(float delay);
    void ShowMenu();
    engine::Task<void> ShowMenuSequence();
    engine::Task<void> StartAfterInterstitial();
    void ShowCheckers(bool show);
    // The per-frame step while no match is on the board: the camera orbit and the spinner.
    void UpdateMenu(float dt);
    void TurnLidTo(float angleX);
    engine::Task<void> TurnLid(float toAngleX, float seconds);
    std::string StoredNameOr(const std::string& key, const std::string& textKey) const;
    // The name on plate `player` (1 or 2).
    std::string PlateName(int player) const;
    // The camera views and name plates of a match of `type` seen from this device's side;
    // the camera moves to its view in `seconds`.
    void ArrangeMatchView(GameType type, bool client, float seconds);
    void OpenLidAtOnce();

    // ---- Kept across runs, taking a move back, playing again (GameResume.cpp)
    // At start-up: the match an earlier run kept, if there is one to go back into.
    void LoadSavedMatch();
    // After the start, every throw and move, and the end of a match played here.
    void KeepMatch();
    void ResumeMatch(SavedMatch saved);
    // Every checker where `board` has it, at rest, in the registry.
    void PlaceCheckersOn(const Board& board);
    // The checker (and a checker it hit) of an undone move fly back; the registry follows.
    void TakeBackChecker(const Decision& undone);

    // ---- Language, names, emojis, join code (GameText.cpp)
    void ChooseLanguage();
    void SetNamePlaceholders();
    // The speed choice's words, and its buttons marking the stored speed.
    void ShowAnimationSpeed();
    // A choice of two: its caption's and buttons' words, the chosen button in its colour.
    void ShowTwoWayChoice(engine::Label* caption, const char* captionKey,
                          const std::array<engine::Label*, 2>& labels,
                          const std::array<engine::Image*, 2>& buttons,
                          const std::array<const char*, 2>& words, std::size_t chosen) const;

    // ---- The strong computer and the hint (GameStrong.cpp)
    // At start-up: the weights, then the stored level.
    void LoadStrongPlayer();
    // The level choice's words, and its buttons marking the chosen level.
    void ShowComputerLevel();
    // The computer's name for its plate: the normal computer keeps its own, the strong one
    // says so.
    std::string ComputerName(ComputerLevel level) const;
    // Each frame: the strong player's slices for the computer's move or an asked hint.
    void UpdateStrongPlayer();
    // Slices of the decision for the current list until it is made or this frame's share
    // of work is spent; true once the move is known.
    bool ThinkThisFrame();
    // The index in validMoves of the strong player's move (the rest of its work at once).
    std::size_t StrongMoveIndex();
    void ShowHint();
    // A local person is to move with moves listed and the strong player can advise.
    bool HintAllowed() const;
    void EnableEmojis(bool enable);
    void ShowEmojiOptions(bool show);
    // The emoji bubbles of an online match, each frame.
    void UpdateEmojis(float dt);
    void SetPlayButtonSprite(bool isPlay);
    // Ends a match the other device has left (or been left by): the end screen with `message`.
    void EndLeftMatch(LeaveReason reason, const std::string& message);

    // ---- Turn feedback (GameFeedback.cpp)
    // Shows, for a while, that the values thrown (or those left) allow no move.
    void ShowNoMoveNotice();
    void HideNoMoveNotice();
    // Each frame during a match: the plates beside the trays, the dice, the notice.
    void UpdateFeedback(float dt);
    void UpdatePipPlates();
    void UpdateDiceLeft();
    // Whether die `i` of the current throw has been played (or forfeited).
    bool DieUsed(int i) const;
    // A world point on the canvas (units, origin bottom-left, y up).
    engine::Vec2 CanvasPointOf(engine::Vec3 world) const;
    // Centres a UI node at a canvas point (anchored at the canvas's bottom left).
    static void PlaceAt(engine::SceneObject& node, engine::Vec2 centre);

    // ---- The screen table (GameScreens.cpp)
    // Shows `screen`: every object of the table as its row says.
    void ShowScreen(Screen screen);
    static Screen SetupScreen(int option);
    static void SetShown(engine::SceneObject* object, bool shown);

    bg::Match match_;
    MenuChoice choice_;
    bool playing_ = false;
    CheckerFlight flight_;
    DiceStaging staging_;
    CheckerLayout layout_;
    MarkerState markers_;
    ScreenState screens_;
    Pace pace_;
    Settings settings_;
    ComputerState computer_;
    std::unique_ptr<StrongPlayer> strong_;
    std::unique_ptr<MatchKeeper> keeper_;

    engine::AudioSource* finishSound = nullptr;
    engine::AudioSource* cupSound = nullptr;
    engine::AudioSource* bounceSound = nullptr;
    engine::AudioSource* emojiSound = nullptr;

    std::vector<engine::SequenceHandle> matchSequences_;
    engine::SequenceHandle checkersEntry_;  // the opening's flight-in and first roll
    engine::SequenceHandle lidTurn_;
    engine::SequenceHandle returnToMenu_;
};

}  // namespace bg
