// Building the test scene and its probes.
#include "TestScene.h"

#include "engine/Camera.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/MeshRenderer.h"
#include "engine/RectTransform.h"
#include "game/models/BoxModel.h"
#include "game/models/GameModels.h"
#include "game/models/ScenePoses.h"

namespace bg::e2e {

namespace {

using engine::Vec3;

// The checker layout of the board: slot `index` of point `point`, from the measured
// checker width w and height h.
Vec3 CheckerPlace(int point, int index, float w, float h) {
    const Vec3 start{0.2f, -0.0306f, -0.207f};
    constexpr float kStartX2 = -0.0384f;
    float x = 0;
    const float step = w * static_cast<float>(point % 6);
    if (point < 6) {
        x = start.x - step;
    } else if (point < 12) {
        x = kStartX2 - step;
    } else if (point < 18) {
        x = -start.x + step;
    } else {
        x = -kStartX2 + step;
    }
    const float y = start.y + (h * 1.1f) * static_cast<float>(index / 6);
    float z = start.z + w * static_cast<float>(index % 6);
    if (point >= 12) {
        z = -z;
    }
    return {x, y, z};
}

// (point, count) of each side's starting checkers.
struct Stack {
    int point;
    int count;
};
constexpr Stack kWhiteStart[] = {{5, 5}, {7, 3}, {12, 5}, {23, 2}};
constexpr Stack kBlackStart[] = {{18, 5}, {16, 3}, {11, 5}, {0, 2}};

// "مرحبا" shaped for left-to-right drawing: presentation forms in display order.
constexpr const char* kArabicText = "\uFE8E\uFE92\uFEA3\uFEAE\uFEE3";
// Private-use characters: no font has them, so they draw as missing-glyph boxes.
constexpr const char* kMissingGlyphText = "\uE000\uE001\uE002\uE003\uE004";

engine::SceneObject& AddLabel(engine::Scene& scene, const char* name, const char* text,
                              engine::Vec2 anchoredPosition) {
    auto& node = scene.CreateUiNode(name);
    auto& rect = *node.Rect();
    rect.SetAnchor({0.5f, 1.0f});
    rect.anchoredPosition = anchoredPosition;
    rect.sizeDelta = {520, 120};
    auto& label = node.AddComponent<engine::Label>(text, 80.0f);
    label.color = {1, 1, 1, 1};
    return node;
}

}  // namespace

bool ParsePose(const std::string& text, Pose& out) {
    if (text == "menu") {
        out = Pose::Menu;
    } else if (text == "view0") {
        out = Pose::View0;
    } else if (text == "view1") {
        out = Pose::View1;
    } else {
        return false;
    }
    return true;
}

void TestScene::Build(engine::Scene& scene, Pose pose) {
    const models::GameModels models = models::GameModels::Make();

    camera_ = &scene.CreateObject("MainCamera");
    auto& camera = camera_->AddComponent<engine::Camera>();
    camera.fieldOfView = models::kCameraFieldOfViewY;
    camera.clearColor = {0.16f, 0.17f, 0.20f, 1.0f};
    switch (pose) {
        case Pose::Menu:
            camera_->transform.SetPosition(models::kMenuCameraPosition);
            camera_->transform.SetEulerAngles(models::kMenuCameraRotation);
            break;
        case Pose::View0:
            camera_->transform.SetPosition(models::kView0CameraPosition);
            camera_->transform.SetEulerAngles(models::kView0CameraRotation);
            break;
        case Pose::View1:
            camera_->transform.SetPosition(models::kView1CameraPosition);
            camera_->transform.SetEulerAngles(models::kView1CameraRotation);
            break;
    }
    scene.SetMainCamera(&camera);

    auto& board = models::AddModelObject(scene, "Board", models.boxBase);
    auto& lid = models::AddModelObject(scene, "BoxLid", models.boxLid, &board);
    lid.transform.SetPosition(models::kLidHingePosition);
    lid.transform.SetEulerAngles(
        {pose == Pose::Menu ? models::kLidClosedAngleX : models::kLidOpenAngleX, 0, 0});

    auto& checkerTemplate = models::AddModelObject(scene, "Checker", models.checker, nullptr,
                                                   models::Tappable::No, true);
    const engine::Bounds bounds =
        checkerTemplate.GetComponent<engine::MeshRenderer>()->WorldBounds();
    checkerWidth_ = bounds.Size().x;
    checkerHeight_ = bounds.Size().y;
    if (pose != Pose::Menu) {
        auto place = [&](const Stack(&stacks)[4], engine::Color color, const char* name) {
            for (const Stack& stack : stacks) {
                for (int slot = 0; slot < stack.count; ++slot) {
                    auto& checker = scene.Instantiate(
                        checkerTemplate,
                        CheckerPlace(stack.point, slot, checkerWidth_, checkerHeight_),
                        engine::Quat{1, 0, 0, 0});
                    checker.SetName(name);
                    checker.GetComponent<engine::MeshRenderer>()->materials[0].color = color;
                    if (slot == 0 && (stack.point == 5 || stack.point == 18)) {
                        (stack.point == 5 ? whiteChecker_ : blackChecker_) = &checker;
                    }
                }
            }
        };
        place(kWhiteStart, models::kWhiteCheckerColor, "WhiteChecker");
        place(kBlackStart, models::kBlackCheckerColor, "BlackChecker");

        // Dice of player 1 showing 6 and 4 (the face rotations of a throw; neither value has
        // a centre pip), and the cup standing on player 2's half where it hides nothing.
        die0_ = &models::AddModelObject(scene, "Die0", models.die);
        die0_->transform.SetPosition(models::kDicePosition0);
        die0_->transform.SetEulerAngles({0, 0, 180});
        die1_ = &models::AddModelObject(scene, "Die1", models.die);
        die1_->transform.SetPosition(models::kDicePosition1);
        die1_->transform.SetEulerAngles({0, 270, 270});
        // The markers of a turn and the trophy, where the match puts them: a ring on the top
        // checker of point 12, a glow on point 4, the arrow beside player 1's tray.
        auto& ring = models::AddModelObject(scene, "CheckerMarker", models.checkerMarker, nullptr,
                                            models::Tappable::Yes);
        ring.transform.SetPosition(CheckerPlace(12, 4, checkerWidth_, checkerHeight_) +
                                   Vec3{0, checkerHeight_ * 0.5f, 0});
        auto& glow = models::AddModelObject(scene, "PointMarker", models.pointMarker, nullptr,
                                            models::Tappable::Yes);
        glow.transform.SetPosition({models::PointCentreX(4), -0.035f, -0.2245f});
        auto& arrow = models::AddModelObject(scene, "BearArrow", models.bearArrow, nullptr,
                                             models::Tappable::Yes);
        arrow.transform.SetPosition(models::kBearArrowPosition);
        auto& trophy = models::AddModelObject(scene, "Trophy", models.trophy);
        trophy.transform.SetPosition(models::kTrophyPosition);
        cup_ = &models::AddModelObject(scene, "Cup", models.cup);
        cup_->transform.SetPosition(
            {-models::kCupPosition.x, models::kCupPosition.y, models::kCupPosition.z});
    }

    arabicLabel_ = &AddLabel(scene, "ArabicLabel", kArabicText, {-300, -90});
    missingGlyphLabel_ = &AddLabel(scene, "MissingGlyphLabel", kMissingGlyphText, {300, -90});
    auto& emoji = scene.CreateUiNode("Emoji");
    emoji.Rect()->SetAnchor({0.0f, 0.0f});
    emoji.Rect()->anchoredPosition = {110, 110};
    emoji.Rect()->sizeDelta = {140, 140};
    emoji.AddComponent<engine::Image>("emoji-0");
    auto& icon = scene.CreateUiNode("PlayIcon");
    icon.Rect()->SetAnchor({1.0f, 0.0f});
    icon.Rect()->anchoredPosition = {-110, 110};
    icon.Rect()->sizeDelta = {140, 140};
    icon.AddComponent<engine::Image>("play");
}

std::vector<Probe> TestScene::Probes(const engine::Scene& scene) const {
    const engine::Vec2 screen = scene.Canvas().ScreenSize();
    const auto& camera = *camera_->GetComponent<engine::Camera>();
    std::vector<Probe> probes;
    auto point = [&](const char* name, Vec3 world) {
        const Vec3 p = camera.WorldToScreenPoint(world, screen);
        probes.push_back({name, p.x, p.y});
    };
    auto rect = [&](const char* name, const engine::SceneObject& node) {
        const engine::ScreenRect r = scene.Canvas().ScreenRectOf(node);
        probes.push_back({name, r.x, r.y, r.width, r.height});
    };
    if (whiteChecker_ != nullptr) {
        const Vec3 top{0, checkerHeight_ * 0.5f, 0};
        point("white-checker", whiteChecker_->transform.Position() + top);
        point("black-checker", blackChecker_->transform.Position() + top);
        point("die0", die0_->transform.Position() + Vec3{0, models::kDieSize * 0.5f, 0});
        point("die1", die1_->transform.Position() + Vec3{0, models::kDieSize * 0.5f, 0});
        // A corner pip of the 4 on top.
        const float pip = models::kDieSize * 0.27f;
        point("die1-pip", die1_->transform.Position() + Vec3{pip, models::kDieSize * 0.5f, pip});
        point("cup", cup_->transform.Position() + Vec3{0, models::kFeltY + models::kCupHeight, 0});
        // Bare felt between point 2's tip and the middle line, and a light and a dark point
        // near their bases (empty points 2 and 3 of the near half).
        point("felt", {models::PointCentreX(2) + checkerWidth_ * 0.5f, models::kFeltY, -0.02f});
        point("point-2", {models::PointCentreX(2), models::kFeltY, -0.205f});
        point("point-3", {models::PointCentreX(3), models::kFeltY, -0.205f});
    } else {
        // The closed lid's top centre.
        point("lid", {0, models::kFrameTopY + models::kLidDepth, 0});
    }
    rect("arabic-label", *arabicLabel_);
    rect("missing-glyph-label", *missingGlyphLabel_);
    return probes;
}

}  // namespace bg::e2e
