// Game, turn sequence and dice: the opening roll, every throw with its cup and dice staging,
// the change of turn, the computer's turn and, online, the throw received from the other
// device. The match takes each step when its wait is over; the cup and dice move between
// the places set here in the per-frame step.
#include <algorithm>
#include <utility>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Wait.h"
#include "game/DiceDealing.h"
#include "game/Game.h"
#include "game/MatchMessenger.h"

namespace bg {

namespace {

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

// Stops the throw, change of turn, computer move and flight: nothing of a left match lasts.
void Game::StopMatchSequences() {
    for (engine::SequenceHandle& handle : matchSequences_) {
        handle.Stop();
    }
    matchSequences_.clear();
    computer_.Stop();
    computer_.DropVerdict();
    diceAwaited_ = false;
    // A flight that ends after leaving would hand the turn on; the checker stays where it is.
    board_.EndFlight();
    hud_.feedback.HideNoMoveNotice();
    hud_.ShowUndo(false);  // a change of turn stopped in its pause offers no undo
}

// A throw, change of turn, computer move or the showing of the game buttons is under way.
bool Game::MatchSequencesRunning() const {
    for (const engine::SequenceHandle& handle : matchSequences_) {
        if (handle.Running()) {
            return true;
        }
    }
    return false;
}

void Game::StartFirstDiceRoll() {
    // Once a game: a ready message heard again (sent again by a restarted device) after the
    // opening's first throw has begun changes nothing.
    const bool firstThrowDue = match_.phase == MatchPhase::Throw && match_.firstRoll &&
                               match_.firstRollValue == std::array<int, 2>{0, 0} && !diceAwaited_ &&
                               diceInHand_[0] == kDieNotThrown;
    if (firstThrowDue && match_.IsMyTurnOnline()) {
        StartMatchSequence(RollDice());
    }
}

// ---- One throw --------------------------------------------------------------------------

engine::Task<void> Game::RollDice() {
    const int s = match_.MoverSide();
    const bool opening = match_.firstRoll;
    DiceCup& cupAndDice = board_.cupAndDice;
    hud_.feedback.HideNoMoveNotice();

    const bool inHand = diceInHand_[0] != kDieNotThrown || diceInHand_[1] != kDieNotThrown;
    if (match_.IsMyTurnOnline() && !diceAwaited_ && !inHand) {
        // The relay deals the dice (DiceDealt sends them on); the cup comes on meanwhile. (A
        // throw gone back into after a restart has asked already, or holds its deal.)
        diceAwaited_ = true;
        seams.dealing->RequestDice();
    }
    cupAndDice.BeginThrow(s, opening);
    hud_.PopPlate(s);
    co_await Wait(pace_.Seconds(kCupAppearDelay));

    cupAndDice.BringCupOn(s, opening);
    co_await Wait(pace_.Seconds(kDiceShowDelay));
    while (diceAwaited_) {
        co_await Wait(0.0f);  // the deal is still on its way: the cup stays on the board
    }

    // The dice come to rest: dealt or received online, thrown here otherwise (the opening
    // roll throws the mover's die only).
    std::array<int, 2> thrown = diceInHand_;
    for (int i = 0; i < 2; ++i) {
        if (!match_.Online() && (!opening || i == s)) {
            thrown[i] = GetScene().GetRandom().Range(1, 7);
        }
    }
    match_.Throw(thrown[0], thrown[1]);
    diceInHand_ = {kDieNotThrown, kDieNotThrown};
    for (int i = 0; i < 2; ++i) {
        if (!opening || i == s) {
            cupAndDice.ShowDie(i, s, match_.diceValues[i]);
        }
    }
    co_await Wait(pace_.Seconds(kCupLeaveDelay));

    cupAndDice.LiftCup();
    co_await TakeThrow();
}

// The throw lying on the board is taken: its moves listed, or the opening's die recorded.
engine::Task<void> Game::TakeThrow() {
    const Cue taken = match_.ListMoves().cue;
    if (taken == Cue::OpeningDie) {
        onDiceStaged.Raise();
        StartMatchSequence(SwitchPlayer());
    } else if (taken == Cue::OpeningDecided) {
        co_await StartFirstTurn();
    } else {
        onDiceStaged.Raise();
        HighlightValidMoves();
    }
}

// The opening is decided: its winner's first turn starts with both dice.
engine::Task<void> Game::StartFirstTurn() {
    co_await Wait(pace_.Seconds(kOpeningDecideDelay));
    match_.StartFirstTurn();
    if (match_.boardRep.player1Turn) {
        hud_.PopPlateAway();
    }
    onDiceStaged.Raise();
    HighlightValidMoves();
}

void Game::DiceDealt(int die0, int die1) {
    if (!diceAwaited_) {
        return;  // no throw waits for it (the match was left meanwhile)
    }
    diceAwaited_ = false;
    const std::array<int, 2> dealt{die0, die1};
    // The opening roll takes the mover's own die of the deal, the other stays unthrown.
    diceInHand_ = {kDieNotThrown, kDieNotThrown};
    for (int i = 0; i < 2; ++i) {
        if (!match_.firstRoll || i == match_.MoverSide()) {
            diceInHand_[i] = dealt[i];
        }
    }
    seams.messenger->SendDice(DiceMessage{GetIsServer(), diceInHand_});
}

// ---- Change of turn and the computer's move ---------------------------------------------

engine::Task<void> Game::SwitchPlayer() {
    // Until the turn passes, a person here may still take back the moves just made.
    hud_.ShowUndo(match_.CanUndo());
    // A throw without a move stays in view, to be read, while its notice shows.
    co_await Wait(std::max(pace_.Seconds(kTurnEndPause), hud_.feedback.NoMoveSecondsLeft()));
    hud_.ShowUndo(false);
    if (match_.firstRoll && match_.boardRep.player1Turn) {
        // Player 1's opening die stays while player 2 throws.
        co_await Wait(pace_.Seconds(kOpeningDiePause));
    } else {
        board_.cupAndDice.SlideDiceOff();
        co_await Wait(pace_.Seconds(kDiceClearSeconds));
        board_.cupAndDice.HideDice();
        co_await Wait(pace_.Seconds(kDiceHiddenPause));
    }
    // Online, the device whose side has just moved only clears its dice and waits for the
    // other device's throw, which may have arrived meanwhile; the other device throws.
    if (match_.EndTurn().cue == Cue::ThrowNext) {
        BeginTurn();
    } else {
        TakeHeldRemoteTurn();
    }
}

// Awaiting the other device's throw: its double or throw held meanwhile, if any, is taken.
void Game::TakeHeldRemoteTurn() {
    if (match_.TakeHeldDouble()) {
        match_.Double();  // the other device's double, held while this turn was shown
        AwaitAnswer();
    } else if (const auto held = match_.TakeHeldThrow()) {
        StageOpponentThrow(*held);
    }
}

engine::Task<void> Game::DoComputerMove() {
    // The strong computer thinks during the pause, a share of each frame (UpdateStrongPlayer),
    // and finishes what is left, if anything, when the pause is over.
    const ComputerLevel level = match_.setup.ComputersLevel();
    computer_.BeginPause(level);
    co_await Wait(pace_.Seconds(kComputerPause));
    MoveSelected(match_.validMoves[computer_.ChooseMove(match_, level)]);
}

// A person's only legal move, played for them after a moment (a setting).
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

// Whether the other device's throw is its deal; when not, it is logged and the match left.
bool Game::ThrowWasDealt(const std::array<int, 2>& values) {
    // Only the first deal the sender asked for once its turn could begin counts, so asking
    // for more deals and choosing among them gains nothing.
    const std::optional<std::array<int, 2>> deal = seams.dealing->TakeOpponentDice();
    bool dealt = deal.has_value();
    for (int i = 0; dealt && i < 2; ++i) {
        dealt = values[i] == kDieNotThrown || values[i] == (*deal)[i];
    }
    if (!dealt) {
        engine::Log::Error("The other device's throw " + DiceText(values) + " is not its deal (" +
                           (deal ? DiceText(*deal) : "none") +
                           "): it broke the rules, the match is left");
        seams.dealing->ReportBrokenRules();
    }
    return dealt;
}

// Stages the other device's checked throw: the turn passes to it, RollDice.
void Game::StageOpponentThrow(const std::array<int, 2>& values) {
    diceInHand_ = values;
    match_.RemoteTurn();
    StartMatchSequence(RollDice());
}

}  // namespace bg
