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

// The point marker's strip: half its width at the base and its length (MarkerModels).
constexpr float kPointMarkerHalfBase = models::kCheckerDiameter * 0.5f * 0.8f;
constexpr float kPointMarkerLength = models::kPointLength * 0.75f;
// Where a glow is probed: along its middle line, over the second slot of its point.
constexpr float kGlowProbeAlong = 0.2245f - 0.207f;
// The lifted cup's rim above the felt.
constexpr float kCupLift = 0.04f;

// A point on a glow's middle line over the second slot of its point.
Vec3 GlowMiddle(const engine::SceneObject& glow) {
    const Vec3 base = glow.transform.Position();
    const float along = kGlowProbeAlong + models::kCheckerDiameter;
    return base + Vec3{0, 0, base.z < 0 ? along : -along};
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
    rect.sizeDelta = {208, 48};
    auto& label = node.AddComponent<engine::Label>(text, 32.0f);
    label.color = {1, 1, 1, 1};
    return node;
}

}  // namespace

engine::SceneObject& TestScene::AddRing(engine::Scene& scene, const models::GameModels& models,
                                        int point, int slot) const {
    auto& ring = models::AddModelObject(scene, "CheckerMarker", models.checkerMarker, nullptr,
                                        models::Tappable::Yes);
    ring.transform.SetPosition(CheckerPlace(point, slot, checkerWidth_, checkerHeight_) +
                               Vec3{0, checkerHeight_ * 0.5f, 0});
    return ring;
}

engine::SceneObject& TestScene::AddGlow(engine::Scene& scene, const models::GameModels& models,
                                        int point) const {
    auto& glow = models::AddModelObject(scene, "PointMarker", models.pointMarker, nullptr,
                                        models::Tappable::Yes);
    const bool nearHalf = point < 12;
    glow.transform.SetPosition(
        {models::PointCentreX(point), -0.035f, nearHalf ? -0.2245f : 0.2245f});
    glow.transform.SetEulerAngles({0, nearHalf ? 0.0f : 180.0f, 0});
    return glow;
}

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
    camera.clearColor = models::kRoomColor;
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

    models::AddModelObject(scene, "Table", models.table);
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
        // The markers of a turn, where the match puts them: rings on the top checkers of
        // point 12 (white) and 18 (black); glows on the empty point 4 and on the stacked
        // points 12 (white) and 11 (black); the arrow beside player 1's tray, over six
        // borne-off white checkers.
        ringWhite_ = &AddRing(scene, models, 12, 4);
        ringBlack_ = &AddRing(scene, models, 18, 4);
        glowEmpty_ = &AddGlow(scene, models, 4);
        glowWhite_ = &AddGlow(scene, models, 12);
        glowBlack_ = &AddGlow(scene, models, 11);
        for (int slot = 0; slot < 6; ++slot) {
            const float z = -0.207f + checkerWidth_ * static_cast<float>(slot);
            auto& off =
                scene.Instantiate(checkerTemplate, {0.275f, -0.0372f, z}, engine::Quat{1, 0, 0, 0});
            off.SetName("BorneOffChecker");
            off.GetComponent<engine::MeshRenderer>()->materials[0].color =
                models::kWhiteCheckerColor;
        }
        arrow_ = &models::AddModelObject(scene, "BearArrow", models.bearArrow, nullptr,
                                         models::Tappable::Yes);
        arrow_->transform.SetPosition(models::kBearArrowPosition);
        // A checker alone on open felt (point 2, fourth slot), for its shadow.
        loneChecker_ =
            &scene.Instantiate(checkerTemplate, CheckerPlace(2, 3, checkerWidth_, checkerHeight_),
                               engine::Quat{1, 0, 0, 0});
        loneChecker_->SetName("LoneChecker");
        loneChecker_->GetComponent<engine::MeshRenderer>()->materials[0].color =
            models::kWhiteCheckerColor;
        // The trophy on the box's left end, where it hides no marker (in a match it stands in
        // the middle only once the markers are gone).
        auto& trophy = models::AddModelObject(scene, "Trophy", models.trophy);
        trophy.transform.SetPosition({-0.27f, models::kTrophyPosition.y, 0.0f});
        cup_ = &models::AddModelObject(scene, "Cup", models.cup);
        cup_->transform.SetPosition(
            {-models::kCupPosition.x, models::kCupPosition.y, models::kCupPosition.z});
        // A glow on the empty point 14 with a cup held over it, as one passes over the board.
        glowUnderCup_ = &AddGlow(scene, models, 14);
        auto& liftedCup = models::AddModelObject(scene, "LiftedCup", models.cup);
        liftedCup.transform.SetPosition(GlowMiddle(*glowUnderCup_) +
                                        Vec3{0, kCupLift - models::kFeltY, 0});
    }

    // Small, in the canvas's points, so they leave the board's markers in view.
    arabicLabel_ = &AddLabel(scene, "ArabicLabel", kArabicText, {-120, -36});
    missingGlyphLabel_ = &AddLabel(scene, "MissingGlyphLabel", kMissingGlyphText, {120, -36});
    auto& emoji = scene.CreateUiNode("Emoji");
    emoji.Rect()->SetAnchor({0.0f, 0.0f});
    emoji.Rect()->anchoredPosition = {44, 44};
    emoji.Rect()->sizeDelta = {56, 56};
    emoji.AddComponent<engine::Image>("emoji-0");
    auto& icon = scene.CreateUiNode("PlayIcon");
    icon.Rect()->SetAnchor({1.0f, 0.0f});
    icon.Rect()->anchoredPosition = {-44, 44};
    icon.Rect()->sizeDelta = {56, 56};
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
        // Two corners of die 0's top face, for its size on screen.
        const Vec3 corner{models::kDieSize * 0.5f, models::kDieSize * 0.5f, 0};
        point("die0-left", die0_->transform.Position() + Vec3{-corner.x, corner.y, 0});
        point("die0-right", die0_->transform.Position() + corner);
        point("cup", cup_->transform.Position() + Vec3{0, models::kFeltY + models::kCupHeight, 0});
        // Bare felt between point 2's tip and the middle line, and a light and a dark point
        // near their bases (empty points 2 and 3 of the near half).
        point("felt", {models::PointCentreX(2) + checkerWidth_ * 0.5f, models::kFeltY, -0.02f});
        point("point-2", {models::PointCentreX(2), models::kFeltY, -0.205f});
        point("point-3", {models::PointCentreX(3), models::kFeltY, -0.205f});
        // Each ring: its middle and the ends of two radii (x and z) on its checker's top.
        const float r = checkerWidth_ * 0.5f;
        for (const auto& [name, ring] :
             {std::pair{"ring-white", ringWhite_}, std::pair{"ring-black", ringBlack_}}) {
            const Vec3 middle = ring->transform.Position();
            point(name, middle);
            point((std::string(name) + "-x").c_str(), middle + Vec3{r, 0, 0});
            point((std::string(name) + "-z").c_str(), middle + Vec3{0, 0, r});
        }
        // Each glow: a point on its middle line over the second slot of its point, and the
        // edge of the strip beside it (half its width there, along x).
        for (const auto& [name, glow] :
             {std::pair{"glow-empty", glowEmpty_}, std::pair{"glow-white", glowWhite_},
              std::pair{"glow-black", glowBlack_}}) {
            const Vec3 middle = GlowMiddle(*glow);
            const float along = kGlowProbeAlong + models::kCheckerDiameter;
            const float halfWidth =
                kPointMarkerHalfBase *
                (1.0f - 0.65f * (along - 0.002f) / (kPointMarkerLength - 0.002f));
            point(name, middle);
            point((std::string(name) + "-side").c_str(), middle + Vec3{halfWidth, 0, 0});
        }
        point("glow-under-cup", GlowMiddle(*glowUnderCup_));
        // The arrow's shaft halfway along, and its edge (half its width, along z).
        const Vec3 shaft = arrow_->transform.Position() + Vec3{-0.014f, 0.002f, 0};
        point("arrow", shaft);
        point("arrow-side", shaft + Vec3{0, 0, 0.006f});
        // Felt beside the lone checker, towards the key light and away from it.
        const Vec3 lone = loneChecker_->transform.Position();
        const Vec3 away = glm::normalize(Vec3{0.45f, 0.0f, -0.6f});
        const Vec3 felt{lone.x, models::kFeltY, lone.z};
        point("shadow-dark", felt + away * (r + 0.0025f));
        point("shadow-lit", felt - away * (r + 0.0025f));
    } else {
        // The closed lid's top centre.
        point("lid", {0, models::kFrameTopY + models::kLidDepth, 0});
    }
    rect("arabic-label", *arabicLabel_);
    rect("missing-glyph-label", *missingGlyphLabel_);
    return probes;
}

}  // namespace bg::e2e
