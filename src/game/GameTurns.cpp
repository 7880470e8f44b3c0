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
#include "game/DiceDealing.h"
#include "game/Game.h"
#include "game/MatchMessenger.h"
#include "game/OnlineSession.h"
#include "rules/NormalComputer.h"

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
// Before a forced move plays itself: long enough to see the throw that left no choice.
constexpr float kForcedMovePause = 0.6f;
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
    computer_.thinking = false;
    markers_.hintAsked = false;
    staging_.diceAwaited = false;
    // A flight that ends after leaving would hand the turn on; the checker stays where it is.
    flight_.End();
    HideNoMoveNotice();
    SetShown(undoButton, false);  // a change of turn stopped in its pause offers no undo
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
    return session != nullptr && session->IsServer();
}

bool Game::IsMyTurnOnline() const {
    return match_.Online() && match_.MoverKind() == PlayerKind::Person;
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

    if (IsMyTurnOnline()) {
        // The relay deals the dice (DiceDealt sends them on); the cup comes on meanwhile.
        staging_.diceAwaited = true;
        dealing->RequestDice();
    }
    staging_.cupOn = true;

    engine::SceneObject& plate = s == 0 ? *nameBack1 : *nameBack2;
    plate.transform.localScale = {0.0f, 0.0f, 1.0f};
    plate.SetActive(true);
    tweens.ScaleXY(plate, {1.0f, 1.0f}, pace_.Seconds(kPlatePopSeconds), engine::Easing::OutSine);

    PlaceDice(s, match_.firstRoll);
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
    while (staging_.diceAwaited) {
        co_await Wait(0.0f);  // the deal is still on its way: the cup stays on the board
    }

    // The dice come to rest: dealt or received online, thrown here otherwise (the opening
    // roll throws the mover's die only).
    const bool opening = match_.firstRoll;
    std::array<int, 2> thrown = staging_.diceInHand;
    for (int i = 0; i < 2; ++i) {
        if (!match_.Online() && (!opening || i == s)) {
            thrown[i] = GetScene().GetRandom().Range(1, 7);
        }
    }
    match_.Throw(thrown[0], thrown[1]);
    for (int i = 0; i < 2; ++i) {
        if (!opening || i == s) {
            dice[i]->SetActive(true);
            auto& materials = dice[i]->GetComponent<engine::MeshRenderer>()->materials;
            materials.assign(staging_.diceMats[s].begin(), staging_.diceMats[s].end());
            staging_.diceSide[i] = s;
            RotateDice(i);
        }
    }
    co_await Wait(pace_.Seconds(kCupLeaveDelay));

    staging_.cupOn = false;
    staging_.cupPosValue.Start();

    // The throw is taken: its moves listed, or, in the opening roll, its die recorded.
    const Cue taken = match_.ListMoves().cue;
    if (taken == Cue::OpeningDie) {
        onDiceStaged.Raise();
        StartMatchSequence(SwitchPlayer());
        co_return;
    }
    if (taken == Cue::OpeningDecided) {
        // The higher die starts with both values.
        co_await Wait(pace_.Seconds(kOpeningDecideDelay));
        match_.StartFirstTurn();
        if (match_.boardRep.player1Turn) {
            tweens.ScaleXY(*nameBack1, {1.0f, 1.0f}, pace_.Seconds(kPlatePopSeconds),
                           engine::Easing::OutSine);
            tweens.ScaleXY(*nameBack1, {0.0f, 0.0f}, pace_.Seconds(kPlatePopSeconds),
                           engine::Easing::OutSine, pace_.Seconds(kPlateAwayDelay));
        }
    }
    onDiceStaged.Raise();
    HighlightValidMoves();
}

void Game::DiceDealt(int die0, int die1) {
    if (!staging_.diceAwaited) {
        return;  // no throw waits for it (the match was left meanwhile)
    }
    staging_.diceAwaited = false;
    const std::array<int, 2> dealt{die0, die1};
    // The opening roll takes the mover's own die of the deal, the other stays unthrown.
    staging_.diceInHand = {kDieNotThrown, kDieNotThrown};
    for (int i = 0; i < 2; ++i) {
        if (!match_.firstRoll || i == MoverSide()) {
            staging_.diceInHand[i] = dealt[i];
        }
    }
    messenger->SendDice(DiceMessage{GetIsServer(), staging_.diceInHand});
}

void Game::PlaceDice(int s, bool opening) {
    const float sign = s == 0 ? 1.0f : -1.0f;
    if (opening) {
        // Each side's opening die lies on its own half of the board.
        const float z = staging_.firstRollOffset;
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
}

void Game::ShowDiceAtRest() {
    staging_.cupOn = false;
    staging_.cupPosValue.value = 1.0f;
    staging_.dicePosValue.value = 1.0f;
    SetShown(cup, false);
    const int s = MoverSide();
    const bool thrown = match_.phase != MatchPhase::Throw;
    std::array<bool, 2> shown{thrown, thrown};
    std::array<int, 2> wears{s, s};
    // The opening dice, each on its own side in its side's colours, lie until the end of
    // the first turn: player 1's once thrown (it stays while player 2 throws), player 2's
    // once thrown (a tie, about to be thrown again).
    const bool opening = match_.firstRoll || match_.turn == 1;
    if (match_.firstRoll) {
        shown = {s == 1 || thrown, s == 1 && thrown};
    }
    if (opening) {
        wears = {0, 1};
    }
    PlaceDice(s, opening);
    for (int i = 0; i < 2; ++i) {
        SetShown(dice[i], shown[i]);
        if (shown[i]) {
            auto& materials = dice[i]->GetComponent<engine::MeshRenderer>()->materials;
            const auto& pair = staging_.diceMats[static_cast<std::size_t>(wears[i])];
            materials.assign(pair.begin(), pair.end());
            staging_.diceSide[i] = wears[i];
            RotateDice(i);
        }
    }
}

void Game::RotateDice(int i) {
    dice[i]->transform.SetEulerAngles(kFaceRotations[match_.diceValues[i] - 1]);
}

// ---- Change of turn and the computer's move ---------------------------------------------

engine::Task<void> Game::SwitchPlayer() {
    // Until the turn passes, a person here may still take back the moves just made.
    SetShown(undoButton, match_.CanUndo());
    co_await Wait(pace_.Seconds(kTurnEndPause));
    SetShown(undoButton, false);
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
    // Online, the device whose side has just moved only clears its dice and waits for the
    // other device's throw, which may have arrived meanwhile; the other device throws.
    if (match_.EndTurn().cue == Cue::ThrowNext) {
        StartMatchSequence(RollDice());
    } else if (const auto held = match_.TakeHeldThrow()) {
        StageOpponentThrow(*held);
    }
}

engine::Task<void> Game::DoComputerMove() {
    // The strong computer thinks during the pause, a share of each frame (UpdateStrongPlayer),
    // and finishes what is left, if anything, when the pause is over.
    const bool strong = MatchLevel() == ComputerLevel::Strong;
    computer_.thinking = strong;
    co_await Wait(pace_.Seconds(kComputerPause));
    computer_.thinking = false;
    const std::size_t choice =
        strong ? StrongMoveIndex()
               : NormalComputer().Choose(match_.boardRep, match_.diceLeft, match_.validMoves);
    MoveSelected(match_.validMoves[choice]);
}

engine::Task<void> Game::PlayForcedMove() {
    co_await Wait(pace_.Seconds(kForcedMovePause));
    MoveSelected(match_.validMoves.front());
}

// ---- The other device's throw -----------------------------------------------------------

void Game::DoMultiplayerDice(const DiceMessage& m) {
    if (m.fromHost == GetIsServer()) {
        return;  // this device's own throw
    }
    const RemoteDecision decision = match_.ReceiveThrow(m.dice);
    if (decision.verdict == RemoteVerdict::Ignore) {
        if (!decision.reason.empty()) {
            engine::Log::Info(decision.reason);
        }
        return;
    }
    if (ThrowWasDealt(m.dice) && match_.HoldOrStageThrow(m.dice) == RemoteVerdict::Play) {
        StageOpponentThrow(m.dice);
    }
}

bool Game::ThrowWasDealt(const std::array<int, 2>& values) {
    // Only the first deal the sender asked for once its turn could begin counts, so asking
    // for more deals and choosing among them gains nothing.
    const std::optional<std::array<int, 2>> deal = dealing->TakeOpponentDice();
    bool dealt = deal.has_value();
    for (int i = 0; dealt && i < 2; ++i) {
        dealt = values[i] == kDieNotThrown || values[i] == (*deal)[i];
    }
    if (!dealt) {
        engine::Log::Error("The other device's throw " + DiceText(values) + " is not its deal (" +
                           (deal ? DiceText(*deal) : "none") +
                           "): it broke the rules, the match is left");
        dealing->ReportBrokenRules();
    }
    return dealt;
}

void Game::StageOpponentThrow(const std::array<int, 2>& values) {
    staging_.diceInHand = values;
    match_.RemoteTurn();
    StartMatchSequence(RollDice());
}

}  // namespace bg
