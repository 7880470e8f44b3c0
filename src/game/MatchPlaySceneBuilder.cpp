/*
 * Builds match play's objects once and hands them to the game's MatchPlayView, which then moves,
 * shows and words them through the pointers stored here. Every press goes straight to a handler of
 * `Game`'s buttons. Cube, panel, save button and notice all start hidden, so nothing appears until
 * the running match calls for it. The end screen must already exist, since the save button is hung
 * under it.
 */
#include "game/MatchPlaySceneBuilder.h"

#include <functional>
#include <string>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "game/Game.h"
#include "game/GamePalette.h"
#include "game/UiLayout.h"
#include "game/models/GameModels.h"
#include "game/models/PieceModels.h"
#include "game/models/ScenePoses.h"

namespace bg {

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using ui::At;

// Canvas units (see UiLayout.h).
constexpr Vec2 kPanelSize{300.0f, 2.0f * ui::kGap + 32.0f + ui::kGap + ui::kMinTouchSize};
// The panel lies under the screen's middle, clear of the cube on the bar's middle.
constexpr float kPanelBelowCentre = 0.5f * kPanelSize.y + 36.0f;
// The same height as the 32 written into kPanelSize; change both together, or the caption and the
// buttons no longer fill the panel evenly.
constexpr float kPanelCaptionHeight = 32.0f;
constexpr float kPanelCaptionFontSize = 18.0f;
// Two of these and the gap between them have to fit the panel's width: 2 * 136 = 272 of 300.
constexpr Vec2 kPanelButtonSize{136.0f, ui::kMinTouchSize};
constexpr float kPanelButtonFontSize = 18.0f;
constexpr Vec2 kExportButtonSize{160.0f, ui::kMinTouchSize};
constexpr Vec2 kExportNoticeSize{200.0f, 64.0f};
constexpr float kExportFontSize = 16.0f;
const Color kPanelColor = WithAlpha(kCardNavy, 0.95f);
const Color kButtonColor{0.80f, 0.58f, 0.20f, 0.95f};
const Color kSecondButtonColor = WithAlpha(kCardNavy, 0.85f);
const Color kLightText{1.0f, 1.0f, 1.0f, 1.0f};

constexpr float kTextMargin = 4.0f;

engine::Label& Text(engine::Scene& scene, const std::string& name, SceneObject& parent,
                    float fontSize, Color color) {
    return ui::TextNode(scene, name, parent, fontSize, color, kTextMargin);
}

// A button with a word, placed as `place` says.
SceneObject& WordButton(engine::Scene& scene, const std::string& name, SceneObject& parent,
                        const engine::RectPlacement& place, Color color,
                        std::function<void()> pressed) {
    return ui::WordButton(scene, name, parent, place, color, kPanelButtonFontSize, kLightText,
                          kTextMargin, std::move(pressed));
}

}  // namespace

// The press handlers keep a reference to `game`, so it has to outlive the scene's buttons.
void MatchPlaySceneBuilder::Build(engine::Scene& scene, Game& game, SceneObject& uiRoot) {
    MatchPlayView& refs = game.Views().matchPlay;
    SceneObject& cube = models::AddModelObject(scene, "Doubling cube", models::MakeDoublingCube());
    cube.transform.SetPosition(models::kCubeCentrePosition);
    // UpdateCube shows it again in each frame in which the match has a cube in play.
    cube.SetActive(false);
    refs.cube = &cube;

    // The panel: its caption above two buttons; the left one the choice that goes on
    // (double, take), the right one the other (roll, pass). It leaves the cube in view.
    SceneObject& panel = ui::Node(scene, "CubePanel", &uiRoot,
                                  At(Vec2(0.5f), Vec2(0.0f, -kPanelBelowCentre), kPanelSize));
    auto& backing = panel.AddComponent<engine::Image>();
    backing.color = kPanelColor;
    backing.raycastTarget = false;
    SceneObject& caption = ui::Node(
        scene, "CubePanelCaption", &panel,
        At(Vec2(0.5f, 1.0f), Vec2(0.0f, -ui::kGap), Vec2(kPanelSize.x, kPanelCaptionHeight)));
    // Empty until a choice is shown. ShowThrowChoice and ShowAnswerChoice write to this label
    // without a null check, so it must be set before either runs.
    refs.cubeCaption = &caption.AddComponent<engine::Label>("", kPanelCaptionFontSize);
    refs.cubeCaption->color = kHeadlineGold;
    // Half a button plus half a gap from the middle, which leaves one whole gap between the two.
    // With a gap of 12 it would be 0.5 * (136 + 12) = 74.
    const float buttonX = 0.5f * (kPanelButtonSize.x + ui::kGap);
    const auto place = [&](float x) {
        return At(Vec2(0.5f, 0.0f), Vec2(x, ui::kGap), kPanelButtonSize);
    };
    refs.doubleButton = &WordButton(scene, "DoubleButton", panel, place(-buttonX), kButtonColor,
                                    [&game] { game.Buttons().DoubleButtonPressed(); });
    refs.rollButton = &WordButton(scene, "RollButton", panel, place(buttonX), kSecondButtonColor,
                                  [&game] { game.Buttons().RollButtonPressed(); });
    // Take shares its place with double, and pass with roll. The view shows one pair and hides the
    // other, so they never overlap on screen.
    refs.takeButton = &WordButton(scene, "TakeButton", panel, place(-buttonX), kButtonColor,
                                  [&game] { game.Buttons().TakeButtonPressed(); });
    refs.passButton = &WordButton(scene, "PassButton", panel, place(buttonX), kSecondButtonColor,
                                  [&game] { game.Buttons().PassButtonPressed(); });
    // Hides all four buttons at once. The view's choice methods switch only the buttons, so the
    // panel has to be activated separately.
    panel.SetActive(false);
    refs.cubePanel = &panel;

    // On the end screen: the save button (the game keeps it under the end card) and under it
    // its notice.
    SceneObject& exportButton =
        WordButton(scene, "ExportButton", *game.Views().hud.endScreen,
                   At(Vec2(0.0f), Vec2(0.0f), kExportButtonSize), kButtonColor,
                   [&game] { game.Buttons().ExportButtonPressed(); });
    // Hangs the notice by its top middle from the button's bottom middle, one gap lower.
    const engine::RectPlacement under{Vec2(0.5f, 0.0f),  Vec2(0.5f, 0.0f), Vec2(0.0f, -ui::kGap),
                                      kExportNoticeSize, Vec2(0.5f, 1.0f), {}};
    // A child of the button, so it moves and hides with it. It is added after the button's word,
    // which must remain child 0 for ShowWords to find it.
    SceneObject& notice = ui::Node(scene, "ExportNotice", &exportButton, under);
    auto& noticeBacking = notice.AddComponent<engine::Image>();
    noticeBacking.color = kPanelColor;
    noticeBacking.raycastTarget = false;
    // The text must sit directly in the backing: the view shows and hides the notice through this
    // label's parent.
    refs.exportNotice = &Text(scene, "ExportNoticeText", notice, kExportFontSize, kLightText);
    notice.SetActive(false);
    exportButton.SetActive(false);
    // The zero position given above is only a start. PlaceExportButton sets anchor, pivot and
    // position whenever the button shows, and keeps the size.
    refs.exportButton = &exportButton;
}

}  // namespace bg
