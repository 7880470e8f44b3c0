// Game: the single controller of the whole game, one component on the board's scene object.
//
// Its implementation is split by concern over several sources that share this header:
//   GameTurns.cpp  the turn sequence: opening roll, throws, change of turn, the computer's
//                  turn, received throws
//   GameMoves.cpp  the markers, choosing and executing moves, the end of a match, received
//                  moves
//   GameBoard.cpp  where checkers, cup and dice stand, the creation of the 30 checkers, the
//                  per-frame step and the easing curves
//   GameMenu.cpp, GameText.cpp  menus, match start and return, names, messages, sound,
//                  emojis (their members are in the second section below)
//
// Everything runs on the main thread: taps, the per-frame step, the timed sequences and the
// handlers of received messages take turns, so nothing is locked. `Board` is the rules model
// and knows nothing of the scene; `Game` owns one per match.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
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
#include "rules/Board.h"
#include "rules/Move.h"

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
class Localization;
class MatchMessenger;
class OnlineSession;
class PointHighlight;

class Game : public engine::Component, public MatchController {
public:
    // =======================================================================================
    // Match: turns, moves, board (GameTurns.cpp, GameMoves.cpp, GameBoard.cpp)
    // =======================================================================================

    enum class GameType : std::int32_t { OnePlayer = 0, TwoPlayer = 1, MultiPlayer = 2 };

    static constexpr int kPoints = Board::kPointCount;
    static constexpr int kCheckers = Board::kCheckersPerSide;

    // ---- Match state
    GameType gameOption = GameType::OnePlayer;
    bool isLan = false;                   // online: a private match arranged by join code
    bool playing = false;                 // a match is on the board (until the return has finished)
    bool gameFinished = true;             // the match is over (won or left), or none has started
    Board boardRep;                       // the rules model; a new one at every match start
    std::array<int, 2> diceValues{0, 0};  // die 0 and die 1; online -1 marks a die not thrown
    bool firstRoll = false;               // the opening roll is still being decided
    std::array<int, 2> firstRollValue{0, 0};  // each side's opening die, index = side
    float firstRollOffset = -0.05f;           // z of cup and dice during the opening roll
    std::vector<Move> validMoves;             // the legal moves of the current step
    Move currentMove{-1, -1, false, {}, MoveType::Move};  // the move being executed
    bool cupOn = false;  // the cup is coming onto the board (true) or leaving it

    // The other device; only consulted in an online match.
    MatchMessenger* messenger = nullptr;
    // Raised when a throw has been staged (its moves listed, or its opening die recorded)
    // and when a move has been applied to the board; observers compare devices here.
    engine::Signal<> onDiceStaged;
    engine::Signal<> onMoveFinished;

    // ---- Cup and dice staging (places set by the throw, motion by the per-frame step)
    engine::SceneObject* cup = nullptr;
    engine::Vec3 cupPosWhite{0.0f};  // player 1's cup place, recorded before the first frame
    engine::Vec3 cupPos{0.0f};
    engine::Vec3 cupOffPos{0.0f};
    engine::Quat cupRot{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Progress cupPosValue;
    std::array<engine::SceneObject*, 2> dice{nullptr, nullptr};
    std::array<engine::Vec3, 2> dicePos{engine::Vec3(0.0f), engine::Vec3(0.0f)};
    std::array<engine::Vec3, 2> diceFromPos{engine::Vec3(0.0f), engine::Vec3(0.0f)};
    std::array<engine::Vec3, 2> diceOffPos{engine::Vec3(0.0f), engine::Vec3(0.0f)};
    engine::Progress dicePosValue;
    engine::Material diceMatWhite;
    engine::Material diceMatBlack;
    // Per side: (body, pips) of that side's dice; side 0 white on black, side 1 the reverse.
    std::array<std::array<engine::Material, 2>, 2> diceMats;

    // ---- Scene objects of the match
    engine::SceneObject* nameBack1 = nullptr;  // name plates; child 0 holds the name label
    engine::SceneObject* nameBack2 = nullptr;
    engine::SceneObject* backButton = nullptr;
    engine::SceneObject* viewButton = nullptr;
    engine::SceneObject* endScreen = nullptr;  // child 0 holds the message label
    engine::SceneObject* trophy = nullptr;
    engine::AudioSource* finishSound = nullptr;
    engine::AudioSource* cupSound = nullptr;
    engine::AudioSource* bounceSound = nullptr;

    // ---- Selection
    int selectedCheckerIndex = -1;
    std::vector<CheckerHighlight*> checkerHighlights;
    std::vector<PointHighlight*> pointHighlights;
    BearArrow* bearArrow = nullptr;
    engine::Vec3 bearArrowPos{0.0f};  // player 1's arrow place; player 2's has z negated
    const engine::SceneObject* highlightCheckerPrefab = nullptr;
    const engine::SceneObject* highlightPointPrefab = nullptr;

    // ---- Travel of the moving checker and of a hit checker
    engine::SceneObject* checker2Move = nullptr;
    int currentCheckerIndex = 0;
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

    // ---- Board layout
    engine::Vec3 startPos{0.2f, -0.0306f, -0.207f};  // x of point 0, lowest layer, first slot z
    float startPosX2 = -0.0384f;                     // x of point 6
    float checkerSizeX = 0.0f;                       // checker diameter, measured from the template
    float checkerSizeY = 0.0f;                       // checker thickness
    engine::Vec3 offPos{0.0f, -0.0306f, -0.4f};  // player 1's off-board place (z mirrored for 2)
    const engine::SceneObject* checkerPrefab = nullptr;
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

    // ---- Turn sequence and dice (GameTurns.cpp)
    // Timed sequences; start them with StartMatchSequence so that leaving can stop them.
    engine::Task<void> RollDice();
    engine::Task<void> SwitchPlayer();
    engine::Task<void> DoComputerMove();
    void StartMatchSequence(engine::Task<void> sequence);
    // Stops the running throw, change of turn and computer move, and any checker flight,
    // so that nothing of a left match carries on.
    void StopMatchSequences();
    bool MatchSequencesRunning() const;
    // The host starts the online opening roll.
    void StartFirstDiceRoll() override;
    void RotateDice(int i);
    // The other device's throw; malformed texts are logged and ignored.
    void DoMultiplayerDice(const std::string& m) override;
    bool GetIsServer() const;

    // ---- Move selection and execution (GameMoves.cpp)
    void HighlightValidMoves();
    CheckerHighlight* CreateCheckerHighlight(int checkerIndex);
    void CreatePointHighlights(int forIndex);
    void CheckerSelected(CheckerHighlight& checkerH);
    void DestroyHighlights(bool checker, bool point);
    // Position of `move` in validMoves by identity, -1 when it is not one of them.
    int GetValidMoveIndex(const Move& move) const;
    void MoveSelected(const Move& move);
    void StartMovingChecker();
    void AssignMoveBarChecker(int index);
    void FinishedMove();
    void ShowEndScreen(const std::string& message, int fontSize);
    // The other device's move; malformed texts are logged and ignored.
    void DoMultiplayerMove(const std::string& m) override;

    // ---- Layout, checkers, per-frame step (GameBoard.cpp)
    engine::Vec3 GetPosition(int pointNo, int index) const;
    engine::Vec3 GetBarPos(bool player1, int index) const;
    engine::Vec3 GetBearPos(bool player1, int index) const;
    // Before the first frame: the arrow, cup and dice places and the dice materials.
    void RecordBoardPlaces();
    // Before the first frame: measures the checker, creates the 30 checkers and their
    // starting arrangement.
    void CreateCheckers();
    // At a match start: every checker off the board, the registry at the default slots.
    void PlaceCheckersForMatch();
    void MovePiece(engine::SceneObject& piece, engine::Vec3 pos, engine::Vec3 initialPos,
                   float value, bool easeIn);
    void MoveChecker(float height, bool doBounce);
    void MoveBarChecker();
    static float easeInSine(float start, float end, float value);
    static float easeOutSine(float start, float end, float value);
    static float easeInOutSine(float start, float end, float value);
    static float easeInBack(float start, float end, float value);
    static float easeOutBack(float start, float end, float value);
    void Update(float dt) override;

private:
    int MoverSide() const { return boardRep.player1Turn ? 0 : 1; }
    bool IsMyTurnOnline() const;
    void UpdateCheckerPairs(float dt);
    void UpdateCup(float dt);
    void UpdateDice(float dt);
    void UpdateHop(float dt);
    void UpdateDirectFlight(float dt);
    void PlayLandingSound();
    void DropPendingMoveMessages();

    std::vector<engine::SequenceHandle> matchSequences_;
    // Online: the other device's move may be played now (its list is shown here).
    bool remoteMoveExpected_ = false;
    std::vector<std::string> pendingMoveMessages_;
    // Online: from this device's own throw until its change of turn has run; the other
    // device's throw arriving meanwhile waits in pendingDiceMessage_ (empty: none).
    bool ownTurnRunning_ = false;
    std::string pendingDiceMessage_;

public:
    // =======================================================================================
    // Menus, names, text (GameMenu.cpp, GameText.cpp)
    // =======================================================================================

    // ---- Scene references (set by the scene builder)
    std::array<engine::SceneObject*, 5> optionButtons{};  // 0 computer, 1 two-player choice,
                                                          // 2 online, 3 two here, 4 join code
    engine::SceneObject* playButton = nullptr;            // carries an Image
    std::array<std::string, 2> playButtonSprites;         // 0 play, 1 join with a full code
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
    std::array<std::string, 2> audioSprites;  // 0 sound off, 1 sound on
    engine::InputField* nameInput1 = nullptr;
    engine::InputField* nameInput2 = nullptr;
    engine::InputField* joinCodeInputText = nullptr;
    engine::SceneObject* mainCam = nullptr;
    std::array<engine::Vec3, 2> playCamPos{engine::Vec3(0.0f), engine::Vec3(0.0f)};
    std::array<engine::Vec3, 2> playCamRot{engine::Vec3(0.0f), engine::Vec3(0.0f)};
    engine::SceneObject* boxLid = nullptr;
    std::vector<engine::SceneObject*> emojiButtons;  // 0 opens the choice, k sends emoji k-1
    std::array<engine::SceneObject*, 2> emoji{};     // bubbles (with an Image): 0 theirs, 1 own
    std::vector<std::string> emojiSprites;
    engine::AudioSource* emojiSound = nullptr;
    // The online session the play and back buttons drive, and the interstitials before a
    // local match and on the way back to the menu (set by the scene builder).
    OnlineSession* session = nullptr;
    AdBreaks* adBreaks = nullptr;
    // Where the language files are (<code>.json); set before the scene is loaded.
    std::string languageFolder;

    // ---- Menu state
    int viewOption = 0;
    engine::Vec3 menuCamPos{0.0f};
    engine::Vec3 menuCamRot{0.0f};
    bool loading = false;
    int loadingCounter = 0;
    float loadingTimer = 0.0f;
    std::array<int, 2> emojiState{2, 2};  // 0 growing, 1 holding, 2 shrinking or hidden
    std::array<float, 2> emojiTimer{1.0f, 1.0f};

    Game();
    ~Game() override;

    // ---- Start-up, menu, match start and return (GameMenu.cpp)
    void Awake() override;
    void Start() override;
    void OptionPressed(int i);
    void PlayButtonPressed();
    void StartGame() override;
    void MoveCheckers(bool on, float initialDelay);
    void SwitchCam(float time, engine::Vec3 pos, engine::Vec3 rot, float nameBackPos);
    // Timed sequence: shows the back and view buttons (and online the emoji controls).
    engine::Task<void> ShowGameButtons(float delay);
    void ViewButtonPressed();
    void BackButtonPressed() override;
    void ShowMenu();
    void ShowCheckers(bool show);
    bool IsPlaying() const { return playing; }
    bool IsGameFinished() const override { return gameFinished; }
    bool IsMultiplayer() const { return gameOption == GameType::MultiPlayer; }
    // Called by the per-frame step: the menu camera orbit and spinner while no match is on
    // the board, and the emoji bubbles during an online match.
    void UpdateMenu(float dt);
    void UpdateEmojis(float dt);

    // ---- Names, messages, sound, emojis, join code (GameText.cpp)
    void SetPlayerName(int player, const std::string& n) override;
    void NameInputChanged(engine::InputField& input);
    void SetMessage(const std::string& message) override;
    void ShowErrorMessage(const std::string& s) override;
    void LeaveGame(int p) override;
    void AudioButtonPressed(bool toggle);
    void EnableEmojis(bool enable);
    void EmojiButtonPressed(int index);
    void ShowEmojiOptions(bool show);
    void ShowEmoji(int player, int emojiIndex) override;
    // How many emoji pictures there are: emoji numbers run from 0 to EmojiCount() - 1.
    int EmojiCount() const { return static_cast<int>(emojiSprites.size()); }
    void CodeButtonPressed(const std::string& s);
    void ShowCodePanel(bool show);
    void SetPlayButtonSprite(bool isPlay);
    void ShowJoinCode(const std::string& joinCode) override;

private:
    engine::Task<void> MoveCheckersSequence(bool on, float initialDelay);
    engine::Task<void> ShowMenuSequence();
    engine::Task<void> StartAfterInterstitial();
    // The top menu as it returns after a match (or an ad).
    void ShowTopMenu();
    void TurnLidTo(float angleX);
    engine::Task<void> TurnLid(float toAngleX, float seconds);
    void ChooseLanguage();
    void SetNamePlaceholders();
    std::string StoredNameOr(const std::string& key, const std::string& textKey) const;
    static void SetShown(engine::SceneObject* object, bool shown);

    std::unique_ptr<Localization> localization_;
    Localization* previousLocalization_ = nullptr;
    engine::SequenceHandle checkersEntry_;  // the opening's flight-in and first roll
    engine::SequenceHandle lidTurn_;
    engine::Vec3 lidAngles_{0.0f};  // the lid's local Euler angles; only x changes
    engine::SequenceHandle returnToMenu_;
};

}  // namespace bg
