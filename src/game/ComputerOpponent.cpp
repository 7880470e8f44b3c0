#include "game/ComputerOpponent.h"

#include <chrono>
#include <filesystem>
#include <utility>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "game/match/Match.h"
#include "rules/match/MatchEquityTable.h"
#include "rules/match/NormalMatchMover.h"
#include "rules/strong/CubeChances.h"
#include "rules/strong/WeightsFile.h"

namespace bg {

namespace {

// The strong player's share of one frame: slices follow one another until it is spent, so
// a decision of the worst kind is spread over the computer's pause and no frame is long.
constexpr std::chrono::microseconds kThinkingPerFrame{4000};

// What each ending is worth to the side to move in a match, at its score and cube.
OutcomeValues MatchValues(const Match& match) {
    const int side = match.boardRep.player1Turn ? 0 : 1;
    return MatchEquityTable::Measured().Values(match.score, match.cube.Value(), side);
}

// Tells the strong player what the side to move plays for and which list it is given: the
// game alone in a single game, the match at its score and cube under the standard rule.
void Aim(StrongPlayer& player, const Match& match) {
    player.SetMoveRule(match.score.Rule());
    player.SetOutcomeValues(match.score.IsSingleGame() ? StrongPlayer::SingleGameValues()
                                                       : MatchValues(match));
}

}  // namespace

ComputerOpponent::ComputerOpponent(engine::Component& host) : host_(host) {}

ComputerOpponent::~ComputerOpponent() = default;

void ComputerOpponent::Load() {
    const std::string bearOffFile = (std::filesystem::path(strongWeightsFile).parent_path() /
                                     std::filesystem::path(StrongPlayer::kBearOffAsset).filename())
                                        .string();
    try {
        evaluator_ = Evaluator::Load(strongWeightsFile, bearOffFile);
        strong_ = std::make_unique<StrongPlayer>(evaluator_);
        state_.strongAvailable = true;
    } catch (const WeightsError& error) {
        engine::Log::Error(std::string("Only the normal computer can be played: ") + error.what());
    } catch (const BearOffError& error) {
        engine::Log::Error(std::string("Only the normal computer can be played: ") + error.what());
    }
    const int stored = host_.GetScene().Preferences().GetInt(kComputerLevelKey, 0);
    state_.level = state_.strongAvailable && stored == static_cast<int>(ComputerLevel::Strong)
                       ? ComputerLevel::Strong
                       : ComputerLevel::Normal;
}

void ComputerOpponent::ChooseLevel(ComputerLevel level) {
    if (level == ComputerLevel::Strong && !state_.strongAvailable) {
        return;
    }
    state_.level = level;
    platform::PreferenceStore& preferences = host_.GetScene().Preferences();
    preferences.SetInt(kComputerLevelKey, static_cast<int>(level));
    preferences.Save();
}

const char* ComputerOpponent::NameKey(ComputerLevel level) {
    return level == ComputerLevel::Strong ? "strong computer" : "computer";
}

std::size_t ComputerOpponent::ChooseMove(const Match& match, ComputerLevel level) {
    state_.thinking = false;
    if (level == ComputerLevel::Strong) {
        return StrongMoveIndex(match);
    }
    NormalMatchMover normal;  // the rules' computer, saving a gammon that counts in a match
    normal.SetOutcomeValues(match.score.IsSingleGame() ? OutcomeValues::PlayToWin()
                                                       : MatchValues(match));
    return normal.Choose(match.boardRep, match.diceLeft, match.validMoves);
}

bool ComputerOpponent::Think(const Match& match) {
    const auto start = std::chrono::steady_clock::now();
    if (judging_ && !ThinkVerdict(start)) {
        return false;
    }
    if ((!state_.thinking && !state_.hintAsked) || match.validMoves.empty()) {
        return false;
    }
    Aim(*strong_, match);
    while (!strong_->Think(match.boardRep, match.diceLeft)) {
        if (std::chrono::steady_clock::now() - start >= kThinkingPerFrame) {
            return false;
        }
    }
    return state_.hintAsked;
}

std::size_t ComputerOpponent::TakeHint(const Match& match) {
    state_.hintAsked = false;
    const std::size_t index = StrongMoveIndex(match);
    if (!hinted_) {
        hinted_ = HintedStep{match.boardRep, match.diceLeft, strong_->Values(), match.score.Rule()};
    }
    return index;
}

void ComputerOpponent::EndTurn(const Match& match) {
    if (!hinted_) {
        return;
    }
    const HintedStep& from = *hinted_;
    Board end = match.boardRep;
    end.player1Turn = from.board.player1Turn;
    verdictSearch_.Start(*evaluator_, MoverPosition::FromBoard(from.board),
                         WholeTurns::Dice::From(from.dice), from.board.player1Turn, from.values,
                         from.rule);
    verdictSearch_.Include(MoverPosition::FromBoard(end));
    hinted_.reset();
    verdict_.reset();
    judging_ = true;
}

bool ComputerOpponent::ThinkVerdict(std::chrono::steady_clock::time_point start) {
    while (!verdictSearch_.Step()) {
        if (std::chrono::steady_clock::now() - start >= kThinkingPerFrame) {
            return false;
        }
    }
    judging_ = false;
    // A turn not reached from the hinted step (taken back past it) has no verdict.
    if (const std::optional<double> played = verdictSearch_.IncludedEquity()) {
        verdict_ = std::max(0.0, verdictSearch_.ChosenEquity() - *played);
    }
    return true;
}

std::optional<double> ComputerOpponent::TakeVerdict() {
    return std::exchange(verdict_, std::nullopt);
}

void ComputerOpponent::DropVerdict() {
    hinted_.reset();
    judging_ = false;
    verdict_.reset();
}

void ComputerOpponent::Stop() {
    state_.thinking = false;
    state_.hintAsked = false;
}

std::size_t ComputerOpponent::StrongMoveIndex(const Match& match) {
    Aim(*strong_, match);
    return strong_->SelectMoveIndex(match.boardRep, match.diceLeft, match.validMoves);
}

// ---- The cube ---------------------------------------------------------------------------------

CubeDecision ComputerOpponent::DecideCube(const Match& match, ComputerLevel level) const {
    // The computer plays on this device only, where the side about to throw (and the doubler
    // of a pending offer) is the side to move.
    const int onRoll = match.MoverSide();
    if (level == ComputerLevel::Strong && evaluator_) {
        const MatchEquityTable& table = MatchEquityTable::Measured();
        const GameOutcomes chances = CubeChances(
            *evaluator_, match.boardRep, table.Values(match.score, match.cube.Value(), onRoll));
        return CubeDecisions::Strong(table, match.score, match.cube, onRoll, chances);
    }
    return CubeDecisions::Normal(match.boardRep, match.score, match.cube);
}

}  // namespace bg
