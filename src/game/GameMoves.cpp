// Game, move selection and execution: the markers for the legal moves of the current step,
// the taps on them (or the computer's choice, or a move received from the other device), the
// planning of the checker's path point by point, a hit checker's flight to the bar, the
// checker registry, applying the move to the board and what follows it.
#include <cstdlib>

#include "engine/AudioSource.h"
#include "engine/BoxCollider.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "game/BearArrow.h"
#include "game/CheckerHighlight.h"
#include "game/Game.h"
#include "game/MatchMessenger.h"
#include "game/MessageText.h"
#include "game/PointHighlight.h"

namespace bg {

namespace {

using engine::Vec3;

constexpr float kPointMarkerY = -0.035f;
constexpr float kPointMarkerZ = 0.2245f;  // the points' base on the board's edge
constexpr int kWinFontSize = 95;

engine::Label& FirstChildLabel(const engine::SceneObject& object) {
    return *object.Child(0)->GetComponent<engine::Label>();
}

}  // namespace

// ---- Markers ----------------------------------------------------------------------------

void Game::HighlightValidMoves() {
    if (validMoves.empty()) {
        StartMatchSequence(SwitchPlayer());
        return;
    }
    if (gameOption == GameType::MultiPlayer && !IsMyTurnOnline()) {
        StartMatchSequence(ShowGameButtons(0.0f));
        remoteMoveExpected_ = true;
        // Moves that arrived early, in their order; a malformed one is skipped.
        while (remoteMoveExpected_ && !pendingMoveMessages_.empty()) {
            const std::string next = pendingMoveMessages_.front();
            pendingMoveMessages_.erase(pendingMoveMessages_.begin());
            DoMultiplayerMove(next);
        }
        return;
    }
    if (gameOption == GameType::OnePlayer && !boardRep.player1Turn) {
        StartMatchSequence(DoComputerMove());
        return;
    }
    checkerHighlights.clear();
    if (validMoves.front().moveType == MoveType::OffBar) {
        // Entering from the bar: the only checker is chosen already; tap a destination.
        CheckerHighlight* barMarker = CreateCheckerHighlight(-1);
        barMarker->Selected(true);
        barMarker->Object().GetComponent<engine::BoxCollider>()->SetEnabled(false);
        CreatePointHighlights(-1);
    } else {
        for (std::size_t i = 0; i < validMoves.size(); ++i) {
            const int from = validMoves[i].checkerIndex;
            bool seen = false;
            for (std::size_t j = 0; j < i && !seen; ++j) {
                seen = validMoves[j].checkerIndex == from;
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
        position = GetPosition(checkerIndex, std::abs(boardRep.points[checkerIndex]) - 1);
    } else {
        position = GetBarPos(boardRep.player1Turn, boardRep.checkersOnBar[MoverSide()] - 1);
    }
    position.y += 0.5f * checkerSizeY;
    engine::SceneObject& object = GetScene().Instantiate(*highlightCheckerPrefab, position,
                                                         engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    auto* marker = object.GetComponent<CheckerHighlight>();
    marker->gameScript = this;
    marker->pointIndex = checkerIndex;
    checkerHighlights.push_back(marker);
    return marker;
}

void Game::CreatePointHighlights(int forIndex) {
    pointHighlights.clear();
    for (const Move& move : validMoves) {
        if (move.checkerIndex != forIndex) {
            continue;
        }
        if (move.moveType == MoveType::Bear) {
            // Each bear-off move overwrites the last: the arrow carries the last of the list.
            const float z = boardRep.player1Turn ? bearArrowPos.z : -bearArrowPos.z;
            bearArrow->Object().transform.SetPosition({bearArrowPos.x, bearArrowPos.y, z});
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
        pointHighlights.push_back(marker);
    }
}

void Game::CheckerSelected(CheckerHighlight& checkerH) {
    if (checkerH.pointIndex == selectedCheckerIndex) {
        checkerH.Selected(false);
        for (CheckerHighlight* marker : checkerHighlights) {
            marker->Object().SetActive(true);
        }
        selectedCheckerIndex = -1;
        DestroyHighlights(false, true);
        return;
    }
    checkerH.Selected(true);
    selectedCheckerIndex = checkerH.pointIndex;
    for (CheckerHighlight* marker : checkerHighlights) {
        if (marker != &checkerH) {
            marker->Object().SetActive(false);
        }
    }
    CreatePointHighlights(checkerH.pointIndex);
}

void Game::DestroyHighlights(bool checker, bool point) {
    if (checker) {
        for (CheckerHighlight* marker : checkerHighlights) {
            GetScene().Destroy(marker->Object());
        }
        checkerHighlights.clear();
    }
    if (point) {
        bearArrow->Object().SetActive(false);
        for (PointHighlight* marker : pointHighlights) {
            GetScene().Destroy(marker->Object());
        }
        pointHighlights.clear();
    }
}

int Game::GetValidMoveIndex(const Move& move) const {
    for (std::size_t i = 0; i < validMoves.size(); ++i) {
        if (&validMoves[i] == &move) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// ---- Executing a move -------------------------------------------------------------------

void Game::MoveSelected(const Move& move) {
    if (gameOption == GameType::MultiPlayer && IsMyTurnOnline()) {
        messenger->SendMove(MessageText::Move(GetIsServer(), GetValidMoveIndex(move)));
    }
    currentMove = move;  // copied first: the markers holding it go now
    remoteMoveExpected_ = false;
    DestroyHighlights(true, true);

    const int s = MoverSide();
    const int c = currentMove.checkerIndex;
    const int to = currentMove.moveToPosition;
    switch (currentMove.moveType) {
        case MoveType::OffBar: {
            crossBar = true;
            offBar = true;
            checker2Move = barCheckers[s][boardRep.checkersOnBar[s] - 1];
            checkerMoveFrom = checker2Move->transform.Position();
            checkerMoveTo = GetPosition(to, currentMove.isHit ? 0 : std::abs(boardRep.points[to]));
            checkerMoveValue.Start();
            moveBarChecker = currentMove.isHit;
            if (currentMove.isHit) {
                AssignMoveBarChecker(to);
            }
            break;
        }
        case MoveType::Bear: {
            crossBar = true;
            offBar = true;
            moveBarChecker = false;
            checkerMoveValue.Start();
            checker2Move = allCheckers[c][std::abs(boardRep.points[c]) - 1];
            checkerMoveFrom = checker2Move->transform.Position();
            checkerMoveTo = GetBearPos(boardRep.player1Turn, boardRep.bearCount[s]);
            break;
        }
        case MoveType::Move: {
            moveChecker = true;
            currentCheckerIndex = c;
            checker2Move = allCheckers[c][std::abs(boardRep.points[c]) - 1];
            StartMovingChecker();
            break;
        }
    }
    selectedCheckerIndex = -1;
    backButton->SetActive(false);
    viewButton->SetActive(false);
}

void Game::StartMovingChecker() {
    checkerMoveValue.Start();
    checkerMoveFrom = checker2Move->transform.Position();
    const int from = currentCheckerIndex;
    const int next = from + (boardRep.player1Turn ? -1 : 1);
    const int n = std::abs(boardRep.points[next]);
    const bool final = next == currentMove.moveToPosition;
    int slot = 0;
    if (final) {
        slot = currentMove.isHit ? 0 : n;
    } else {
        slot = n <= 5 ? n - 1 : 5;
    }
    checkerMoveTo = GetPosition(next, slot);
    checkerInFront = next >= 0 && next <= 11;
    if (!final) {
        // Touch down just beyond the last checker of the point's first row.
        checkerMoveTo.z += next <= 11 ? checkerSizeX : -checkerSizeX;
    }
    crossBar = boardRep.player1Turn ? (from == 18 && next == 17) || (from == 6 && next == 5)
                                    : (from == 5 && next == 6) || (from == 17 && next == 18);
    if (currentMove.isHit) {
        moveBarChecker = final;
        if (final) {
            AssignMoveBarChecker(next);
        }
    } else {
        moveBarChecker = false;
    }
}

void Game::AssignMoveBarChecker(int index) {
    barChecker2Move = allCheckers[index][0];
    barCheckerMoveFrom = barChecker2Move->transform.Position();
    const int opponent = 1 - MoverSide();
    const int place = boardRep.checkersOnBar[opponent];
    barCheckerMoveTo = GetBarPos(opponent == 0, place);
    barCheckers[opponent][place] = barChecker2Move;
}

void Game::FinishedMove() {
    moveChecker = false;
    offBar = false;
    const int to = currentMove.moveToPosition;
    if (currentMove.moveType != MoveType::Bear) {
        allCheckers[to][currentMove.isHit ? 0 : std::abs(boardRep.points[to])] = checker2Move;
    }
    const bool won = boardRep.ApplyMove(currentMove);
    onMoveFinished.Raise();
    if (won) {
        DropPendingMoveMessages();
        finishSound->Play();
        gameFinished = true;
        nameBack1->transform.localScale = {0.0f, 0.0f, 1.0f};
        nameBack2->transform.localScale = {0.0f, 0.0f, 1.0f};
        trophy->SetActive(true);
        backButton->SetActive(true);
        const engine::SceneObject& winnerPlate = boardRep.player1Turn ? *nameBack1 : *nameBack2;
        ShowEndScreen(FirstChildLabel(winnerPlate).text, kWinFontSize);
        return;
    }
    if (currentMove.diceValuesLeft.empty()) {
        if (pendingDiceMessage_.empty()) {
            DropPendingMoveMessages();  // only the next throw's moves may wait past the turn
        }
        StartMatchSequence(SwitchPlayer());
    } else {
        validMoves = boardRep.GetValidMoves(currentMove.diceValuesLeft);
        HighlightValidMoves();
    }
}

void Game::DropPendingMoveMessages() {
    for (const std::string& message : pendingMoveMessages_) {
        engine::Log::Info("Ignoring move message after the end of the turn: " +
                          MessageText::Printable(message));
    }
    pendingMoveMessages_.clear();
}

void Game::ShowEndScreen(const std::string& message, int fontSize) {
    endScreen->SetActive(true);
    engine::Label& label = FirstChildLabel(*endScreen);
    label.text = message;
    label.fontSize = static_cast<float>(fontSize);
}

// ---- The other device's move ------------------------------------------------------------

void Game::DoMultiplayerMove(const std::string& m) {
    if (gameFinished) {
        return;  // a match that is over (or was left) takes no more moves
    }
    const std::vector<std::string_view> parts = MessageText::Split(m);
    if ((parts[0] == "1") == GetIsServer()) {
        return;  // this device's own move
    }
    // Moves behind a throw held here, or sent while the opening roll is still being decided
    // here, belong to the other side's coming turn.
    const bool forComingTurn = firstRoll || !pendingDiceMessage_.empty();
    if (IsMyTurnOnline() && !forComingTurn) {
        return;  // arrived during this device's own turn
    }
    if (!remoteMoveExpected_ || forComingTurn) {
        // The throw or the previous move is still being shown here, so the list the index
        // refers to does not exist yet: the move is played once it does.
        pendingMoveMessages_.push_back(m);
        return;
    }
    int index = -1;
    const bool wellFormed = (parts[0] == "1" || parts[0] == "2") && parts.size() >= 2 &&
                            MessageText::ParseInt(parts[1], index) && index >= 0 &&
                            index < static_cast<int>(validMoves.size());
    if (!wellFormed) {
        engine::Log::Info("Ignoring malformed move message: " + MessageText::Printable(m));
        return;
    }
    MoveSelected(validMoves[static_cast<std::size_t>(index)]);
}

}  // namespace bg
