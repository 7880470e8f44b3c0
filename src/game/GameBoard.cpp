// Game, board presentation: where every checker, the cup and the dice stand, the creation
// of the 30 checkers and their starting arrangement, and the per-frame step that moves them.
// Positions are world positions; w is a checker's diameter, h its thickness.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/AudioSource.h"
#include "engine/Easing.h"
#include "engine/MeshRenderer.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Tweens.h"
#include "game/BearArrow.h"
#include "game/Game.h"

namespace bg {

namespace {

using engine::Vec3;

constexpr float kPi = 3.1415927f;
constexpr float kLayerSpacing = 1.1f;  // each layer of checkers lies 1.1 thicknesses higher
constexpr float kBarBaseY = 0.0038f;
constexpr float kBearX = 0.275f;
constexpr float kBearBaseY = -0.0372f;
constexpr float kHopLift = 0.15f;      // the arc of checkers entering/leaving, cup, dice
constexpr float kBounceSwing = 0.06f;  // sideways swing of a hop
constexpr float kBarCheckerLift = 0.075f;
constexpr float kHopBarLift = 0.05f;
constexpr float kDirectFlightLift = 0.075f;
constexpr float kPairRate = 1.0f;    // one second per entering/leaving pair
constexpr float kCupOnRate = 2.0f;   // half a second
constexpr float kCupOffRate = 1.5f;  // two thirds of a second
constexpr float kDiceOffRate = 1.5f;
constexpr float kHopRate = 2.5f;           // 0.4 s per hop
constexpr float kDirectFlightRate = 1.0f;  // one second
constexpr float kPlateShrinkSeconds = 0.2f;
constexpr float kPlateShrinkDelay = 1.0f;
constexpr float kMinLandingPitch = 0.95f;
constexpr float kMaxLandingPitch = 1.05f;
const engine::Color kWhiteCheckerColor{0.95f, 0.95f, 0.95f, 1.0f};

// The height curve of the flights: 0 at both ends, 1 halfway. As a float kPi lies a hair above pi,
// so the sine at progress 1 comes out just below zero; the clamp makes it exactly 0 and the piece
// ends on its resting height.
float ClampedSin(float a) {
    return std::clamp(std::sin(a), 0.0f, 1.0f);
}

// A coordinate that comes out as not-a-number lands on the target's.
float OrTarget(float value, float target) {
    return std::isnan(value) ? target : value;
}

// Normalised linear interpolation; no sign flip, so the two cup rotations (the same
// orientation with opposite signs) turn the cup in opposite directions.
engine::Quat Nlerp(engine::Quat a, engine::Quat b, float t) {
    engine::Quat q(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                   a.z + (b.z - a.z) * t);
    // Blending component by component shortens the quaternion, so it is scaled back to unit length
    // before it serves as a rotation.
    return glm::normalize(q);
}

}  // namespace

// ---- Layout ---------------------------------------------------------------------------------

Vec3 Game::GetPosition(int pointNo, int index) const {
    const float w = layout_.checkerSizeX;
    const float column = static_cast<float>(pointNo % 6);
    float x = 0.0f;
    // Each quarter of six points has its own origin, and x runs the opposite way from point 12 on.
    // Point 14, for example, is column 2 of the third quarter: x = -startPos.x + 2w, with z
    // mirrored below.
    if (pointNo < 6) {
        x = layout_.startPos.x - w * column;
    } else if (pointNo <= 11) {
        x = layout_.startPosX2 - w * column;
    } else if (pointNo <= 17) {
        x = -layout_.startPos.x + w * column;
    } else {
        x = -layout_.startPosX2 + w * column;
    }
    // Six checkers lie side by side, then a new layer starts on top of them. Slot 7 is in layer 7
    // / 6 = 1 at place 7 % 6 = 1, so it lies 1.1 thicknesses above slot 1.
    const float y =
        layout_.startPos.y + layout_.checkerSizeY * kLayerSpacing * static_cast<float>(index / 6);
    float z = layout_.startPos.z + w * static_cast<float>(index % 6);
    if (pointNo >= 12) {
        z = -z;
    }
    return {x, y, z};
}

// The stacks start half a diameter from the board's middle, so the first checkers of the two sides
// touch there without overlapping. Player 1's run towards negative z; index 8 lies in the second
// layer at 2.5 diameters.
Vec3 Game::GetBarPos(bool player1, int index) const {
    const float w = layout_.checkerSizeX;
    const float y =
        kBarBaseY + layout_.checkerSizeY * kLayerSpacing * static_cast<float>(index / 6);
    const float z = 0.5f * w + w * static_cast<float>(index % 6);
    return {0.0f, y, player1 ? -z : z};
}

// Player 1's borne-off checkers lie at positive z, the opposite sign to their place on the bar.
Vec3 Game::GetBearPos(bool player1, int index) const {
    const float y =
        layout_.checkerSizeY * kLayerSpacing * static_cast<float>(index / 6) + kBearBaseY;
    const float z = layout_.startPos.z + layout_.checkerSizeX * static_cast<float>(index % 6);
    return {kBearX, y, player1 ? z : -z};
}

// ---- Before the first frame and at a match start ------------------------------------------

void Game::RecordBoardPlaces() {
    markers_.bearArrowPos = bearArrow->Object().transform.Position();
    // The outer index is the side whose dice are shown (diceSide), the inner one the renderer's
    // material slot. UpdateDiceLeft reads its undimmed colours from here.
    staging_.diceMats[0] = {diceMatWhite, diceMatBlack};
    staging_.diceMats[1] = {diceMatBlack, diceMatWhite};
    // The cup's and the dice's places are taken from where the objects stand now, so this has to
    // run before anything moves them.
    staging_.cupPosWhite = cup->transform.Position();
    staging_.dicePos[0] = dice[0]->transform.Position();
    staging_.dicePos[1] = dice[1]->transform.Position();
}

// The prefab is measured first because GetPosition, used for the arrangement below, works in
// checker sizes. Each call instantiates a new set of checkers and overwrites the pointers to the
// previous ones.
void Game::CreateCheckers() {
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

    engine::Scene& scene = GetScene();
    const Vec3 hiddenPlace{0.0f, -1.0f, 0.0f};
    const engine::Quat noRotation{1.0f, 0.0f, 0.0f, 0.0f};
    for (int i = 0; i < kCheckers; ++i) {
        layout_.checkersWhite[i] = &scene.Instantiate(*checkerPrefab, hiddenPlace, noRotation);
        layout_.checkersBlack[i] = &scene.Instantiate(*checkerPrefab, hiddenPlace, noRotation);
        layout_.checkersWhite[i]->SetName("White checker " + std::to_string(i));
        layout_.checkersBlack[i]->SetName("Black checker " + std::to_string(i));
        // The black checkers keep the prefab's own colour.
        for (engine::Material& material :
             layout_.checkersWhite[i]->GetComponent<engine::MeshRenderer>()->materials) {
            material.color = kWhiteCheckerColor;
        }
    }

    // Starting arrangement, slot by slot so that the pairs fly in mixed across the board.
    int next = 0;
    // One index ties a pair together: checkersWhite[i] and checkersBlack[i] take the i-th entries
    // of these four tables, and initialPosValue[i] flies both.
    auto add = [&](int whitePoint, int blackPoint, int slot) {
        layout_.checkersWhiteDefaultIndex[next] = {whitePoint, slot};
        layout_.checkersBlackDefaultIndex[next] = {blackPoint, slot};
        layout_.defaultPosWhite[next] = GetPosition(whitePoint, slot);
        layout_.defaultPosBlack[next] = GetPosition(blackPoint, slot);
        ++next;
    };
    // Slots 0 and 1 add four pairs each, slot 2 three, slots 3 and 4 two each: 4 + 4 + 3 + 2 + 2 =
    // 15, one entry per checker of a side. Black's point is 23 minus white's, as in 5 and 18.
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

// The checkers are entered in allCheckers at their starting slots at once, though they still stand
// off the board until UpdateCheckerPairs flies them in. Other slots and the bar are not touched,
// so leftovers of an earlier match must be cleared beforehand.
void Game::PlaceCheckersForMatch() {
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

// ---- Motion curves ----------------------------------------------------------------------------

void Game::CheckerFlight::End() {
    // With both flags down Update steps neither kind of flight, so FinishedMove is not reached
    // from there. The checkers stay where they were last drawn.
    moveChecker = false;
    offBar = false;
    moveBarChecker = false;
    checkerMoveValue.value = 1.0f;
}

// Takes the target first and the start second. The height comes from initialPos.y plus the arc,
// and pos.y is not read, so a piece ends at the height it started from. Easing in suits pieces
// that leave, easing out those that arrive.
void Game::MovePiece(engine::SceneObject& piece, Vec3 pos, Vec3 initialPos, float value,
                     bool easeIn) {
    const Vec3 d = pos - initialPos;
    auto ease = easeIn ? engine::EaseInSine : engine::EaseOutSine;
    const float dx = ease(0.0f, d.x, value);
    const float dz = ease(0.0f, d.z, value);
    const float lift = kHopLift * ClampedSin(value * kPi);
    piece.transform.SetPosition({OrTarget(initialPos.x + dx, pos.x), initialPos.y + lift,
                                 OrTarget(initialPos.z + dz, pos.z)});
}

// Unlike MovePiece this eases the height too, so a checker can end on a higher layer. The lift and
// the sideways swing both follow `rise`, which is back at 0 at the end, so neither shifts the
// landing place.
void Game::MoveChecker(float height, bool doBounce) {
    const float value = flight_.checkerMoveValue.value;
    const float rise = ClampedSin(value * kPi);
    Vec3 position;
    for (int c = 0; c < 3; ++c) {
        position[c] = OrTarget(
            engine::EaseInOutSine(flight_.checkerMoveFrom[c], flight_.checkerMoveTo[c], value),
            flight_.checkerMoveTo[c]);
    }
    if (flight_.crossBar) {
        position.y += height * rise;
    }
    if (doBounce) {
        position.z += rise * (flight_.checkerInFront ? kBounceSwing : -kBounceSwing);
    }
    flight_.checker2Move->transform.SetPosition(position);
}

// Uses the moving checker's progress, so both arrive together. The value is advanced by the
// caller; advancing it here as well would speed up both flights.
void Game::MoveBarChecker() {
    const float value = flight_.checkerMoveValue.value;
    Vec3 position;
    for (int c = 0; c < 3; ++c) {
        position[c] = OrTarget(engine::EaseInOutSine(flight_.barCheckerMoveFrom[c],
                                                     flight_.barCheckerMoveTo[c], value),
                               flight_.barCheckerMoveTo[c]);
    }
    position.y += kBarCheckerLift * ClampedSin(value * kPi);
    flight_.barChecker2Move->transform.SetPosition(position);
}

// ---- Per-frame step ---------------------------------------------------------------------------

void Game::Update(float dt) {
    if (!playing_) {
        UpdateMenu(dt);
        return;
    }
    UpdateCheckerPairs(dt);
    UpdateCup(dt);
    UpdateDice(dt);
    if (flight_.moveChecker) {
        UpdateHop(dt);
    }
    if (flight_.offBar) {
        UpdateDirectFlight(dt);
    }
    if (match_.Online()) {
        UpdateEmojis(dt);
    }
    // Runs after the dice have moved, because the mark of a double is placed from their current
    // positions.
    UpdateFeedback(dt);
    UpdateStrongPlayer();
}

void Game::UpdateCheckerPairs(float dt) {
    const Vec3 blackOffPos{0.0f, layout_.offPos.y, -layout_.offPos.z};
    for (int i = 0; i < kCheckers; ++i) {
        if (!layout_.initialPosValue[i].Running()) {
            continue;
        }
        layout_.initialPosValue[i].Advance(pace_.Rate(kPairRate), dt);
        const float value = layout_.initialPosValue[i].value;
        // The way out starts from recorded places, which must be filled before the values start.
        // Reading the live position instead would feed each frame's result into the next.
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

void Game::UpdateCup(float dt) {
    if (!staging_.cupPosValue.Running()) {
        return;
    }
    const engine::Quat noRotation{1.0f, 0.0f, 0.0f, 0.0f};
    if (staging_.cupOn) {
        const bool landed = staging_.cupPosValue.Advance(pace_.Rate(kCupOnRate), dt);
        cup->transform.SetRotation(Nlerp(staging_.cupRot, noRotation, staging_.cupPosValue.value));
        MovePiece(*cup, staging_.cupPos, staging_.cupOffPos, staging_.cupPosValue.value, false);
        // True in the frame that completes the flight; after that the early return above keeps the
        // sound and the plate's shrinking from repeating.
        if (landed) {
            cupSound->Play();
            engine::SceneObject& plate = match_.boardRep.player1Turn ? *nameBack1 : *nameBack2;
            GetScene().GetTweens().ScaleXY(plate, {0.0f, 0.0f}, pace_.Seconds(kPlateShrinkSeconds),
                                           engine::Easing::InSine,
                                           pace_.Seconds(kPlateShrinkDelay));
        }
    } else {
        const bool off = staging_.cupPosValue.Advance(pace_.Rate(kCupOffRate), dt);
        cup->transform.SetRotation(Nlerp(noRotation, staging_.cupRot, staging_.cupPosValue.value));
        MovePiece(*cup, staging_.cupOffPos, staging_.cupPos, staging_.cupPosValue.value, true);
        if (off) {
            // Beside the board it waits for the next throw, which shows it again; hidden, no
            // window shows it cut by the screen's edge.
            cup->SetActive(false);
        }
    }
}

// Both dice share one progress value and are moved here in one direction, off the board.
void Game::UpdateDice(float dt) {
    if (!staging_.dicePosValue.Running()) {
        return;
    }
    staging_.dicePosValue.Advance(pace_.Rate(kDiceOffRate), dt);
    for (int i = 0; i < 2; ++i) {
        MovePiece(*dice[i], staging_.diceOffPos[i], staging_.diceFromPos[i],
                  staging_.dicePosValue.value, true);
    }
}

void Game::UpdateHop(float dt) {
    if (flight_.checkerMoveValue.Running()) {
        flight_.checkerMoveValue.Advance(pace_.Rate(kHopRate), dt);
        MoveChecker(kHopBarLift, true);
        if (flight_.moveBarChecker) {
            MoveBarChecker();
        }
        return;
    }
    // Reached in a frame that finds the hop already ended. Points are counted one at a time:
    // player 1 going from 12 to 9 lands on 11, 10 and 9, three hops of 0.4 s before pacing. The
    // target is compared for equality, so it must lie in the mover's direction.
    PlayLandingSound();
    flight_.currentCheckerIndex += match_.boardRep.player1Turn ? -1 : 1;
    if (flight_.currentCheckerIndex == match_.currentMove.moveToPosition) {
        FinishedMove();
    } else {
        // This has to set the progress running again; with an ended value the next frame would
        // count another point without showing the hop.
        StartMovingChecker();
    }
}

void Game::UpdateDirectFlight(float dt) {
    if (flight_.checkerMoveValue.Running()) {
        flight_.checkerMoveValue.Advance(pace_.Rate(kDirectFlightRate), dt);
        MoveChecker(kDirectFlightLift, false);
        if (flight_.moveBarChecker) {
            MoveBarChecker();
        }
        return;
    }
    // The flight goes straight to its target, so there is a single landing and no points are
    // counted on the way.
    PlayLandingSound();
    FinishedMove();
}

void Game::PlayLandingSound() {
    // The pitch is set before Play so that this landing already sounds with it.
    bounceSound->pitch = GetScene().GetRandom().Range(kMinLandingPitch, kMaxLandingPitch);
    bounceSound->Play();
}

}  // namespace bg
