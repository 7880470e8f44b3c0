#include "game/CameraFit.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/Camera.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "game/DiceCup.h"
#include "game/Game.h"
#include "game/UiLayout.h"
#include "game/models/ScenePoses.h"

namespace bg {

namespace {

using engine::Vec2;
using engine::Vec3;

// Room kept around what is framed, as a share of the field of view.
constexpr float kFrameSlack = 1.02f;
// One second from the menu's framing to the match's and back.
constexpr float kBlendPerSecond = 1.0f;

// The corners of the box from `low` to `high`.
std::array<Vec3, 8> Corners(Vec3 low, Vec3 high) {
    std::array<Vec3, 8> corners{};
    for (int i = 0; i < 8; ++i) {
        corners[static_cast<size_t>(i)] = {(i & 1) ? high.x : low.x, (i & 2) ? high.y : low.y,
                                           (i & 4) ? high.z : low.z};
    }
    return corners;
}

// What a match needs in view: the box with its trays, the bear-off arrow at either side's
// place as it bobs, and the cup's way on and off either side's half.
std::array<Vec3, 32> MatchSubject() {
    std::array<Vec3, 32> points{};
    size_t n = 0;
    auto add = [&](Vec3 low, Vec3 high) {
        for (const Vec3& corner : Corners(low, high)) {
            points[n++] = corner;
        }
    };
    add({-models::kBoxHalfX, models::kBoxBottomY, -models::kBoxHalfZ},
        {models::kBoxHalfX, models::kFrameTopY, models::kBoxHalfZ});
    const Vec3 arrow = models::kBearArrowPosition;
    add({arrow.x - 0.05f, arrow.y - 0.002f, -arrow.z - 0.015f},
        {arrow.x + 0.022f, arrow.y + 0.002f, arrow.z + 0.015f});
    for (const int side : {0, 1}) {
        const DiceCup::Way way = DiceCup::WayOf(side);
        add(way.low, way.high);
    }
    return points;
}

float Smooth(float x) {
    return x * x * (3.0f - 2.0f * x);
}

}  // namespace

float CameraFit::TanHalfToFrame(const engine::Camera& camera, std::span<const Vec3> points,
                                Vec2 screenSize, Vec2 insetPixels) {
    const engine::Transform& transform = camera.GetTransform();
    const engine::Quat toLocal = glm::inverse(transform.Rotation());
    const float aspect = camera.AspectFor(screenSize);
    // The share of the screen's half extents left inside the insets.
    const Vec2 room = glm::max(Vec2(1.0f) - 2.0f * insetPixels / screenSize, Vec2(0.05f));
    float tanHalf = 0.0f;
    for (const Vec3& point : points) {
        const Vec3 local = toLocal * (point - transform.Position());
        if (local.z <= 1e-4f) {
            continue;
        }
        const Vec2 direction = camera.RolledDirection(local);
        tanHalf = std::max(
            {tanHalf, std::abs(direction.x) / (aspect * room.x), std::abs(direction.y) / room.y});
    }
    return tanHalf;
}

bool CameraFit::MatchFraming() const {
    return game != nullptr && game->IsPlaying() && game->Menus().Shown() != Screen::Returning;
}

float CameraFit::MenuTanHalf(Vec2 screen) const {
    const auto box =
        Corners({-models::kBoxHalfX, models::kBoxBottomY, -models::kBoxHalfZ},
                {models::kBoxHalfX, models::kFrameTopY + models::kLidDepth, models::kBoxHalfZ});
    return TanHalfToFrame(*camera, box, screen, Vec2(0.0f));
}

float CameraFit::MatchTanHalf(Vec2 screen) const {
    const engine::UiCanvas& canvas = GetScene().Canvas();
    // Clear of the edge buttons' strips, and a margin from the other two edges, so the box's
    // rim never touches the screen's edge.
    const float band = ui::kEdgeBand * canvas.Scale();
    const float margin = ui::kMargin * canvas.Scale();
    const Vec2 insets = canvas.Portrait() ? Vec2(margin, band) : Vec2(band, margin);
    const auto subject = MatchSubject();
    return TanHalfToFrame(*camera, subject, screen, insets) * kFrameSlack;
}

void CameraFit::Apply() {
    if (camera == nullptr) {
        return;
    }
    const engine::UiCanvas& canvas = GetScene().Canvas();
    const Vec2 screen = canvas.ScreenSize();
    if (screen.x <= 0.0f || screen.y <= 0.0f) {
        return;
    }
    const float match = Smooth(matchBlend_);
    camera->screenRoll = canvas.Portrait() ? kPortraitRoll * match : 0.0f;
    const float menu = match < 1.0f ? MenuTanHalf(screen) * kFrameSlack : 0.0f;
    const float board = match > 0.0f ? MatchTanHalf(screen) : 0.0f;
    const float tanHalf = menu + (board - menu) * match;
    if (tanHalf > 0.0f) {
        camera->fieldOfView = glm::degrees(2.0f * std::atan(tanHalf));
    }
}

void CameraFit::Start() {
    matchBlend_ = MatchFraming() ? 1.0f : 0.0f;
    Apply();
}

void CameraFit::Update(float dt) {
    const float target = MatchFraming() ? 1.0f : 0.0f;
    const float step = kBlendPerSecond * dt;
    matchBlend_ = target > matchBlend_ ? std::min(target, matchBlend_ + step)
                                       : std::max(target, matchBlend_ - step);
    Apply();
}

}  // namespace bg
