/*
 * Computes where each checker stands from its point and slot, keeps track of which object lies in
 * which slot, and animates checkers frame by frame. CreateCheckers comes first, because it
 * measures the checker size that the position functions depend on. A move begins in StartMove,
 * advances through UpdateHop or UpdateDirectFlight until one returns true, and is entered in the
 * registry by RecordLanding. All three moments need the board as it was before the move, since its
 * counts pick both the checker that leaves and the slot it lands in. The pairs at a match's start
 * and end run on separate timers in UpdatePairs.
 */
#include "game/BoardView.h"

#include <cstdlib>
#include <string>

#include "engine/AudioSource.h"
#include "engine/Component.h"
#include "engine/Easing.h"
#include "engine/MeshRenderer.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "game/Game.h"
#include "game/MotionCurves.h"
#include "game/models/ScenePoses.h"

namespace bg {

namespace {

using engine::Vec3;

constexpr float kLayerSpacing = 1.1f;  // each layer of checkers lies 1.1 thicknesses higher
constexpr float kBarBaseY = 0.0038f;
constexpr float kBearX = 0.275f;
constexpr float kBearBaseY = -0.0372f;
constexpr float kBounceSwing = 0.06f;  // sideways swing of a hop
constexpr float kBarCheckerLift = 0.075f;
constexpr float kHopBarLift = 0.05f;
constexpr float kDirectFlightLift = 0.075f;
constexpr float kPairRate = 1.0f;          // one second per entering/leaving pair
constexpr float kHopRate = 2.5f;           // 0.4 s per hop
constexpr float kDirectFlightRate = 1.0f;  // one second
constexpr float kMinLandingPitch = 0.95f;
constexpr float kMaxLandingPitch = 1.05f;
const engine::Color kWhiteCheckerColor{0.95f, 0.95f, 0.95f, 1.0f};

}  // namespace

// Both references are kept, so `game` and `pace` must outlive the view. The markers receive this
// view before flight_ and layout_ are constructed, so their constructor must not read either.
BoardView::BoardView(Game& game, const Pace& pace)
    : cupAndDice(pace), markers(game, *this), host_(game), pace_(pace) {}

// ---- Layout ---------------------------------------------------------------------------------

Vec3 BoardView::GetPosition(int pointNo, int index) const {
    const float w = layout_.checkerSizeX;
    const float column = static_cast<float>(pointNo % 6);
    float x = 0.0f;
    if (pointNo < 6) {
        x = layout_.startPos.x - w * column;
    } else if (pointNo <= 11) {
        x = layout_.startPosX2 - w * column;
    } else if (pointNo <= 17) {
        x = -layout_.startPos.x + w * column;
    } else {
        x = -layout_.startPosX2 + w * column;
    }
    const float y =
        layout_.startPos.y + layout_.checkerSizeY * kLayerSpacing * static_cast<float>(index / 6);
    float z = layout_.startPos.z + w * static_cast<float>(index % 6);
    if (pointNo >= 12) {
        z = -z;
    }
    return {x, y, z};
}

// Each side stacks outwards from the bar's middle. The half diameter makes the two innermost
// checkers touch at z = 0 when no room is left for the cube, rather than overlap.
Vec3 BoardView::GetBarPos(bool player1, int index) const {
    const float w = layout_.checkerSizeX;
    const float y =
        kBarBaseY + layout_.checkerSizeY * kLayerSpacing * static_cast<float>(index / 6);
    const float z = layout_.barCubeRoom + 0.5f * w + w * static_cast<float>(index % 6);
    return {0.0f, y, player1 ? -z : z};
}

// The tray uses the same rows of six as the points, but from a lower base height. With 8 checkers
// already borne off, index 8 lies in layer 1, third in the row.
Vec3 BoardView::GetBearPos(bool player1, int index) const {
    const float y =
        layout_.checkerSizeY * kLayerSpacing * static_cast<float>(index / 6) + kBearBaseY;
    const float z = layout_.startPos.z + layout_.checkerSizeX * static_cast<float>(index % 6);
    return {kBearX, y, player1 ? z : -z};
}

// ---- The 30 checkers ------------------------------------------------------------------------

void BoardView::CreateCheckers() {
    // The size has to be stored before any call of GetPosition below, because the default
    // positions are computed from it once and kept.
    const engine::Vec3 size =
        checkerPrefab->GetComponent<engine::MeshRenderer>()->WorldBounds().Size();
    layout_.checkerSizeX = size.x;
    layout_.checkerSizeY = size.y;
    for (auto& point : layout_.allCheckers) {
        point.fill(nullptr);
    }
    for (auto& side : layout_.barCheckers) {
        side.fill(nullptr);
    }

    engine::Scene& scene = host_.GetScene();
    const Vec3 hiddenPlace{0.0f, -1.0f, 0.0f};
    const engine::Quat noRotation{1.0f, 0.0f, 0.0f, 0.0f};
    for (int i = 0; i < kCheckers; ++i) {
        layout_.checkersWhite[i] = &scene.Instantiate(*checkerPrefab, hiddenPlace, noRotation);
        layout_.checkersBlack[i] = &scene.Instantiate(*checkerPrefab, hiddenPlace, noRotation);
        layout_.checkersWhite[i]->SetName("White checker " + std::to_string(i));
        layout_.checkersBlack[i]->SetName("Black checker " + std::to_string(i));
        // Only the white checkers are recoloured; the black ones keep the template's materials.
        for (engine::Material& material :
             layout_.checkersWhite[i]->GetComponent<engine::MeshRenderer>()->materials) {
            material.color = kWhiteCheckerColor;
        }
    }

    // Starting arrangement, slot by slot so that the pairs fly in mixed across the board.
    int next = 0;
    // Each call fills the next pair number for both sides, with the black point at 23 minus the
    // white one. Pair 0 is slot 0 of points 5 and 18, pair 3 is slot 0 of points 23 and 0, and
    // pair 4 returns to point 5 with slot 1.
    auto add = [&](int whitePoint, int blackPoint, int slot) {
        layout_.checkersWhiteDefaultIndex[next] = {whitePoint, slot};
        layout_.checkersBlackDefaultIndex[next] = {blackPoint, slot};
        layout_.defaultPosWhite[next] = GetPosition(whitePoint, slot);
        layout_.defaultPosBlack[next] = GetPosition(blackPoint, slot);
        ++next;
    };
    // The calls add up to 5 + 5 + 3 + 2 = 15 pairs, which must equal kCheckers or the default
    // arrays are left short or overrun.
    for (int j = 0; j < 5; ++j) {
        add(5, 18, j);
        add(12, 11, j);
        if (j <= 2) {
            add(7, 16, j);
        }
        if (j <= 1) {
            add(23, 0, j);
        }
    }
}

// The checkers only wait off the board here; each pair starts moving when StartPair is called for
// it. The registry already names their final slots, and older entries in other slots stay,
// harmless because readers go by the board's counts.
void BoardView::PlaceCheckersForMatch() {
    layout_.back2Menu = false;
    const Vec3 blackOffPos{0.0f, layout_.offPos.y, -layout_.offPos.z};
    for (int i = 0; i < kCheckers; ++i) {
        layout_.checkersWhite[i]->transform.SetPosition(layout_.offPos);
        layout_.checkersBlack[i]->transform.SetPosition(blackOffPos);
        const auto [whitePoint, whiteSlot] = layout_.checkersWhiteDefaultIndex[i];
        const auto [blackPoint, blackSlot] = layout_.checkersBlackDefaultIndex[i];
        layout_.allCheckers[whitePoint][whiteSlot] = layout_.checkersWhite[i];
        layout_.allCheckers[blackPoint][blackSlot] = layout_.checkersBlack[i];
    }
}

// The positions are stored as the fixed start points of the flight out, since the transforms
// themselves change once UpdatePairs moves them.
void BoardView::LeaveBoard() {
    for (int i = 0; i < kCheckers; ++i) {
        layout_.currentPosWhite[i] = layout_.checkersWhite[i]->transform.Position();
        layout_.currentPosBlack[i] = layout_.checkersBlack[i]->transform.Position();
    }
    layout_.back2Menu = true;
}

// Affects only bar positions computed afterwards; checkers already on the bar are not moved.
void BoardView::MakeRoomForCube(bool room) {
    layout_.barCubeRoom = room ? models::kBarCubeRoom : 0.0f;
}

void BoardView::ShowCheckers(bool show) {
    for (const auto* side : {&layout_.checkersWhite, &layout_.checkersBlack}) {
        for (engine::SceneObject* checker : *side) {
            // The arrays hold null until CreateCheckers has run.
            if (checker != nullptr) {
                checker->SetActive(show);
            }
        }
    }
}

// The value is read after the advance, so the frame that completes a pair still places it at the
// end of its path. MovePiece takes the destination before the start.
void BoardView::UpdatePairs(float dt) {
    const Vec3 blackOffPos{0.0f, layout_.offPos.y, -layout_.offPos.z};
    for (int i = 0; i < kCheckers; ++i) {
        if (!layout_.initialPosValue[i].Running()) {
            continue;
        }
        layout_.initialPosValue[i].Advance(pace_.Rate(kPairRate), dt);
        const float value = layout_.initialPosValue[i].value;
        if (layout_.back2Menu) {
            MovePiece(*layout_.checkersWhite[i], layout_.offPos, layout_.currentPosWhite[i], value,
                      true);
            MovePiece(*layout_.checkersBlack[i], blackOffPos, layout_.currentPosBlack[i], value,
                      true);
        } else {
            MovePiece(*layout_.checkersWhite[i], layout_.defaultPosWhite[i], layout_.offPos, value,
                      false);
            MovePiece(*layout_.checkersBlack[i], layout_.defaultPosBlack[i], blackOffPos, value,
                      false);
        }
    }
}

// ---- The flight of a move -------------------------------------------------------------------

void BoardView::CheckerFlight::End() {
    moveChecker = false;
    offBar = false;
    moveBarChecker = false;
    checkerMoveValue.value = 1.0f;
}

// The count minus one is the topmost checker, so the bar or point the move starts from must hold
// at least one; a count of zero would index slot -1.
void BoardView::StartMove(const Move& move, const Board& board) {
    const int s = board.player1Turn ? 0 : 1;
    const int c = move.checkerIndex;
    const int to = move.moveToPosition;
    switch (move.moveType) {
        case MoveType::OffBar: {
            flight_.crossBar = true;
            flight_.offBar = true;
            flight_.checker2Move = layout_.barCheckers[s][board.checkersOnBar[s] - 1];
            flight_.checkerMoveFrom = flight_.checker2Move->transform.Position();
            // A hit checker leaves slot 0 free, so the arriving one takes it. Otherwise the count
            // is the first free slot: two checkers on the point means slot 2.
            flight_.checkerMoveTo = GetPosition(to, move.isHit ? 0 : std::abs(board.points[to]));
            flight_.checkerMoveValue.Start();
            flight_.moveBarChecker = move.isHit;
            if (move.isHit) {
                AssignMoveBarChecker(to, board);
            }
            break;
        }
        case MoveType::Bear: {
            flight_.crossBar = true;
            flight_.offBar = true;
            flight_.moveBarChecker = false;
            flight_.checkerMoveValue.Start();
            flight_.checker2Move = layout_.allCheckers[c][std::abs(board.points[c]) - 1];
            flight_.checkerMoveFrom = flight_.checker2Move->transform.Position();
            flight_.checkerMoveTo = GetBearPos(board.player1Turn, board.bearCount[s]);
            break;
        }
        case MoveType::Move: {
            flight_.moveChecker = true;
            // The starting point and the checker must both be set before the call, which reads
            // them to plan the first hop.
            flight_.currentCheckerIndex = c;
            flight_.checker2Move = layout_.allCheckers[c][std::abs(board.points[c]) - 1];
            StartMovingChecker(board, move);
            break;
        }
    }
}

// The next hop of a point-by-point move: one point towards the move's end.
void BoardView::StartMovingChecker(const Board& board, const Move& move) {
    flight_.checkerMoveValue.Start();
    // Reading the transform makes each hop start exactly where the previous one touched down.
    flight_.checkerMoveFrom = flight_.checker2Move->transform.Position();
    const int from = flight_.currentCheckerIndex;
    const int next = from + (board.player1Turn ? -1 : 1);
    const int n = std::abs(board.points[next]);
    const bool final = next == move.moveToPosition;
    int slot = 0;
    if (final) {
        slot = move.isHit ? 0 : n;
    } else {
        // Combined with the one-diameter shift below, an empty point gives slot -1 plus one, which
        // is slot 0, and three checkers give slot 2 plus one, which is slot 3. Six or more give
        // the place just past the full row, on the lowest layer.
        slot = n <= 5 ? n - 1 : 5;
    }
    flight_.checkerMoveTo = GetPosition(next, slot);
    flight_.checkerInFront = next >= 0 && next <= 11;
    if (!final) {
        // Touch down just beyond the last checker of the point's first row.
        flight_.checkerMoveTo.z += next <= 11 ? layout_.checkerSizeX : -layout_.checkerSizeX;
    }
    // The bar lies between points 5 and 6 and between 17 and 18, so only these hops are lifted
    // over it.
    flight_.crossBar = board.player1Turn ? (from == 18 && next == 17) || (from == 6 && next == 5)
                                         : (from == 5 && next == 6) || (from == 17 && next == 18);
    if (move.isHit) {
        // The hit checker stays put during the earlier hops and leaves only with the last one.
        flight_.moveBarChecker = final;
        if (final) {
            AssignMoveBarChecker(next, board);
        }
    } else {
        flight_.moveBarChecker = false;
    }
}

// The hit checker on point `index` flies to the next free bar place of its side.
void BoardView::AssignMoveBarChecker(int index, const Board& board) {
    // A hit point holds a single checker, hence slot 0. The bar registry takes it at take-off,
    // while its old slot is overwritten when RecordLanding stores the hitter there.
    flight_.barChecker2Move = layout_.allCheckers[index][0];
    flight_.barCheckerMoveFrom = flight_.barChecker2Move->transform.Position();
    const int opponent = board.player1Turn ? 1 : 0;
    const int place = board.checkersOnBar[opponent];
    flight_.barCheckerMoveTo = GetBarPos(opponent == 0, place);
    layout_.barCheckers[opponent][place] = flight_.barChecker2Move;
}

// Touchdown is handled on the call after the progress ends. For player 1 moving from 8 to 5 the
// index goes 7, 6, 5, with a sound at each, and the third touchdown returns true.
bool BoardView::UpdateHop(float dt, const Board& board, const Move& move) {
    if (flight_.checkerMoveValue.Running()) {
        flight_.checkerMoveValue.Advance(pace_.Rate(kHopRate), dt);
        MoveChecker(kHopBarLift, true);
        if (flight_.moveBarChecker) {
            MoveBarChecker();
        }
        return false;
    }
    PlayLandingSound();
    flight_.currentCheckerIndex += board.player1Turn ? -1 : 1;
    if (flight_.currentCheckerIndex == move.moveToPosition) {
        return true;
    }
    StartMovingChecker(board, move);
    return false;
}

// Unlike a hop, this has no sideways swing and no next leg. The caller has to end the flight once
// it returns true, or the landing sound would play again on the next call.
bool BoardView::UpdateDirectFlight(float dt) {
    if (flight_.checkerMoveValue.Running()) {
        flight_.checkerMoveValue.Advance(pace_.Rate(kDirectFlightRate), dt);
        MoveChecker(kDirectFlightLift, false);
        if (flight_.moveBarChecker) {
            MoveBarChecker();
        }
        return false;
    }
    PlayLandingSound();
    return true;
}

void BoardView::RecordLanding(const Move& move, const Board& board) {
    flight_.End();
    const int to = move.moveToPosition;
    if (move.moveType != MoveType::Bear) {
        // A borne-off checker stays in the tray and is recorded nowhere.
        layout_.allCheckers[to][move.isHit ? 0 : std::abs(board.points[to])] = flight_.checker2Move;
    }
}

void BoardView::MoveChecker(float height, bool doBounce) {
    const float value = flight_.checkerMoveValue.value;
    const float rise = ArcRise(value);
    Vec3 position;
    for (int c = 0; c < 3; ++c) {
        position[c] = OrTarget(
            engine::EaseInOutSine(flight_.checkerMoveFrom[c], flight_.checkerMoveTo[c], value),
            flight_.checkerMoveTo[c]);
    }
    if (flight_.crossBar) {
        position.y += height * rise;
    }
    // The swing points towards the board's middle on both halves: z grows inwards for points 0-11
    // and shrinks inwards for 12-23.
    if (doBounce) {
        position.z += rise * (flight_.checkerInFront ? kBounceSwing : -kBounceSwing);
    }
    flight_.checker2Move->transform.SetPosition(position);
}

void BoardView::MoveBarChecker() {
    // Sharing the moving checker's progress makes both checkers arrive in the same frame.
    const float value = flight_.checkerMoveValue.value;
    Vec3 position;
    for (int c = 0; c < 3; ++c) {
        position[c] = OrTarget(engine::EaseInOutSine(flight_.barCheckerMoveFrom[c],
                                                     flight_.barCheckerMoveTo[c], value),
                               flight_.barCheckerMoveTo[c]);
    }
    position.y += kBarCheckerLift * ArcRise(value);
    flight_.barChecker2Move->transform.SetPosition(position);
}

void BoardView::PlayLandingSound() {
    // A random pitch within five percent keeps repeated landings from sounding identical.
    bounceSound->pitch = host_.GetScene().GetRandom().Range(kMinLandingPitch, kMaxLandingPitch);
    bounceSound->Play();
}

}  // namespace bg
