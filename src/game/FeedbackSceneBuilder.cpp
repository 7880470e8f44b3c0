#include "game/FeedbackSceneBuilder.h"

#include <string>

#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "game/Game.h"
#include "game/GamePalette.h"
#include "game/models/ScenePoses.h"

namespace bg {

namespace {

using engine::Color;
using engine::Scene;
using engine::SceneObject;
using engine::Vec2;

// Canvas units (see UiLayout.h).
// A pip plate fits the strip the board leaves free along a landscape screen's side.
constexpr Vec2 kPipPlateSize{62.0f, 50.0f};
constexpr float kPipFrame = 3.0f;
constexpr float kPipCountFontSize = 20.0f;
constexpr float kPipCaptionFontSize = 14.0f;
constexpr Vec2 kNoticeSize{280.0f, 48.0f};
constexpr Vec2 kAwayNoticeSize{320.0f, 64.0f};  // two lines: who is awaited, the seconds left
constexpr float kAwayNoticeFontSize = 18.0f;
constexpr float kNoticeFontSize = 20.0f;
constexpr Vec2 kDoublesMarkSize{44.0f, 26.0f};
constexpr float kDoublesMarkFontSize = 18.0f;
// Each side's plate in its checkers' colour; a gold frame round the side to move.
const Color kSideFill[] = {{0.95f, 0.94f, 0.90f, 0.95f}, {0.10f, 0.09f, 0.09f, 0.95f}};
// The fill colours swapped and made opaque, so the text stands out on either plate.
const Color kSideText[] = {{0.10f, 0.09f, 0.09f, 1.0f}, {0.95f, 0.94f, 0.90f, 1.0f}};
const Color kWaitingFrame{1.0f, 1.0f, 1.0f, 0.25f};
const Color kMoverFrame = kRimGold;
const Color kNoticeColor{0.06f, 0.07f, 0.09f, 0.85f};
const Color kNoticeText = kHeadlineGold;
const Color kDoublesMarkText = kHeadlineGold;

// The middle of player 1's tray, and two opposite corners of the box.
constexpr engine::Vec3 kTrayMiddle{models::kTrayCentreX, models::kFrameTopY,
                                   -0.5f * (models::kTrayInnerZ + models::kFieldHalfZ)};
constexpr engine::Vec3 kBoxLow{-models::kBoxHalfX, models::kBoxBottomY, -models::kBoxHalfZ};
constexpr engine::Vec3 kBoxHigh{models::kBoxHalfX, models::kFrameTopY, models::kBoxHalfZ};

// Builds a hidden, coloured rectangle that lets taps through to what lies behind it.
SceneObject& Panel(Scene& scene, const std::string& name, SceneObject& parent, Vec2 size,
                   Color color) {
    SceneObject& node = scene.CreateUiNode(name, &parent);
    node.Rect()->sizeDelta = size;
    auto& image = node.AddComponent<engine::Image>();
    image.color = color;
    image.raycastTarget = false;
    node.SetActive(false);
    return node;
}

// A label over the part of its parent between `bottom` and `top` (0..1 of its height).
engine::Label& Line(Scene& scene, const std::string& name, SceneObject& parent, float bottom,
                    float top, float fontSize, Color color) {
    SceneObject& node = scene.CreateUiNode(name, &parent);
    engine::RectTransform& rect = *node.Rect();
    rect.anchorMin = {0.0f, bottom};
    rect.anchorMax = {1.0f, top};
    // With anchors spread across the parent, the width is relative to it: on a 56-wide fill the
    // label gets 48. The height comes from the anchors alone.
    rect.sizeDelta = Vec2(-8.0f, 0.0f);
    auto& label = node.AddComponent<engine::Label>("", fontSize);
    label.color = color;
    return label;
}

}  // namespace

void FeedbackSceneBuilder::Build(Scene& scene, Game& game, SceneObject& uiRoot) {
    for (int side = 0; side < 2; ++side) {
        const std::string name = "PipPlate" + std::to_string(side + 1);
        SceneObject& plate = Panel(scene, name, uiRoot, kPipPlateSize, kWaitingFrame);
        SceneObject& fill =
            Panel(scene, name + "Fill", plate, Vec2(-2.0f * kPipFrame), kSideFill[side]);
        fill.Rect()->Stretch();
        fill.Rect()->sizeDelta = Vec2(-2.0f * kPipFrame);
        fill.SetActive(true);
        Line(scene, name + "Count", fill, 0.42f, 1.0f, kPipCountFontSize, kSideText[side]);
        Line(scene, name + "Caption", fill, 0.0f, 0.46f, kPipCaptionFontSize, kSideText[side]);
        // Match play's score: the feedback makes the plate larger and gives it room.
        Line(scene, name + "Score", fill, 0.0f, 0.0f, kPipCaptionFontSize, kSideText[side]);
        game.Views().hud.feedback.pipPlates[static_cast<size_t>(side)] = &plate;
    }
    game.Views().hud.feedback.pipPlateColors = {kWaitingFrame, kMoverFrame};
    game.Views().hud.feedback.trayMiddle = kTrayMiddle;
    game.Views().hud.feedback.boxCorners = {kBoxLow, kBoxHigh};

    SceneObject& mark = Panel(scene, "DoublesMark", uiRoot, kDoublesMarkSize, kNoticeColor);
    Line(scene, "DoublesMarkText", mark, 0.0f, 1.0f, kDoublesMarkFontSize, kDoublesMarkText).text =
        "\u00D72";
    game.Views().hud.feedback.doublesMark = &mark;

    SceneObject& notice = Panel(scene, "NoMoveNotice", uiRoot, kNoticeSize, kNoticeColor);
    Line(scene, "NoMoveNoticeText", notice, 0.0f, 1.0f, kNoticeFontSize, kNoticeText);
    game.Views().hud.feedback.noMoveNotice = &notice;

    SceneObject& away = Panel(scene, "AwayNotice", uiRoot, kAwayNoticeSize, kNoticeColor);
    Line(scene, "AwayNoticeText", away, 0.0f, 1.0f, kAwayNoticeFontSize, kNoticeText);
    game.Views().hud.feedback.awayNotice = &away;
}

}  // namespace bg
