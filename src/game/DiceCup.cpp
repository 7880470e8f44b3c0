#include "game/DiceCup.h"

#include <algorithm>
#include <cmath>

#include "engine/AudioSource.h"
#include "engine/MeshRenderer.h"
#include "engine/SceneObject.h"
#include "game/MotionCurves.h"
#include "game/match/Match.h"
#include "game/models/ScenePoses.h"

namespace bg {

namespace {

using engine::Vec3;

// The cup comes on from its side's end of the box and goes back there, low over the middle
// line, where no marker lies: it grows from nothing over the first part of its way on and
// shrinks to nothing over the last part of its way off, so it is never seen beside the box,
// under the plates there or cut by the screen's edge.
constexpr float kCupEndX = 0.25f;
constexpr float kCupLift = 0.03f;
constexpr float kCupGrowShare = 0.4f;
// On its way the cup has grown whole only this far from the box's end.
constexpr float kCupWholeX = 0.17f;
// The farthest point of the cup from its origin, whichever way it is turned: the edge of its
// top (its lip stands out a little beyond its radius).
constexpr float kCupLip = 0.002f;
const float kCupReach =
    std::hypot(models::kCupRadius + kCupLip, models::kFeltY + models::kCupHeight);
constexpr float kDiceOffX = 0.5f;
constexpr float kCupOnRate = 2.0f;   // half a second
constexpr float kCupOffRate = 1.5f;  // two thirds of a second
constexpr float kDiceOffRate = 1.5f;

// Die faces: the Euler angles (degrees) that bring each value on top.
constexpr std::array<Vec3, 6> kFaceRotations{{
    {0.0f, 0.0f, 0.0f},
    {90.0f, 0.0f, 0.0f},
    {180.0f, 270.0f, 270.0f},
    {0.0f, 270.0f, 270.0f},
    {270.0f, 270.0f, 270.0f},
    {0.0f, 0.0f, 180.0f},
}};

float SignOf(int side) {
    return side == 0 ? 1.0f : -1.0f;
}

// The cup's size at `share` of the way from the box's end: grown over kCupGrowShare of it.
void GrowCup(engine::SceneObject& cup, float share) {
    const float grown = std::clamp(share / kCupGrowShare, 0.0f, 1.0f);
    cup.transform.localScale = Vec3(grown * grown * (3.0f - 2.0f * grown));
}

}  // namespace

DiceCup::DiceCup(const Pace& pace) : pace_(pace) {}

void DiceCup::RecordPlaces() {
    staging_.diceMats[0] = {diceMatWhite, diceMatBlack};
    staging_.diceMats[1] = {diceMatBlack, diceMatWhite};
    staging_.cupPosWhite = cup->transform.Position();
    staging_.dicePos[0] = dice[0]->transform.Position();
    staging_.dicePos[1] = dice[1]->transform.Position();
}

void DiceCup::BeginThrow(int side, bool openingRoll) {
    staging_.cupOn = true;
    PlaceDice(side, openingRoll);
}

void DiceCup::PlaceDice(int side, bool openingRoll) {
    const float sign = SignOf(side);
    if (openingRoll) {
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

void DiceCup::ShowAtRest(const Match& match) {
    staging_.cupOn = false;
    staging_.cupPosValue.value = 1.0f;
    staging_.dicePosValue.value = 1.0f;
    cup->SetActive(false);
    const int s = match.MoverSide();
    const bool thrown = match.phase != MatchPhase::Throw;
    std::array<bool, 2> shown{thrown, thrown};
    std::array<int, 2> wears{s, s};
    // The opening dice, each on its own side in its side's colours, lie until the end of
    // the first turn: player 1's once thrown (it stays while player 2 throws), player 2's
    // once thrown (a tie, about to be thrown again).
    const bool opening = match.firstRoll || match.turn == 1;
    if (match.firstRoll) {
        shown = {s == 1 || thrown, s == 1 && thrown};
    }
    if (opening) {
        wears = {0, 1};
    }
    PlaceDice(s, opening);
    for (int i = 0; i < 2; ++i) {
        dice[static_cast<std::size_t>(i)]->SetActive(false);
        if (shown[static_cast<std::size_t>(i)]) {
            ShowDie(i, wears[static_cast<std::size_t>(i)],
                    match.diceValues[static_cast<std::size_t>(i)]);
        }
    }
}

void DiceCup::BringCupOn(int side, bool openingRoll) {
    const float sign = SignOf(side);
    const float z = openingRoll ? staging_.firstRollOffset : 0.0f;
    staging_.cupOffPos = {sign * kCupEndX, 0.0f, z};
    cup->transform.SetPosition(staging_.cupOffPos);
    GrowCup(*cup, 0.0f);
    staging_.cupPos = {sign * staging_.cupPosWhite.x, staging_.cupPosWhite.y, z};
    // The same orientation for both sides, but the two quaternions differ in sign, so the
    // per-frame turn goes opposite ways for the two sides.
    staging_.cupRot =
        glm::angleAxis(glm::radians(side == 0 ? 180.0f : -180.0f), Vec3(0.0f, 0.0f, 1.0f));
    cup->transform.SetRotation(staging_.cupRot);
    cup->SetActive(true);
    staging_.cupPosValue.Start();
}

DiceCup::Way DiceCup::WayOf(int side) {
    const float sign = SignOf(side);
    const float from = models::kCupPosition.x - kCupReach;
    const float to = std::max(kCupWholeX + kCupReach, kCupEndX);
    const float nearZ = std::min(0.0f, DiceStaging{}.firstRollOffset);
    return {{std::min(sign * from, sign * to), -kCupReach, nearZ - kCupReach},
            {std::max(sign * from, sign * to), kCupReach + kCupLift, kCupReach}};
}

void DiceCup::ShowDie(int i, int side, int value) {
    engine::SceneObject& die = *dice[static_cast<std::size_t>(i)];
    die.SetActive(true);
    auto& materials = die.GetComponent<engine::MeshRenderer>()->materials;
    const auto& pair = staging_.diceMats[static_cast<std::size_t>(side)];
    materials.assign(pair.begin(), pair.end());
    staging_.diceSide[static_cast<std::size_t>(i)] = side;
    RotateDice(i, value);
}

void DiceCup::RotateDice(int i, int value) {
    dice[static_cast<std::size_t>(i)]->transform.SetEulerAngles(
        kFaceRotations[static_cast<std::size_t>(value - 1)]);
}

void DiceCup::LiftCup() {
    staging_.cupOn = false;
    staging_.cupPosValue.Start();
}

void DiceCup::HideDice() {
    dice[0]->SetActive(false);
    dice[1]->SetActive(false);
}

void DiceCup::HideAll() {
    for (engine::SceneObject* piece : {cup, dice[0], dice[1]}) {
        if (piece != nullptr) {
            piece->SetActive(false);
        }
    }
}

bool DiceCup::Update(float dt) {
    bool landed = false;
    const engine::Quat noRotation{1.0f, 0.0f, 0.0f, 0.0f};
    if (staging_.cupPosValue.Running()) {
        if (staging_.cupOn) {
            landed = staging_.cupPosValue.Advance(pace_.Rate(kCupOnRate), dt);
            cup->transform.SetRotation(
                Nlerp(staging_.cupRot, noRotation, staging_.cupPosValue.value));
            MovePiece(*cup, staging_.cupPos, staging_.cupOffPos, staging_.cupPosValue.value, false,
                      kCupLift);
            GrowCup(*cup, staging_.cupPosValue.value);
            if (landed) {
                cupSound->Play();
            }
        } else {
            const bool off = staging_.cupPosValue.Advance(pace_.Rate(kCupOffRate), dt);
            cup->transform.SetRotation(
                Nlerp(noRotation, staging_.cupRot, staging_.cupPosValue.value));
            MovePiece(*cup, staging_.cupOffPos, staging_.cupPos, staging_.cupPosValue.value, true,
                      kCupLift);
            GrowCup(*cup, 1.0f - staging_.cupPosValue.value);
            if (off) {
                cup->SetActive(false);  // until the next throw shows it again
            }
        }
    }
    if (staging_.dicePosValue.Running()) {
        staging_.dicePosValue.Advance(pace_.Rate(kDiceOffRate), dt);
        for (int i = 0; i < 2; ++i) {
            MovePiece(*dice[i], staging_.diceOffPos[i], staging_.diceFromPos[i],
                      staging_.dicePosValue.value, true);
        }
    }
    return landed;
}

}  // namespace bg
