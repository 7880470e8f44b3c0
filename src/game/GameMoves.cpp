// Game, move selection and execution: the markers for the legal moves of the current step,
// the taps on them (or the computer's choice, or a move received from the other device), the
// planning of the checker's path point by point, a hit checker's flight to the bar, the
// checker registry, applying the move to the board and what follows it: the end screen of
// a won match (online, with the mark of its checked dice).
#include <cstdlib>

#include "engine/AudioSource.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "game/BearArrow.h"
#include "game/CheckerHighlight.h"
#include "game/DiceDealing.h"
#include "game/Game.h"
#include "game/LanguageHelper.h"
#include "game/MatchMessenger.h"
#include "game/PointHighlight.h"

namespace bg {

namespace {

using engine::Vec3;

constexpr float kPointMarkerY = -0.035f;
constexpr float kPointMarkerZ = 0.2245f;  // the points' base on the board's edge
// A dragged checker glides this far above its rest, clear of the checkers it passes.
constexpr float kDragLift = 0.02f;
constexpr int kWinFontSize = 95;

engine::Label& FirstChildLabel(const engine::SceneObject& object) {
    return *object.Child(0)->GetComponent<engine::Label>();
}

}  // namespace

// ---- Markers ----------------------------------------------------------------------------

void Game::HighlightValidMoves() {
    if (match_.validMoves.empty()) {
        ShowNoMoveNotice();
        StartMatchSequence(SwitchPlayer());
        return;
    }
    if (match_.MoverKind() == PlayerKind::Remote) {
        StartMatchSequence(ShowGameButtons(0.0f));
        // Moves that arrived early, in their order; one that fits no listed move is skipped.
        while (const std::optional<int> next = match_.TakeHeldMove()) {
            PlayRemoteMove(*next);
        }
        return;
    }
    if (match_.MoverKind() == PlayerKind::Computer) {
        StartMatchSequence(DoComputerMove());
        return;
    }
    if (settings_.playForcedMoves && match_.validMoves.size() == 1) {
        StartMatchSequence(PlayForcedMove());
        return;
    }
    markers_.checkerHighlights.clear();
    if (match_.validMoves.front().moveType == MoveType::OffBar) {
        // Entering from the bar: the only checker is chosen already; tap a destination.
        CheckerHighlight* barMarker = CreateCheckerHighlight(-1);
        barMarker->Selected(true);
        barMarker->Object().GetComponent<engine::BoxCollider>()->SetEnabled(false);
        CreatePointHighlights(-1);
    } else {
        for (std::size_t i = 0; i < match_.validMoves.size(); ++i) {
            const int from = match_.validMoves[i].checkerIndex;
            bool seen = false;
            for (std::size_t j = 0; j < i && !seen; ++j) {
                seen = match_.validMoves[j].checkerIndex == from;
            }
            if (!seen) {
                CreateCheckerHighlight(from);
            }
        }
    }
    StartMatchSequence(ShowGameButtons(0.0f));
}

CheckerHighlight* Game::CreateCheckerHighlight(int checkerIndex) {
    Vec3 position;
    if (checkerIndex >= 0) {
        position = GetPosition(checkerIndex, std::abs(match_.boardRep.points[checkerIndex]) - 1);
    } else {
        position =
            GetBarPos(match_.boardRep.player1Turn, match_.boardRep.checkersOnBar[MoverSide()] - 1);
    }
    position.y += 0.5f * layout_.checkerSizeY;
    engine::SceneObject& object = GetScene().Instantiate(*highlightCheckerPrefab, position,
                                                         engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    auto* marker = object.GetComponent<CheckerHighlight>();
    marker->gameScript = this;
    marker->pointIndex = checkerIndex;
    markers_.checkerHighlights.push_back(marker);
    return marker;
}

void Game::CreatePointHighlights(int forIndex) {
    markers_.pointHighlights.clear();
    for (const Move& move : match_.validMoves) {
        if (move.checkerIndex != forIndex) {
            continue;
        }
        if (move.moveType == MoveType::Bear) {
            // Each bear-off move overwrites the last: the arrow carries the last of the list.
            const float z =
                match_.boardRep.player1Turn ? markers_.bearArrowPos.z : -markers_.bearArrowPos.z;
            bearArrow->Object().transform.SetPosition(
                {markers_.bearArrowPos.x, markers_.bearArrowPos.y, z});
            bearArrow->move = &move;
            bearArrow->Object().SetActive(true);
            continue;
        }
        const bool nearHalf = move.moveToPosition < 12;
        const Vec3 position{GetPosition(move.moveToPosition, 0).x, kPointMarkerY,
                            nearHalf ? -kPointMarkerZ : kPointMarkerZ};
        const engine::Quat rotation =
            glm::angleAxis(glm::radians(nearHalf ? 0.0f : 180.0f), Vec3(0.0f, 1.0f, 0.0f));
        engine::SceneObject& object =
            GetScene().Instantiate(*highlightPointPrefab, position, rotation);
        auto* marker = object.GetComponent<PointHighlight>();
        marker->gameScript = this;
        marker->move = &move;
        markers_.pointHighlights.push_back(marker);
    }
}

void Game::CheckerSelected(CheckerHighlight& checkerH) {
    if (checkerH.pointIndex == markers_.selectedCheckerIndex) {
        checkerH.Selected(false);
        for (CheckerHighlight* marker : markers_.checkerHighlights) {
            marker->Object().SetActive(true);
        }
        markers_.selectedCheckerIndex = -1;
        DestroyHighlights(false, true);
        return;
    }
    checkerH.Selected(true);
    markers_.selectedCheckerIndex = checkerH.pointIndex;
    for (CheckerHighlight* marker : markers_.checkerHighlights) {
        if (marker != &checkerH) {
            marker->Object().SetActive(false);
        }
    }
    CreatePointHighlights(checkerH.pointIndex);
}

bool Game::CheckerDragBegun(CheckerHighlight& checkerH) {
    const int p = checkerH.pointIndex;
    if (match_.phase != MatchPhase::Choose || p < 0 || match_.boardRep.points[p] == 0) {
        return false;  // the bar's marker is chosen already: its destinations are tapped
    }
    if (!checkerH.selected) {
        CheckerSelected(checkerH);
    }
    markers_.draggedChecker = layout_.allCheckers[p][std::abs(match_.boardRep.points[p]) - 1];
    markers_.draggedFrom = markers_.draggedChecker->transform.Position();
    markers_.draggedMarkerFrom = checkerH.GetTransform().Position();
    // Under the finger the drop finds the markers below, not this one.
    checkerH.Object().GetComponent<engine::BoxCollider>()->SetEnabled(false);
    return true;
}

void Game::CheckerDragged(CheckerHighlight& checkerH, engine::Vec2 screenPoint) {
    const engine::Camera* camera = GetScene().MainCamera();
    if (markers_.draggedChecker == nullptr || camera == nullptr) {
        return;
    }
    // Where the pointer's ray meets the board a little above the checker's rest.
    const engine::Ray ray = camera->ScreenPointToRay(screenPoint, GetScene().Canvas().ScreenSize());
    const float height = markers_.draggedFrom.y + kDragLift;
    if (std::abs(ray.direction.y) < 1e-4f) {
        return;
    }
    const float distance = (height - ray.origin.y) / ray.direction.y;
    if (distance <= 0.0f) {
        return;
    }
    const Vec3 at = ray.At(distance);
    markers_.draggedChecker->transform.SetPosition(at);
    checkerH.GetTransform().SetPosition(at + (markers_.draggedMarkerFrom - markers_.draggedFrom));
}

void Game::CheckerDropped(CheckerHighlight& checkerH, engine::Vec2 screenPoint) {
    if (markers_.draggedChecker == nullptr) {
        return;
    }
    // Back to its place either way: a move played flies from there as a tapped one does.
    markers_.draggedChecker->transform.SetPosition(markers_.draggedFrom);
    checkerH.GetTransform().SetPosition(markers_.draggedMarkerFrom);
    checkerH.Object().GetComponent<engine::BoxCollider>()->SetEnabled(true);
    markers_.draggedChecker = nullptr;
    const engine::SceneObject* target = GetScene().TapTarget(screenPoint);
    if (target != nullptr && (target->GetComponent<PointHighlight>() != nullptr ||
                              target->GetComponent<BearArrow>() != nullptr)) {
        GetScene().Tap(screenPoint);  // the destination's own tap plays its move
    }
}

void Game::DestroyHighlights(bool checker, bool point) {
    if (checker) {
        for (CheckerHighlight* marker : markers_.checkerHighlights) {
            GetScene().Destroy(marker->Object());
        }
        markers_.checkerHighlights.clear();
    }
    if (point) {
        markers_.hintedMove = -1;  // its destination's glow goes with the markers
        bearArrow->Object().SetActive(false);
        for (PointHighlight* marker : markers_.pointHighlights) {
            GetScene().Destroy(marker->Object());
        }
        markers_.pointHighlights.clear();
    }
}

int Game::GetValidMoveIndex(const Move& move) const {
    for (std::size_t i = 0; i < match_.validMoves.size(); ++i) {
        if (&match_.validMoves[i] == &move) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// ---- Executing a move -------------------------------------------------------------------

void Game::MoveSelected(const Move& move) {
    const int index = GetValidMoveIndex(move);
    if (index < 0 || match_.phase != MatchPhase::Choose) {
        engine::Log::Error("A move was selected that is not one of the listed moves");
        return;
    }
    if (IsMyTurnOnline()) {
        messenger->SendMove(MoveMessage{GetIsServer(), index});
    }
    match_.ChooseMove(index);  // currentMove: a copy, as the markers holding `move` go now
    markers_.hintAsked = false;
    DestroyHighlights(true, true);

    const int s = MoverSide();
    const int c = match_.currentMove.checkerIndex;
    const int to = match_.currentMove.moveToPosition;
    switch (match_.currentMove.moveType) {
        case MoveType::OffBar: {
            flight_.crossBar = true;
            flight_.offBar = true;
            flight_.checker2Move = layout_.barCheckers[s][match_.boardRep.checkersOnBar[s] - 1];
            flight_.checkerMoveFrom = flight_.checker2Move->transform.Position();
            flight_.checkerMoveTo = GetPosition(
                to, match_.currentMove.isHit ? 0 : std::abs(match_.boardRep.points[to]));
            flight_.checkerMoveValue.Start();
            flight_.moveBarChecker = match_.currentMove.isHit;
            if (match_.currentMove.isHit) {
                AssignMoveBarChecker(to);
            }
            break;
        }
        case MoveType::Bear: {
            flight_.crossBar = true;
            flight_.offBar = true;
            flight_.moveBarChecker = false;
            flight_.checkerMoveValue.Start();
            flight_.checker2Move = layout_.allCheckers[c][std::abs(match_.boardRep.points[c]) - 1];
            flight_.checkerMoveFrom = flight_.checker2Move->transform.Position();
            flight_.checkerMoveTo =
                GetBearPos(match_.boardRep.player1Turn, match_.boardRep.bearCount[s]);
            break;
        }
        case MoveType::Move: {
            flight_.moveChecker = true;
            flight_.currentCheckerIndex = c;
            flight_.checker2Move = layout_.allCheckers[c][std::abs(match_.boardRep.points[c]) - 1];
            StartMovingChecker();
            break;
        }
    }
    markers_.selectedCheckerIndex = -1;
    ShowScreen(Screen::MatchMoving);
}

void Game::StartMovingChecker() {
    flight_.checkerMoveValue.Start();
    flight_.checkerMoveFrom = flight_.checker2Move->transform.Position();
    const int from = flight_.currentCheckerIndex;
    const int next = from + (match_.boardRep.player1Turn ? -1 : 1);
    const int n = std::abs(match_.boardRep.points[next]);
    const bool final = next == match_.currentMove.moveToPosition;
    int slot = 0;
    if (final) {
        slot = match_.currentMove.isHit ? 0 : n;
    } else {
        slot = n <= 5 ? n - 1 : 5;
    }
    flight_.checkerMoveTo = GetPosition(next, slot);
    flight_.checkerInFront = next >= 0 && next <= 11;
    if (!final) {
        // Touch down just beyond the last checker of the point's first row.
        flight_.checkerMoveTo.z += next <= 11 ? layout_.checkerSizeX : -layout_.checkerSizeX;
    }
    flight_.crossBar = match_.boardRep.player1Turn
                           ? (from == 18 && next == 17) || (from == 6 && next == 5)
                           : (from == 5 && next == 6) || (from == 17 && next == 18);
    if (match_.currentMove.isHit) {
        flight_.moveBarChecker = final;
        if (final) {
            AssignMoveBarChecker(next);
        }
    } else {
        flight_.moveBarChecker = false;
    }
}

void Game::AssignMoveBarChecker(int index) {
    flight_.barChecker2Move = layout_.allCheckers[index][0];
    flight_.barCheckerMoveFrom = flight_.barChecker2Move->transform.Position();
    const int opponent = 1 - MoverSide();
    const int place = match_.boardRep.checkersOnBar[opponent];
    flight_.barCheckerMoveTo = GetBarPos(opponent == 0, place);
    layout_.barCheckers[opponent][place] = flight_.barChecker2Move;
}

void Game::FinishedMove() {
    flight_.End();
    const int to = match_.currentMove.moveToPosition;
    if (match_.currentMove.moveType != MoveType::Bear) {
        layout_
            .allCheckers[to][match_.currentMove.isHit ? 0 : std::abs(match_.boardRep.points[to])] =
            flight_.checker2Move;
    }
    const Outcome done = match_.FinishMove();
    onMoveFinished.Raise();
    for (const int dropped : done.droppedMoves) {
        engine::Log::Info("Ignoring move message after the end of the turn: move " +
                          std::to_string(dropped));
    }
    if (done.cue == Cue::Won) {
        finishSound->Play();
        nameBack1->transform.localScale = {0.0f, 0.0f, 1.0f};
        nameBack2->transform.localScale = {0.0f, 0.0f, 1.0f};
        ShowScreen(Screen::MatchWon);
        const engine::SceneObject& winnerPlate =
            match_.boardRep.player1Turn ? *nameBack1 : *nameBack2;
        ShowEndScreen(
            texts->JoinPhrases(FirstChildLabel(winnerPlate).text, texts->GetTextValue("wins")),
            kWinFontSize);
        if (IsMultiplayer()) {
            dealing->EndDealing();
        }
        return;
    }
    if (done.cue == Cue::TurnOver) {
        StartMatchSequence(SwitchPlayer());
    } else {
        HighlightValidMoves();  // the moves for the dice left, or none
    }
}

void Game::ShowEndScreen(const std::string& message, int fontSize) {
    endText->text = message;
    endText->fontSize = static_cast<float>(fontSize);
    SetShown(diceVerifiedMark, false);
}

void Game::ShowDiceVerified() {
    if (screens_.screen != Screen::MatchWon || diceVerifiedMark == nullptr) {
        return;  // only a won match's end screen carries the mark
    }
    if (auto* label = diceVerifiedMark->Child(0)->GetComponent<engine::Label>()) {
        label->text = texts->GetTextValue("dice verified");
    }
    SetShown(diceVerifiedMark, true);
}

// ---- The other device's move ------------------------------------------------------------

void Game::DoMultiplayerMove(const MoveMessage& m) {
    if (m.fromHost == GetIsServer()) {
        return;  // this device's own move
    }
    PlayRemoteMove(m.moveIndex);
}

void Game::PlayRemoteMove(int index) {
    const RemoteDecision decision = match_.ReceiveMove(index);
    if (decision.verdict == RemoteVerdict::Play) {
        MoveSelected(match_.validMoves[static_cast<std::size_t>(index)]);
    } else if (!decision.reason.empty()) {
        engine::Log::Info(decision.reason);
    }
}

}  // namespace bg
