// Game, turn sequence and dice: the opening roll, every throw with its cup and dice staging,
// the change of turn, the computer's turn and, online, the throw received from the other
// device. The cup and dice motion between the places set here runs in the per-frame step.
#include <string_view>
#include <utility>

#include "engine/Log.h"
#include "engine/MeshRenderer.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Tweens.h"
#include "engine/Wait.h"
#include "game/Game.h"
#include "game/MatchMessenger.h"
#include "game/MessageText.h"

namespace bg {

namespace {

using engine::Vec3;
using engine::Wait;

constexpr float kCupAppearDelay = 0.5f;  // from the throw's start to the cup coming on
constexpr float kDiceShowDelay = 0.75f;  // from the cup coming on to the dice appearing
constexpr float kCupLeaveDelay = 0.2f;   // from the dice appearing to the cup lifting
constexpr float kOpeningDecideDelay = 0.8f;
constexpr float kTurnEndPause = 1.0f;
constexpr float kOpeningDiePause = 0.5f;
constexpr float kDiceClearSeconds = 0.75f;
constexpr float kDiceHiddenPause = 0.5f;
constexpr float kComputerPause = 1.0f;
constexpr float kPlatePopSeconds = 0.2f;
constexpr float kPlateAwayDelay = 1.2f;
constexpr float kCupOffX = 0.56f;
constexpr float kDiceOffX = 0.5f;

// Die faces: the Euler angles (degrees) that bring each value on top.
constexpr std::array<Vec3, 6> kFaceRotations{{
    {0.0f, 0.0f, 0.0f},
    {90.0f, 0.0f, 0.0f},
    {180.0f, 270.0f, 270.0f},
    {0.0f, 270.0f, 270.0f},
    {270.0f, 270.0f, 270.0f},
    {0.0f, 0.0f, 180.0f},
}};

bool IsDieValue(int value) {
    return value >= 1 && value <= 6;
}

}  // namespace

// ---- Sequences of a match ---------------------------------------------------------------

void Game::StartMatchSequence(engine::Task<void> sequence) {
    std::erase_if(matchSequences_, [](const engine::SequenceHandle& h) { return !h.Running(); });
    matchSequences_.push_back(StartSequence(std::move(sequence)));
}

void Game::StopMatchSequences() {
    for (engine::SequenceHandle& handle : matchSequences_) {
        handle.Stop();
    }
    matchSequences_.clear();
    pendingMoveMessages_.clear();
    remoteMoveExpected_ = false;
    pendingDiceMessage_.clear();
    ownTurnRunning_ = false;
    // A flight that ends after leaving would hand the turn on; the checker stays where it is.
    moveChecker = false;
    offBar = false;
    moveBarChecker = false;
    checkerMoveValue.value = 1.0f;
}

bool Game::MatchSequencesRunning() const {
    for (const engine::SequenceHandle& handle : matchSequences_) {
        if (handle.Running()) {
            return true;
        }
    }
    return false;
}

bool Game::GetIsServer() const {
    return messenger != nullptr && messenger->IsServer();
}

bool Game::IsMyTurnOnline() const {
    return boardRep.player1Turn == GetIsServer();
}

void Game::StartFirstDiceRoll() {
    StartMatchSequence(RollDice());
}

// ---- One throw --------------------------------------------------------------------------

engine::Task<void> Game::RollDice() {
    const int s = MoverSide();
    const float sign = s == 0 ? 1.0f : -1.0f;
    const float z = firstRoll ? firstRollOffset : 0.0f;
    engine::Tweens& tweens = GetScene().GetTweens();

    if (gameOption == GameType::MultiPlayer && IsMyTurnOnline()) {
        ownTurnRunning_ = true;
        diceValues = {-1, -1};
        for (int i = 0; i < 2; ++i) {
            if (!firstRoll || i == s) {
                diceValues[i] = GetScene().GetRandom().Range(1, 7);
            }
        }
        messenger->SendDice(MessageText::Dice(GetIsServer(), diceValues[0], diceValues[1]));
    }
    cupOn = true;

    engine::SceneObject& plate = s == 0 ? *nameBack1 : *nameBack2;
    plate.transform.localScale = {0.0f, 0.0f, 1.0f};
    plate.SetActive(true);
    tweens.ScaleXY(plate, {1.0f, 1.0f}, kPlatePopSeconds, engine::Easing::OutSine);

    if (firstRoll) {
        dice[0]->transform.SetPosition({dicePos[0].x, dicePos[0].y, z});
        dice[1]->transform.SetPosition({-dicePos[1].x, dicePos[1].y, z});
        diceOffPos = {Vec3(kDiceOffX, 0.0f, 0.0f), Vec3(-kDiceOffX, 0.0f, 0.0f)};
    } else {
        for (int i = 0; i < 2; ++i) {
            dice[i]->transform.SetPosition({sign * dicePos[i].x, dicePos[i].y, 0.0f});
            diceOffPos[i] = {sign * kDiceOffX, 0.0f, 0.0f};
        }
    }
    for (int i = 0; i < 2; ++i) {
        diceFromPos[i] = dice[i]->transform.Position();
    }
    co_await Wait(kCupAppearDelay);

    cupOffPos = {sign * kCupOffX, 0.0f, z};
    cup->transform.SetPosition(cupOffPos);
    cupPos = {sign * cupPosWhite.x, cupPosWhite.y, z};
    cupRot = glm::angleAxis(glm::radians(s == 0 ? 180.0f : -180.0f), Vec3(0.0f, 0.0f, 1.0f));
    cup->transform.SetRotation(cupRot);
    cup->SetActive(true);
    cupPosValue.Start();
    co_await Wait(kDiceShowDelay);

    for (int i = 0; i < 2; ++i) {
        if (!firstRoll || i == s) {
            dice[i]->SetActive(true);
            auto& materials = dice[i]->GetComponent<engine::MeshRenderer>()->materials;
            materials.assign(diceMats[s].begin(), diceMats[s].end());
            RotateDice(i);
        }
    }
    co_await Wait(kCupLeaveDelay);

    cupOn = false;
    cupPosValue.Start();

    if (!firstRoll) {
        std::vector<int> values{diceValues[0], diceValues[1]};
        if (diceValues[0] == diceValues[1]) {
            values.assign(4, diceValues[0]);
        }
        validMoves = boardRep.GetValidMoves(values);
        onDiceStaged.Raise();
        HighlightValidMoves();
        co_return;
    }

    // The opening roll: each side throws one die, the higher starts with both values.
    firstRollValue[s] = diceValues[s];
    if (s == 0 || firstRollValue[0] == firstRollValue[1]) {
        onDiceStaged.Raise();
        StartMatchSequence(SwitchPlayer());
        co_return;
    }
    co_await Wait(kOpeningDecideDelay);
    boardRep.player1Turn = firstRollValue[0] > firstRollValue[1];
    ownTurnRunning_ = gameOption == GameType::MultiPlayer && IsMyTurnOnline();
    if (boardRep.player1Turn) {
        tweens.ScaleXY(*nameBack1, {1.0f, 1.0f}, kPlatePopSeconds, engine::Easing::OutSine);
        tweens.ScaleXY(*nameBack1, {0.0f, 0.0f}, kPlatePopSeconds, engine::Easing::OutSine,
                       kPlateAwayDelay);
    }
    firstRoll = false;
    diceValues = firstRollValue;
    validMoves = boardRep.GetValidMoves({diceValues[0], diceValues[1]});
    onDiceStaged.Raise();
    HighlightValidMoves();
}

void Game::RotateDice(int i) {
    if (gameOption != GameType::MultiPlayer) {
        diceValues[i] = GetScene().GetRandom().Range(1, 7);
    }
    dice[i]->transform.SetEulerAngles(kFaceRotations[diceValues[i] - 1]);
}

// ---- Change of turn and the computer's move ---------------------------------------------

engine::Task<void> Game::SwitchPlayer() {
    // Online, the device whose side has just moved only clears its dice; the other throws.
    const bool throwNext =
        gameOption != GameType::MultiPlayer || boardRep.player1Turn != GetIsServer();
    co_await Wait(kTurnEndPause);
    if (firstRoll && boardRep.player1Turn) {
        // Player 1's opening die stays while player 2 throws.
        co_await Wait(kOpeningDiePause);
    } else {
        dicePosValue.Start();
        co_await Wait(kDiceClearSeconds);
        dice[0]->SetActive(false);
        dice[1]->SetActive(false);
        co_await Wait(kDiceHiddenPause);
    }
    if (throwNext) {
        boardRep.player1Turn = !boardRep.player1Turn;
        StartMatchSequence(RollDice());
    } else if (gameOption == GameType::MultiPlayer) {
        // This device's turn is over here too: the other device's throw may be shown now.
        ownTurnRunning_ = false;
        if (!pendingDiceMessage_.empty()) {
            const std::string held = std::move(pendingDiceMessage_);
            pendingDiceMessage_.clear();
            DoMultiplayerDice(held);
        }
    }
}

engine::Task<void> Game::DoComputerMove() {
    co_await Wait(kComputerPause);
    const Move choice = boardRep.AISelectMove(boardRep, validMoves);
    MoveSelected(choice);
}

// ---- The other device's throw -----------------------------------------------------------

void Game::DoMultiplayerDice(const std::string& m) {
    if (gameFinished) {
        return;  // a match that is over (or was left) takes no more throws
    }
    const std::vector<std::string_view> parts = MessageText::Split(m);
    if (parts.empty() || (parts[0] == "1") == GetIsServer()) {
        return;  // this device's own throw
    }
    if (boardRep.player1Turn != GetIsServer()) {
        return;  // not expecting the other device's throw now
    }
    if (ownTurnRunning_) {
        // This device's last move or its change of turn is still being shown: throwing now
        // would hand the board to the other side while that move is still to be applied.
        pendingDiceMessage_ = m;
        return;
    }
    const int sender = parts[0] == "1" ? 0 : 1;
    int values[2] = {0, 0};
    bool wellFormed = parts[0] == "1" || parts[0] == "2";
    wellFormed = wellFormed && parts.size() >= 3 && MessageText::ParseInt(parts[1], values[0]) &&
                 MessageText::ParseInt(parts[2], values[1]);
    for (int i = 0; wellFormed && i < 2; ++i) {
        // In the opening roll only the sender's own die is thrown; the other may be -1.
        const bool mayBeUnthrown = firstRoll && i != sender;
        wellFormed = IsDieValue(values[i]) || (mayBeUnthrown && values[i] == -1);
    }
    if (!wellFormed) {
        engine::Log::Info("Ignoring malformed dice message: " + MessageText::Printable(m));
        return;
    }
    for (int i = 0; i < 2; ++i) {
        if (values[i] != -1) {
            diceValues[i] = values[i];
        }
    }
    boardRep.player1Turn = !boardRep.player1Turn;
    StartMatchSequence(RollDice());
}

}  // namespace bg
