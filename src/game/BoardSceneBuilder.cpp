#include "game/BoardSceneBuilder.h"

#include "engine/AudioSource.h"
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

// Name plates: a row above the board's middle, one plate per player (canvas units).
constexpr Vec2 kPlateRowAnchor{0.5f, 1.0f};
constexpr Vec2 kPlateRowPosition{0.0f, -120.0f};
constexpr Vec2 kPlateRowSize{800.0f, 150.0f};
constexpr Vec2 kPlateSize{280.0f, 70.0f};
constexpr float kPlateOffsetX = 150.0f;
constexpr float kPlateY = 37.5f;
constexpr float kPlateFontSize = 40.0f;
const engine::Color kPlateColor{0.08f, 0.08f, 0.1f, 0.75f};
const engine::Color kPlateTextColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Vec2 kEndTextSize{1400.0f, 200.0f};
constexpr Vec2 kEndTextPosition{0.0f, 260.0f};
const engine::Color kEndScreenColor{0.0f, 0.0f, 0.0f, 0.35f};
const engine::Color kEndTextColor{1.0f, 0.92f, 0.55f, 1.0f};

SceneObject& NamePlate(Scene& scene, SceneObject& row, const char* name, float x) {
    SceneObject& plate = scene.CreateUiNode(name, &row);
    plate.Rect()->anchoredPosition = {x, kPlateY};
    plate.Rect()->sizeDelta = kPlateSize;
    plate.AddComponent<engine::Image>().color = kPlateColor;
    plate.GetComponent<engine::Image>()->raycastTarget = false;
    SceneObject& text = scene.CreateUiNode(std::string(name) + " name", &plate);
    text.Rect()->Stretch();
    text.AddComponent<engine::Label>("", kPlateFontSize).color = kPlateTextColor;
    plate.transform.localScale = {0.0f, 0.0f, 1.0f};
    plate.SetActive(false);
    return plate;
}

}  // namespace

void BoardSceneBuilder::Build(Scene& scene, Game& game, SceneObject* uiRoot) {
    using models::AddModelObject;
    using models::Tappable;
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
    auto& checkerHighlight = checkerMarker.AddComponent<CheckerHighlight>();
    checkerHighlight.selectedMat = models::CheckerMarkerSelectedMaterial();
    checkerHighlight.unSelectedMat = models::CheckerMarkerUnselectedMaterial();
    game.highlightCheckerPrefab = &checkerMarker;

    SceneObject& pointMarker = AddModelObject(scene, "Point marker", models::MakePointMarker(),
                                              nullptr, Tappable::Yes, /*asTemplate=*/true);
    pointMarker.AddComponent<PointHighlight>();
    game.highlightPointPrefab = &pointMarker;

    SceneObject& arrow =
        AddModelObject(scene, "Bear arrow", models::MakeBearArrow(), nullptr, Tappable::Yes);
    arrow.transform.SetPosition(models::kBearArrowPosition);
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

    SceneObject& plateRow = scene.CreateUiNode("Name plates", uiRoot);
    plateRow.Rect()->SetAnchor(kPlateRowAnchor);
    plateRow.Rect()->anchoredPosition = kPlateRowPosition;
    plateRow.Rect()->sizeDelta = kPlateRowSize;
    game.nameBack1 = &NamePlate(scene, plateRow, "Name plate 1", -kPlateOffsetX);
    game.nameBack2 = &NamePlate(scene, plateRow, "Name plate 2", kPlateOffsetX);

    SceneObject& endScreen = scene.CreateUiNode("End screen", uiRoot);
    endScreen.Rect()->Stretch();
    endScreen.AddComponent<engine::Image>().color = kEndScreenColor;
    endScreen.GetComponent<engine::Image>()->raycastTarget = false;
    SceneObject& endText = scene.CreateUiNode("End screen text", &endScreen);
    endText.Rect()->anchoredPosition = kEndTextPosition;
    endText.Rect()->sizeDelta = kEndTextSize;
    endText.AddComponent<engine::Label>("", 95.0f).color = kEndTextColor;
    endScreen.SetActive(false);
    game.endScreen = &endScreen;

    // Game takes its four sources in this order when it starts.
    SceneObject& gameObject = game.Object();
    for (const char* clip : {kFinishClip, kCupClip, kBounceClip, kEmojiClip}) {
        gameObject.AddComponent<engine::AudioSource>(clip);
    }
}

}  // namespace bg
