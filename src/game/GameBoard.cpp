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
    return glm::normalize(q);
}

}  // namespace

// ---- Layout ---------------------------------------------------------------------------------

Vec3 Game::GetPosition(int pointNo, int index) const {
    const float w = checkerSizeX;
    const float column = static_cast<float>(pointNo % 6);
    float x = 0.0f;
    if (pointNo < 6) {
        x = startPos.x - w * column;
    } else if (pointNo <= 11) {
        x = startPosX2 - w * column;
    } else if (pointNo <= 17) {
        x = -startPos.x + w * column;
    } else {
        x = -startPosX2 + w * column;
    }
    const float y = startPos.y + checkerSizeY * kLayerSpacing * static_cast<float>(index / 6);
    float z = startPos.z + w * static_cast<float>(index % 6);
    if (pointNo >= 12) {
        z = -z;
    }
    return {x, y, z};
}

Vec3 Game::GetBarPos(bool player1, int index) const {
    const float w = checkerSizeX;
    const float y = kBarBaseY + checkerSizeY * kLayerSpacing * static_cast<float>(index / 6);
    const float z = 0.5f * w + w * static_cast<float>(index % 6);
    return {0.0f, y, player1 ? -z : z};
}

Vec3 Game::GetBearPos(bool player1, int index) const {
    const float y = checkerSizeY * kLayerSpacing * static_cast<float>(index / 6) + kBearBaseY;
    const float z = startPos.z + checkerSizeX * static_cast<float>(index % 6);
    return {kBearX, y, player1 ? z : -z};
}

// ---- Before the first frame and at a match start ------------------------------------------

void Game::RecordBoardPlaces() {
    bearArrowPos = bearArrow->Object().transform.Position();
    diceMats[0] = {diceMatWhite, diceMatBlack};
    diceMats[1] = {diceMatBlack, diceMatWhite};
    cupPosWhite = cup->transform.Position();
    dicePos[0] = dice[0]->transform.Position();
    dicePos[1] = dice[1]->transform.Position();
}

void Game::CreateCheckers() {
    const engine::Vec3 size =
        checkerPrefab->GetComponent<engine::MeshRenderer>()->WorldBounds().Size();
    checkerSizeX = size.x;
    checkerSizeY = size.y;
    for (auto& point : allCheckers) {
        point.fill(nullptr);
    }
    for (auto& side : barCheckers) {
        side.fill(nullptr);
    }

    engine::Scene& scene = GetScene();
    const Vec3 hiddenPlace{0.0f, -1.0f, 0.0f};
    const engine::Quat noRotation{1.0f, 0.0f, 0.0f, 0.0f};
    for (int i = 0; i < kCheckers; ++i) {
        checkersWhite[i] = &scene.Instantiate(*checkerPrefab, hiddenPlace, noRotation);
        checkersBlack[i] = &scene.Instantiate(*checkerPrefab, hiddenPlace, noRotation);
        checkersWhite[i]->SetName("White checker " + std::to_string(i));
        checkersBlack[i]->SetName("Black checker " + std::to_string(i));
        for (engine::Material& material :
             checkersWhite[i]->GetComponent<engine::MeshRenderer>()->materials) {
            material.color = kWhiteCheckerColor;
        }
    }

    // Starting arrangement, slot by slot so that the pairs fly in mixed across the board.
    int next = 0;
    auto add = [&](int whitePoint, int blackPoint, int slot) {
        checkersWhiteDefaultIndex[next] = {whitePoint, slot};
        checkersBlackDefaultIndex[next] = {blackPoint, slot};
        defaultPosWhite[next] = GetPosition(whitePoint, slot);
        defaultPosBlack[next] = GetPosition(blackPoint, slot);
        ++next;
    };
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

void Game::PlaceCheckersForMatch() {
    const Vec3 blackOffPos{0.0f, offPos.y, -offPos.z};
    for (int i = 0; i < kCheckers; ++i) {
        checkersWhite[i]->transform.SetPosition(offPos);
        checkersBlack[i]->transform.SetPosition(blackOffPos);
        const auto [whitePoint, whiteSlot] = checkersWhiteDefaultIndex[i];
        const auto [blackPoint, blackSlot] = checkersBlackDefaultIndex[i];
        allCheckers[whitePoint][whiteSlot] = checkersWhite[i];
        allCheckers[blackPoint][blackSlot] = checkersBlack[i];
    }
}

// ---- Motion curves ----------------------------------------------------------------------------

void Game::MovePiece(engine::SceneObject& piece, Vec3 pos, Vec3 initialPos, float value,
                     bool easeIn) {
    const Vec3 d = pos - initialPos;
    const float dx = easeIn ? easeInSine(0.0f, d.x, value) : easeOutSine(0.0f, d.x, value);
    const float dz = easeIn ? easeInSine(0.0f, d.z, value) : easeOutSine(0.0f, d.z, value);
    const float lift = kHopLift * ClampedSin(value * kPi);
    piece.transform.SetPosition({OrTarget(initialPos.x + dx, pos.x), initialPos.y + lift,
                                 OrTarget(initialPos.z + dz, pos.z)});
}

void Game::MoveChecker(float height, bool doBounce) {
    const float value = checkerMoveValue.value;
    const float rise = ClampedSin(value * kPi);
    Vec3 position;
    for (int c = 0; c < 3; ++c) {
        position[c] =
            OrTarget(easeInOutSine(checkerMoveFrom[c], checkerMoveTo[c], value), checkerMoveTo[c]);
    }
    if (crossBar) {
        position.y += height * rise;
    }
    if (doBounce) {
        position.z += rise * (checkerInFront ? kBounceSwing : -kBounceSwing);
    }
    checker2Move->transform.SetPosition(position);
}

void Game::MoveBarChecker() {
    const float value = checkerMoveValue.value;
    Vec3 position;
    for (int c = 0; c < 3; ++c) {
        position[c] = OrTarget(easeInOutSine(barCheckerMoveFrom[c], barCheckerMoveTo[c], value),
                               barCheckerMoveTo[c]);
    }
    position.y += kBarCheckerLift * ClampedSin(value * kPi);
    barChecker2Move->transform.SetPosition(position);
}

float Game::easeInSine(float start, float end, float value) {
    return engine::EaseInSine(start, end, value);
}
float Game::easeOutSine(float start, float end, float value) {
    return engine::EaseOutSine(start, end, value);
}
float Game::easeInOutSine(float start, float end, float value) {
    return engine::EaseInOutSine(start, end, value);
}
float Game::easeInBack(float start, float end, float value) {
    return engine::EaseInBack(start, end, value);
}
float Game::easeOutBack(float start, float end, float value) {
    return engine::EaseOutBack(start, end, value);
}

// ---- Per-frame step ---------------------------------------------------------------------------

void Game::Update(float dt) {
    if (!playing) {
        UpdateMenu(dt);
        return;
    }
    UpdateCheckerPairs(dt);
    UpdateCup(dt);
    UpdateDice(dt);
    if (moveChecker) {
        UpdateHop(dt);
    }
    if (offBar) {
        UpdateDirectFlight(dt);
    }
    if (gameOption == GameType::MultiPlayer) {
        UpdateEmojis(dt);
    }
}

void Game::UpdateCheckerPairs(float dt) {
    const Vec3 blackOffPos{0.0f, offPos.y, -offPos.z};
    for (int i = 0; i < kCheckers; ++i) {
        if (!initialPosValue[i].Running()) {
            continue;
        }
        initialPosValue[i].Advance(kPairRate, dt);
        const float value = initialPosValue[i].value;
        if (back2Menu) {
            MovePiece(*checkersWhite[i], offPos, currentPosWhite[i], value, true);
            MovePiece(*checkersBlack[i], blackOffPos, currentPosBlack[i], value, true);
        } else {
            MovePiece(*checkersWhite[i], defaultPosWhite[i], offPos, value, false);
            MovePiece(*checkersBlack[i], defaultPosBlack[i], blackOffPos, value, false);
        }
    }
}

void Game::UpdateCup(float dt) {
    if (!cupPosValue.Running()) {
        return;
    }
    const engine::Quat noRotation{1.0f, 0.0f, 0.0f, 0.0f};
    if (cupOn) {
        const bool landed = cupPosValue.Advance(kCupOnRate, dt);
        cup->transform.SetRotation(Nlerp(cupRot, noRotation, cupPosValue.value));
        MovePiece(*cup, cupPos, cupOffPos, cupPosValue.value, false);
        if (landed) {
            cupSound->Play();
            engine::SceneObject& plate = boardRep.player1Turn ? *nameBack1 : *nameBack2;
            GetScene().GetTweens().ScaleXY(plate, {0.0f, 0.0f}, kPlateShrinkSeconds,
                                           engine::Easing::InSine, kPlateShrinkDelay);
        }
    } else {
        cupPosValue.Advance(kCupOffRate, dt);
        cup->transform.SetRotation(Nlerp(noRotation, cupRot, cupPosValue.value));
        MovePiece(*cup, cupOffPos, cupPos, cupPosValue.value, true);
    }
}

void Game::UpdateDice(float dt) {
    if (!dicePosValue.Running()) {
        return;
    }
    dicePosValue.Advance(kDiceOffRate, dt);
    for (int i = 0; i < 2; ++i) {
        MovePiece(*dice[i], diceOffPos[i], diceFromPos[i], dicePosValue.value, true);
    }
}

void Game::UpdateHop(float dt) {
    if (checkerMoveValue.Running()) {
        checkerMoveValue.Advance(kHopRate, dt);
        MoveChecker(kHopBarLift, true);
        if (moveBarChecker) {
            MoveBarChecker();
        }
        return;
    }
    PlayLandingSound();
    currentCheckerIndex += boardRep.player1Turn ? -1 : 1;
    if (currentCheckerIndex == currentMove.moveToPosition) {
        FinishedMove();
    } else {
        StartMovingChecker();
    }
}

void Game::UpdateDirectFlight(float dt) {
    if (checkerMoveValue.Running()) {
        checkerMoveValue.Advance(kDirectFlightRate, dt);
        MoveChecker(kDirectFlightLift, false);
        if (moveBarChecker) {
            MoveBarChecker();
        }
        return;
    }
    PlayLandingSound();
    FinishedMove();
}

void Game::PlayLandingSound() {
    bounceSound->pitch = GetScene().GetRandom().Range(kMinLandingPitch, kMaxLandingPitch);
    bounceSound->Play();
}

}  // namespace bg
