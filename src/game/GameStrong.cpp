// Game, the strong computer: its weights and the bear-off database beside them read at
// start-up (a file that is missing or refused leaves the normal computer only, said once in
// the log), the computer setup's level choice,
// the strong computer's thinking spread over the frames of its pause, and the hint, which
// makes the strong player's move for a local person glow on the board.
#include <chrono>
#include <filesystem>
#include <memory>

#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "game/BearArrow.h"
#include "game/CheckerHighlight.h"
#include "game/Game.h"
#include "game/LanguageHelper.h"
#include "game/PointHighlight.h"
#include "rules/match/MatchEquityTable.h"
#include "rules/strong/WeightsFile.h"

namespace bg {

namespace {

// The strong player's share of one frame: slices follow one another until it is spent, so
// a decision of the worst kind is spread over the computer's pause and no frame is long.
constexpr std::chrono::microseconds kThinkingPerFrame{4000};

// Tells the strong player what the side to move plays for and which list it is given: the
// game alone in a single game, the match at its score and cube under the standard rule.
void Aim(StrongPlayer& player, const Match& match) {
    player.SetMoveRule(match.score.Rule());
    const int side = match.boardRep.player1Turn ? 0 : 1;
    player.SetOutcomeValues(
        match.score.IsSingleGame()
            ? StrongPlayer::SingleGameValues()
            : MatchEquityTable::Measured().Values(match.score, match.cube.Value(), side));
}

}  // namespace

void Game::LoadStrongPlayer() {
    const std::string bearOffFile = (std::filesystem::path(strongWeightsFile).parent_path() /
                                     std::filesystem::path(StrongPlayer::kBearOffAsset).filename())
                                        .string();
    try {
        strong_ = std::make_unique<StrongPlayer>(Evaluator::Load(strongWeightsFile, bearOffFile));
        computer_.strongAvailable = true;
    } catch (const WeightsError& error) {
        engine::Log::Error(std::string("Only the normal computer can be played: ") + error.what());
    } catch (const BearOffError& error) {
        engine::Log::Error(std::string("Only the normal computer can be played: ") + error.what());
    }
    const int stored = GetScene().Preferences().GetInt(kComputerLevelKey, 0);
    computer_.level = computer_.strongAvailable && stored == static_cast<int>(ComputerLevel::Strong)
                          ? ComputerLevel::Strong
                          : ComputerLevel::Normal;
    ShowComputerLevel();
}

// ---- The level choice

void Game::ComputerLevelPressed(ComputerLevel level) {
    if (level == ComputerLevel::Strong && !computer_.strongAvailable) {
        return;
    }
    computer_.level = level;
    platform::PreferenceStore& preferences = GetScene().Preferences();
    preferences.SetInt(kComputerLevelKey, static_cast<int>(level));
    preferences.Save();
    ShowComputerLevel();
}

void Game::ShowComputerLevel() {
    ShowTwoWayChoice(levelCaption, "computer level", levelLabels, levelButtons,
                     {"normal level", "strong level"}, static_cast<std::size_t>(computer_.level));
}

std::string Game::ComputerName(ComputerLevel level) const {
    return texts->GetTextValue(level == ComputerLevel::Strong ? "strong computer" : "computer");
}

ComputerLevel Game::MatchLevel() const {
    const MatchPlayer& computer = match_.setup.players[1];
    return computer.kind == PlayerKind::Computer ? computer.level : ComputerLevel::Normal;
}

// ---- Thinking

void Game::UpdateStrongPlayer() {
    if (!computer_.thinking && !markers_.hintAsked) {
        return;
    }
    if (match_.validMoves.empty() || !ThinkThisFrame()) {
        return;
    }
    if (markers_.hintAsked) {
        ShowHint();
    }
}

bool Game::ThinkThisFrame() {
    Aim(*strong_, match_);
    const auto start = std::chrono::steady_clock::now();
    while (!strong_->Think(match_.boardRep, match_.diceLeft)) {
        if (std::chrono::steady_clock::now() - start >= kThinkingPerFrame) {
            return false;
        }
    }
    return true;
}

std::size_t Game::StrongMoveIndex() {
    Aim(*strong_, match_);
    return strong_->SelectMoveIndex(match_.boardRep, match_.diceLeft, match_.validMoves);
}

// ---- The hint

// The checker markers are there only while a person on this device is to tap one.
bool Game::HintAllowed() const {
    return computer_.strongAvailable && !IsMultiplayer() && !markers_.checkerHighlights.empty();
}

void Game::HintButtonPressed() {
    if (!HintAllowed() || markers_.hintedMove >= 0) {
        return;
    }
    markers_.hintAsked = true;
    UpdateStrongPlayer();  // a quick decision glows at once
}

void Game::ShowHint() {
    markers_.hintAsked = false;
    const std::size_t index = StrongMoveIndex();
    const Move& hinted = match_.validMoves[index];
    // Its checker selected as a tap would select it (another one unselected first); a checker
    // entering from the bar is selected already.
    auto markerOn = [this](int point) -> CheckerHighlight* {
        for (CheckerHighlight* marker : markers_.checkerHighlights) {
            if (marker->pointIndex == point) {
                return marker;
            }
        }
        return nullptr;
    };
    if (hinted.moveType != MoveType::OffBar &&
        markers_.selectedCheckerIndex != hinted.checkerIndex) {
        if (CheckerHighlight* selected = markerOn(markers_.selectedCheckerIndex)) {
            CheckerSelected(*selected);
        }
        if (CheckerHighlight* marker = markerOn(hinted.checkerIndex)) {
            CheckerSelected(*marker);
        }
    }
    markers_.hintedMove = static_cast<int>(index);
    if (hinted.moveType == MoveType::Bear) {
        bearArrow->move = &hinted;
        return;
    }
    // A move listed twice has a marker for each copy: both glow.
    for (PointHighlight* marker : markers_.pointHighlights) {
        if (marker->move->moveToPosition == hinted.moveToPosition) {
            marker->Hinted();
        }
    }
}

}  // namespace bg
