// Game, turn sequence and dice: the opening roll, every throw with its cup and dice staging,
// the change of turn, the computer's turn and, online, the throw received from the other
// device. The cup and dice motion between the places set here runs in the per-frame step.
#include <utility>

#include "engine/Log.h"
#include "engine/MeshRenderer.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Tweens.h"
#include "engine/Wait.h"
#include "game/Game.h"
#include "game/MatchMessenger.h"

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

// A throw as a log line shows it.
std::string DiceText(const std::array<int, 2>& dice) {
    return std::to_string(dice[0]) + " " + std::to_string(dice[1]);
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
    match_.held = HeldRemoteActions{};
    computer_.thinking = false;
    markers_.hintAsked = false;
    match_.diceAwaited = false;
    // A flight that ends after leaving would hand the turn on; the checker stays where it is.
    flight_.End();
    HideNoMoveNotice();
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
    return match_.boardRep.player1Turn == GetIsServer();
}

void Game::StartFirstDiceRoll() {
    StartMatchSequence(RollDice());
}

// ---- One throw --------------------------------------------------------------------------

engine::Task<void> Game::RollDice() {
    const int s = MoverSide();
    const float sign = s == 0 ? 1.0f : -1.0f;
    const float z = match_.firstRoll ? staging_.firstRollOffset : 0.0f;
    engine::Tweens& tweens = GetScene().GetTweens();
    HideNoMoveNotice();

    if (match_.gameOption == GameType::MultiPlayer && IsMyTurnOnline()) {
        // The relay deals the dice (DiceDealt sends them on); the cup comes on meanwhile.
        match_.held.ownTurnRunning = true;
        match_.diceValues = {-1, -1};
        match_.diceAwaited = true;
        messenger->RequestDice();
    }
    staging_.cupOn = true;

    engine::SceneObject& plate = s == 0 ? *nameBack1 : *nameBack2;
    plate.transform.localScale = {0.0f, 0.0f, 1.0f};
    plate.SetActive(true);
    tweens.ScaleXY(plate, {1.0f, 1.0f}, pace_.Seconds(kPlatePopSeconds), engine::Easing::OutSine);

    if (match_.firstRoll) {
        dice[0]->transform.SetPosition({staging_.dicePos[0].x, staging_.dicePos[0].y, z});
        dice[1]->transform.SetPosition({-staging_.dicePos[1].x, staging_.dicePos[1].y, z});
        staging_.diceOffPos = {Vec3(kDiceOffX, 0.0f, 0.0f), Vec3(-kDiceOffX, 0.0f, 0.0f)};
    } else {
        for (int i = 0; i < 2; ++i) {
            dice[i]->transform.SetPosition(
                {sign * staging_.dicePos[i].x, staging_.dicePos[i].y, 0.0f});
            staging_.diceOffPos[i] = {sign * kDiceOffX, 0.0f, 0.0f};
        }
    }
    for (int i = 0; i < 2; ++i) {
        staging_.diceFromPos[i] = dice[i]->transform.Position();
    }
    co_await Wait(pace_.Seconds(kCupAppearDelay));

    staging_.cupOffPos = {sign * kCupOffX, 0.0f, z};
    cup->transform.SetPosition(staging_.cupOffPos);
    staging_.cupPos = {sign * staging_.cupPosWhite.x, staging_.cupPosWhite.y, z};
    staging_.cupRot =
        glm::angleAxis(glm::radians(s == 0 ? 180.0f : -180.0f), Vec3(0.0f, 0.0f, 1.0f));
    cup->transform.SetRotation(staging_.cupRot);
    cup->SetActive(true);
    staging_.cupPosValue.Start();
    co_await Wait(pace_.Seconds(kDiceShowDelay));
    while (match_.diceAwaited) {
        co_await Wait(0.0f);  // the deal is still on its way: the cup stays on the board
    }

    for (int i = 0; i < 2; ++i) {
        if (!match_.firstRoll || i == s) {
            dice[i]->SetActive(true);
            auto& materials = dice[i]->GetComponent<engine::MeshRenderer>()->materials;
            materials.assign(staging_.diceMats[s].begin(), staging_.diceMats[s].end());
            staging_.diceSide[i] = s;
            RotateDice(i);
        }
    }
    // The values to play: four copies of a double.
    std::vector<int> values{match_.diceValues[0], match_.diceValues[1]};
    if (match_.diceValues[0] == match_.diceValues[1]) {
        values.assign(4, match_.diceValues[0]);
    }
    match_.diceLeft = values;
    co_await Wait(pace_.Seconds(kCupLeaveDelay));

    staging_.cupOn = false;
    staging_.cupPosValue.Start();

    if (!match_.firstRoll) {
        match_.validMoves = match_.boardRep.GetValidMoves(values);
        onDiceStaged.Raise();
        HighlightValidMoves();
        co_return;
    }

    // The opening roll: each side throws one die, the higher starts with both values.
    match_.firstRollValue[s] = match_.diceValues[s];
    if (s == 0 || match_.firstRollValue[0] == match_.firstRollValue[1]) {
        onDiceStaged.Raise();
        StartMatchSequence(SwitchPlayer());
        co_return;
    }
    co_await Wait(pace_.Seconds(kOpeningDecideDelay));
    match_.boardRep.player1Turn = match_.firstRollValue[0] > match_.firstRollValue[1];
    match_.held.ownTurnRunning = match_.gameOption == GameType::MultiPlayer && IsMyTurnOnline();
    if (match_.boardRep.player1Turn) {
        tweens.ScaleXY(*nameBack1, {1.0f, 1.0f}, pace_.Seconds(kPlatePopSeconds),
                       engine::Easing::OutSine);
        tweens.ScaleXY(*nameBack1, {0.0f, 0.0f}, pace_.Seconds(kPlatePopSeconds),
                       engine::Easing::OutSine, pace_.Seconds(kPlateAwayDelay));
    }
    match_.firstRoll = false;
    match_.diceValues = match_.firstRollValue;
    match_.diceLeft.assign(match_.diceValues.begin(), match_.diceValues.end());
    match_.validMoves = match_.boardRep.GetValidMoves({match_.diceValues[0], match_.diceValues[1]});
    onDiceStaged.Raise();
    HighlightValidMoves();
}

void Game::DiceDealt(int die0, int die1) {
    if (!match_.diceAwaited) {
        return;  // no throw waits for it (the match was left meanwhile)
    }
    match_.diceAwaited = false;
    const std::array<int, 2> dealt{die0, die1};
    // The opening roll takes the mover's own die of the deal, the other stays unthrown.
    for (int i = 0; i < 2; ++i) {
        if (!match_.firstRoll || i == MoverSide()) {
            match_.diceValues[i] = dealt[i];
        }
    }
    messenger->SendDice(DiceMessage{GetIsServer(), match_.diceValues});
}

void Game::RotateDice(int i) {
    if (match_.gameOption != GameType::MultiPlayer) {
        match_.diceValues[i] = GetScene().GetRandom().Range(1, 7);
    }
    dice[i]->transform.SetEulerAngles(kFaceRotations[match_.diceValues[i] - 1]);
}

// ---- Change of turn and the computer's move ---------------------------------------------

engine::Task<void> Game::SwitchPlayer() {
    // Online, the device whose side has just moved only clears its dice; the other throws.
    const bool throwNext =
        match_.gameOption != GameType::MultiPlayer || match_.boardRep.player1Turn != GetIsServer();
    co_await Wait(pace_.Seconds(kTurnEndPause));
    if (match_.firstRoll && match_.boardRep.player1Turn) {
        // Player 1's opening die stays while player 2 throws.
        co_await Wait(pace_.Seconds(kOpeningDiePause));
    } else {
        staging_.dicePosValue.Start();
        co_await Wait(pace_.Seconds(kDiceClearSeconds));
        dice[0]->SetActive(false);
        dice[1]->SetActive(false);
        co_await Wait(pace_.Seconds(kDiceHiddenPause));
    }
    if (throwNext) {
        match_.boardRep.player1Turn = !match_.boardRep.player1Turn;
        StartMatchSequence(RollDice());
    } else if (match_.gameOption == GameType::MultiPlayer) {
        // This device's turn is over here too: the other device's throw may be shown now.
        match_.held.ownTurnRunning = false;
        if (const auto held = std::exchange(match_.held.pendingDice, std::nullopt)) {
            StageOpponentThrow(*held);
        }
    }
}

engine::Task<void> Game::DoComputerMove() {
    // The strong computer thinks during the pause, a share of each frame (UpdateStrongPlayer),
    // and finishes what is left, if anything, when the pause is over.
    const bool strong = computer_.matchLevel == ComputerLevel::Strong;
    computer_.thinking = strong;
    co_await Wait(pace_.Seconds(kComputerPause));
    computer_.thinking = false;
    const Move choice = strong ? match_.validMoves[StrongMoveIndex()]
                               : match_.boardRep.AISelectMove(match_.boardRep, match_.validMoves);
    MoveSelected(choice);
}

// ---- The other device's throw -----------------------------------------------------------

void Game::DoMultiplayerDice(const DiceMessage& m) {
    if (match_.gameFinished) {
        return;  // a match that is over (or was left) takes no more throws
    }
    if (m.fromHost == GetIsServer()) {
        return;  // this device's own throw
    }
    if (match_.boardRep.player1Turn != GetIsServer()) {
        return;  // not expecting the other device's throw now
    }
    const std::array<int, 2>& values = m.dice;
    if (match_.held.pendingDice) {
        // One throw a turn: the one that came first is played.
        engine::Log::Info("Ignoring a second dice message for one turn: " + DiceText(values));
        return;
    }
    const int sender = m.fromHost ? 0 : 1;
    bool wellFormed = true;
    for (int i = 0; wellFormed && i < 2; ++i) {
        // In the opening roll only the sender's own die is thrown; the other may be -1.
        const bool mayBeUnthrown = match_.firstRoll && i != sender;
        wellFormed = IsDieValue(values[i]) || (mayBeUnthrown && values[i] == kDieNotThrown);
    }
    if (!wellFormed) {
        engine::Log::Info("Ignoring malformed dice message: " + DiceText(values));
        return;
    }
    if (!ThrowWasDealt(values)) {
        return;
    }
    if (match_.held.ownTurnRunning) {
        // This device's last move or its change of turn is still being shown: throwing now
        // would hand the board to the other side while that move is still to be applied.
        match_.held.pendingDice = values;
        return;
    }
    StageOpponentThrow(values);
}

bool Game::ThrowWasDealt(const std::array<int, 2>& values) {
    // Only the first deal the sender asked for once its turn could begin counts, so asking
    // for more deals and choosing among them gains nothing.
    const std::optional<std::array<int, 2>> deal = messenger->TakeOpponentDice();
    bool dealt = deal.has_value();
    for (int i = 0; dealt && i < 2; ++i) {
        dealt = values[i] == kDieNotThrown || values[i] == (*deal)[i];
    }
    if (!dealt) {
        engine::Log::Error("The other device's throw " + DiceText(values) + " is not its deal (" +
                           (deal ? DiceText(*deal) : "none") +
                           "): it broke the rules, the match is left");
        messenger->ReportBrokenRules();
    }
    return dealt;
}

void Game::StageOpponentThrow(const std::array<int, 2>& values) {
    for (int i = 0; i < 2; ++i) {
        if (values[i] != kDieNotThrown) {
            match_.diceValues[i] = values[i];
        }
    }
    match_.boardRep.player1Turn = !match_.boardRep.player1Turn;
    StartMatchSequence(RollDice());
}

}  // namespace bg
