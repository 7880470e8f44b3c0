#include "game/MoveMarkers.h"

#include <cmath>
#include <cstdlib>

#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "game/BearArrow.h"
#include "game/BoardView.h"
#include "game/CheckerHighlight.h"
#include "game/Game.h"
#include "game/PointHighlight.h"
#include "game/match/Match.h"

namespace bg {

namespace {

using engine::Vec3;

constexpr float kPointMarkerY = -0.035f;
constexpr float kPointMarkerZ = 0.2245f;  // the points' base on the board's edge
// A dragged checker glides this far above its rest, clear of the checkers it passes.
constexpr float kDragLift = 0.02f;

}  // namespace

MoveMarkers::MoveMarkers(Game& game, const BoardView& board) : game_(game), board_(board) {}

void MoveMarkers::RecordPlaces() {
    state_.bearArrowPos = bearArrow->Object().transform.Position();
}

void MoveMarkers::ShowChoices(const Match& match) {
    state_.checkerHighlights.clear();
    const std::vector<Move>& moves = match.validMoves;
    if (moves.front().moveType == MoveType::OffBar) {
        // Entering from the bar: the only checker is chosen already; tap a destination.
        CheckerHighlight* barMarker = CreateCheckerHighlight(-1, match);
        barMarker->Selected(true);
        barMarker->Object().GetComponent<engine::BoxCollider>()->SetEnabled(false);
        CreatePointHighlights(-1, match);
        return;
    }
    // One marker per checker that can move, in the order of the list.
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const int from = moves[i].checkerIndex;
        bool seen = false;
        for (std::size_t j = 0; j < i && !seen; ++j) {
            seen = moves[j].checkerIndex == from;
        }
        if (!seen) {
            CreateCheckerHighlight(from, match);
        }
    }
}

CheckerHighlight* MoveMarkers::CreateCheckerHighlight(int checkerIndex, const Match& match) {
    const Board& board = match.boardRep;
    Vec3 position;
    if (checkerIndex >= 0) {
        position = board_.GetPosition(checkerIndex, std::abs(board.points[checkerIndex]) - 1);
    } else {
        position =
            board_.GetBarPos(board.player1Turn,
                             board.checkersOnBar[static_cast<std::size_t>(match.MoverSide())] - 1);
    }
    position.y += 0.5f * board_.Layout().checkerSizeY;
    engine::SceneObject& object = game_.GetScene().Instantiate(
        *highlightCheckerPrefab, position, engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    auto* marker = object.GetComponent<CheckerHighlight>();
    marker->gameScript = &game_;
    marker->pointIndex = checkerIndex;
    state_.checkerHighlights.push_back(marker);
    return marker;
}

void MoveMarkers::CreatePointHighlights(int forIndex, const Match& match) {
    state_.pointHighlights.clear();
    for (const Move& move : match.validMoves) {
        if (move.checkerIndex != forIndex) {
            continue;
        }
        if (move.moveType == MoveType::Bear) {
            // Each bear-off move overwrites the last: the arrow carries the last of the list.
            const float z =
                match.boardRep.player1Turn ? state_.bearArrowPos.z : -state_.bearArrowPos.z;
            bearArrow->Object().transform.SetPosition(
                {state_.bearArrowPos.x, state_.bearArrowPos.y, z});
            bearArrow->move = &move;
            bearArrow->Object().SetActive(true);
            continue;
        }
        const bool nearHalf = move.moveToPosition < 12;
        const Vec3 position{board_.GetPosition(move.moveToPosition, 0).x, kPointMarkerY,
                            nearHalf ? -kPointMarkerZ : kPointMarkerZ};
        const engine::Quat rotation =
            glm::angleAxis(glm::radians(nearHalf ? 0.0f : 180.0f), Vec3(0.0f, 1.0f, 0.0f));
        engine::SceneObject& object =
            game_.GetScene().Instantiate(*highlightPointPrefab, position, rotation);
        auto* marker = object.GetComponent<PointHighlight>();
        marker->gameScript = &game_;
        marker->move = &move;
        state_.pointHighlights.push_back(marker);
    }
}

void MoveMarkers::Select(CheckerHighlight& checkerH, const Match& match) {
    if (checkerH.pointIndex == state_.selectedCheckerIndex) {
        checkerH.Selected(false);
        for (CheckerHighlight* marker : state_.checkerHighlights) {
            marker->Object().SetActive(true);
        }
        state_.selectedCheckerIndex = -1;
        Destroy(false, true);
        return;
    }
    checkerH.Selected(true);
    state_.selectedCheckerIndex = checkerH.pointIndex;
    for (CheckerHighlight* marker : state_.checkerHighlights) {
        if (marker != &checkerH) {
            marker->Object().SetActive(false);
        }
    }
    CreatePointHighlights(checkerH.pointIndex, match);
}

bool MoveMarkers::DragBegun(CheckerHighlight& checkerH) {
    const Match& match = game_.Match();
    const int p = checkerH.pointIndex;
    if (match.phase != MatchPhase::Choose || p < 0 || match.boardRep.points[p] == 0) {
        return false;  // the bar's marker is chosen already: its destinations are tapped
    }
    if (!checkerH.selected) {
        Select(checkerH, match);
    }
    state_.draggedChecker = board_.Layout().allCheckers[p][std::abs(match.boardRep.points[p]) - 1];
    state_.draggedFrom = state_.draggedChecker->transform.Position();
    state_.draggedMarkerFrom = checkerH.GetTransform().Position();
    // Under the finger the drop finds the markers below, not this one.
    checkerH.Object().GetComponent<engine::BoxCollider>()->SetEnabled(false);
    return true;
}

void MoveMarkers::Dragged(CheckerHighlight& checkerH, engine::Vec2 screenPoint) {
    const engine::Camera* camera = game_.GetScene().MainCamera();
    if (state_.draggedChecker == nullptr || camera == nullptr) {
        return;
    }
    // Where the pointer's ray meets the board a little above the checker's rest.
    const engine::Ray ray =
        camera->ScreenPointToRay(screenPoint, game_.GetScene().Canvas().ScreenSize());
    const float height = state_.draggedFrom.y + kDragLift;
    if (std::abs(ray.direction.y) < 1e-4f) {
        return;
    }
    const float distance = (height - ray.origin.y) / ray.direction.y;
    if (distance <= 0.0f) {
        return;
    }
    const Vec3 at = ray.At(distance);
    state_.draggedChecker->transform.SetPosition(at);
    checkerH.GetTransform().SetPosition(at + (state_.draggedMarkerFrom - state_.draggedFrom));
}

void MoveMarkers::Dropped(CheckerHighlight& checkerH, engine::Vec2 screenPoint) {
    if (state_.draggedChecker == nullptr) {
        return;
    }
    // Back to its place either way: a move played flies from there as a tapped one does.
    state_.draggedChecker->transform.SetPosition(state_.draggedFrom);
    checkerH.GetTransform().SetPosition(state_.draggedMarkerFrom);
    checkerH.Object().GetComponent<engine::BoxCollider>()->SetEnabled(true);
    state_.draggedChecker = nullptr;
    const engine::SceneObject* target = game_.GetScene().TapTarget(screenPoint);
    if (target != nullptr && (target->GetComponent<PointHighlight>() != nullptr ||
                              target->GetComponent<BearArrow>() != nullptr)) {
        game_.GetScene().Tap(screenPoint);  // the destination's own tap plays its move
    }
}

void MoveMarkers::Destroy(bool checker, bool point) {
    if (checker) {
        for (CheckerHighlight* marker : state_.checkerHighlights) {
            game_.GetScene().Destroy(marker->Object());
        }
        state_.checkerHighlights.clear();
    }
    if (point) {
        state_.hintedMove = -1;  // its destination's glow goes with the markers
        bearArrow->Object().SetActive(false);
        for (PointHighlight* marker : state_.pointHighlights) {
            game_.GetScene().Destroy(marker->Object());
        }
        state_.pointHighlights.clear();
    }
}

void MoveMarkers::ShowHint(int index, const Match& match) {
    const Move& hinted = match.validMoves[static_cast<std::size_t>(index)];
    // Its checker selected as a tap would select it (another one unselected first); a checker
    // entering from the bar is selected already.
    auto markerOn = [this](int point) -> CheckerHighlight* {
        for (CheckerHighlight* marker : state_.checkerHighlights) {
            if (marker->pointIndex == point) {
                return marker;
            }
        }
        return nullptr;
    };
    if (hinted.moveType != MoveType::OffBar && state_.selectedCheckerIndex != hinted.checkerIndex) {
        if (CheckerHighlight* selected = markerOn(state_.selectedCheckerIndex)) {
            Select(*selected, match);
        }
        if (CheckerHighlight* marker = markerOn(hinted.checkerIndex)) {
            Select(*marker, match);
        }
    }
    state_.hintedMove = index;
    if (hinted.moveType == MoveType::Bear) {
        bearArrow->move = &hinted;
        return;
    }
    // A move listed twice has a marker for each copy: both glow.
    for (PointHighlight* marker : state_.pointHighlights) {
        if (marker->move->moveToPosition == hinted.moveToPosition) {
            marker->Hinted();
        }
    }
}

}  // namespace bg
