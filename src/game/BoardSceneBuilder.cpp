#include "game/BoardSceneBuilder.h"

#include "engine/AudioSource.h"
#include "engine/BoxCollider.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "game/BearArrow.h"
#include "game/CheckerHighlight.h"
#include "game/Game.h"
#include "game/PointHighlight.h"
#include "game/Trophy.h"
#include "game/UiLayout.h"
#include "game/models/BoxModel.h"
#include "game/models/GameModels.h"
#include "game/models/MarkerModels.h"
#include "game/models/PieceModels.h"
#include "game/models/ScenePoses.h"

namespace bg {

namespace {

using engine::Scene;
using engine::SceneObject;
using engine::Vec2;

// Name plates: a row at the top, one plate per player. The plates' places and the end
// screen's font sizes are set in "plate units" by the game (plates 150 to either side of the
// row's middle), so the row and the end text are scaled to the screen as a whole: as large
// as on a phone, smaller where the screen is narrower.
constexpr Vec2 kPlateRowSize{600.0f, 150.0f};
constexpr float kPlateRowMaxScale = 0.62f;
constexpr Vec2 kPlateSize{290.0f, 70.0f};
constexpr float kPlateOffsetX = 150.0f;
constexpr float kPlateY = 37.5f;
constexpr float kPlateFontSize = 40.0f;
const engine::Color kPlateColor{0.08f, 0.08f, 0.1f, 0.75f};
const engine::Color kPlateTextColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Vec2 kEndTextSize{1000.0f, 200.0f};
constexpr float kEndTextMaxScale = 0.5f;
// Above the trophy in the middle of the board.
constexpr Vec2 kEndTextAnchor{0.5f, 0.74f};
const engine::Color kEndScreenColor{0.0f, 0.0f, 0.0f, 0.35f};
const engine::Color kEndTextColor{1.0f, 0.92f, 0.55f, 1.0f};
// The "dice verified" mark: a small line just under the winner's name, in the end text's
// units (so it shrinks with it, and stays readable on the narrowest screen).
constexpr Vec2 kDiceMarkSize{1000.0f, 70.0f};
constexpr float kDiceMarkOverlap = 20.0f;  // of the end text's box, below its line
constexpr float kDiceMarkFontSize = 52.0f;
const engine::Color kDiceMarkColor{0.75f, 0.95f, 0.75f, 1.0f};
// Tap areas of the markers, in scene units.
constexpr float kCheckerMarkerTapLength = 3.5f * models::kCheckerDiameter;
constexpr float kArrowTapSize = 0.08f;

SceneObject& NamePlate(Scene& scene, SceneObject& row, const char* name, float x) {
    SceneObject& plate = scene.CreateUiNode(name, &row);
    plate.Rect()->anchoredPosition = {x, kPlateY};
    plate.Rect()->sizeDelta = kPlateSize;
    plate.AddComponent<engine::Image>().color = kPlateColor;
    plate.GetComponent<engine::Image>()->raycastTarget = false;
    SceneObject& text = scene.CreateUiNode(std::string(name) + " name", &plate);
    text.Rect()->Stretch();
    text.Rect()->sizeDelta = {-16.0f, 0.0f};
    text.AddComponent<engine::Label>("", kPlateFontSize).color = kPlateTextColor;
    plate.transform.localScale = {0.0f, 0.0f, 1.0f};
    plate.SetActive(false);
    return plate;
}

}  // namespace

void BoardSceneBuilder::Build(Scene& scene, Game& game, SceneObject* uiRoot) {
    using models::AddModelObject;
    using models::Tappable;
    AddModelObject(scene, "Table", models::MakeTable());
    AddModelObject(scene, "Board", models::MakeBoxBase());

    // The checker template is black; the white copies are recoloured when created.
    models::Model checkerModel = models::MakeChecker();
    for (engine::Material& material : checkerModel.materials) {
        material.color = models::kBlackCheckerColor;
    }
    game.checkerPrefab = &AddModelObject(scene, "Checker", checkerModel, nullptr, Tappable::No,
                                         /*asTemplate=*/true);

    SceneObject& checkerMarker =
        AddModelObject(scene, "Checker marker", models::MakeCheckerMarker(), nullptr, Tappable::Yes,
                       /*asTemplate=*/true);
    // A finger need not find the ring: the marker answers along its point, as wide as the
    // point and three and a half checkers long.
    checkerMarker.GetComponent<engine::BoxCollider>()->size.z = kCheckerMarkerTapLength;
    auto& checkerHighlight = checkerMarker.AddComponent<CheckerHighlight>();
    checkerHighlight.selectedMat = models::CheckerMarkerSelectedMaterial();
    checkerHighlight.unSelectedMat = models::CheckerMarkerUnselectedMaterial();
    game.highlightCheckerPrefab = &checkerMarker;

    SceneObject& pointMarker = AddModelObject(scene, "Point marker", models::MakePointMarker(),
                                              nullptr, Tappable::Yes, /*asTemplate=*/true);
    pointMarker.AddComponent<PointHighlight>().hintedMat = models::PointMarkerHintedMaterial();
    game.highlightPointPrefab = &pointMarker;

    SceneObject& arrow =
        AddModelObject(scene, "Bear arrow", models::MakeBearArrow(), nullptr, Tappable::Yes);
    arrow.transform.SetPosition(models::kBearArrowPosition);
    // Alone beside the tray, the arrow answers a finger's width around it.
    engine::BoxCollider& arrowTap = *arrow.GetComponent<engine::BoxCollider>();
    arrowTap.size.x = arrowTap.size.z = kArrowTapSize;
    game.bearArrow = &arrow.AddComponent<BearArrow>();
    game.bearArrow->gameScript = &game;
    arrow.SetActive(false);

    SceneObject& trophy = AddModelObject(scene, "Trophy", models::MakeTrophy());
    trophy.transform.SetPosition(models::kTrophyPosition);
    trophy.AddComponent<Trophy>();
    trophy.SetActive(false);
    game.trophy = &trophy;

    SceneObject& cup = AddModelObject(scene, "Cup", models::MakeCup());
    cup.transform.SetPosition(models::kCupPosition);
    cup.SetActive(false);
    game.cup = &cup;

    const models::Model die = models::MakeDie();
    game.diceMatWhite = die.materials.at(0);
    game.diceMatBlack = die.materials.at(1);
    const engine::Vec3 dicePlaces[2] = {models::kDicePosition0, models::kDicePosition1};
    for (int i = 0; i < 2; ++i) {
        SceneObject& object = AddModelObject(scene, "Die " + std::to_string(i), die);
        object.transform.SetPosition(dicePlaces[i]);
        object.SetActive(false);
        game.dice[i] = &object;
    }

    // Below the top edge; on a portrait screen below the back and view buttons' row.
    const Vec2 top(0.5f, 1.0f);
    const engine::FitInParent rowFit{Vec2(ui::kMargin), kPlateRowMaxScale};
    engine::RectPlacement rowPlace = ui::At(top, Vec2(0.0f, -ui::kMargin), kPlateRowSize);
    engine::RectPlacement rowPlacePortrait = ui::At(top, Vec2(0.0f, -ui::kEdgeBand), kPlateRowSize);
    rowPlace.fit = rowPlacePortrait.fit = rowFit;
    SceneObject& plateRow = ui::Node(scene, "Name plates", uiRoot, rowPlace, rowPlacePortrait);
    // The plates' places count from the row's middle.
    SceneObject& plateArea = scene.CreateUiNode("Name plate area", &plateRow);
    plateArea.Rect()->Stretch();
    game.nameBack1 = &NamePlate(scene, plateArea, "Name plate 1", -kPlateOffsetX);
    game.nameBack2 = &NamePlate(scene, plateArea, "Name plate 2", kPlateOffsetX);

    SceneObject& endScreen = scene.CreateUiNode("End screen", uiRoot);
    endScreen.Rect()->Stretch();
    endScreen.AddComponent<engine::Image>().color = kEndScreenColor;
    endScreen.GetComponent<engine::Image>()->raycastTarget = false;
    // Clear of the back button: between the side strips on a landscape screen, below the
    // top one (at this height) on a portrait one.
    engine::RectPlacement endTextPlace = ui::At(kEndTextAnchor, Vec2(0.0f), kEndTextSize);
    endTextPlace.pivot = Vec2(0.5f);
    engine::RectPlacement endTextPlacePortrait = endTextPlace;
    endTextPlace.fit = engine::FitInParent{Vec2(ui::kEdgeBand, ui::kMargin), kEndTextMaxScale};
    endTextPlacePortrait.fit = engine::FitInParent{Vec2(ui::kMargin), kEndTextMaxScale};
    SceneObject& endText =
        ui::Node(scene, "End screen text", &endScreen, endTextPlace, endTextPlacePortrait);
    endText.AddComponent<engine::Label>("", 95.0f).color = kEndTextColor;
    engine::RectPlacement markPlace =
        ui::At(Vec2(0.5f, 0.0f), Vec2(0.0f, kDiceMarkOverlap), kDiceMarkSize);
    markPlace.pivot = Vec2(0.5f, 1.0f);
    SceneObject& diceMark = ui::Node(scene, "Dice verified mark", &endText, markPlace);
    diceMark.AddComponent<engine::Label>("", kDiceMarkFontSize).color = kDiceMarkColor;
    diceMark.SetActive(false);
    game.diceVerifiedMark = &diceMark;
    endScreen.SetActive(false);
    game.endScreen = &endScreen;

    // Game takes its four sources in this order when it starts.
    SceneObject& gameObject = game.Object();
    for (const char* clip : {kFinishClip, kCupClip, kBounceClip, kEmojiClip}) {
        gameObject.AddComponent<engine::AudioSource>(clip);
    }
}

}  // namespace bg
