#include "game/BoardSceneBuilder.h"

#include "engine/AudioSource.h"
#include "engine/BoxCollider.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "game/BearArrow.h"
#include "game/CheckerHighlight.h"
#include "game/Game.h"
#include "game/GamePalette.h"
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

// Name plates, one per player: the match places the mover's where it covers nothing.
constexpr Vec2 kPlateSize{180.0f, 44.0f};
constexpr float kPlateFontSize = 24.0f;
const engine::Color kPlateColor{0.08f, 0.08f, 0.1f, 0.75f};
const engine::Color kPlateTextColor{1.0f, 1.0f, 1.0f, 1.0f};
// The end screen's card: the game's dark card in a gold rim, above the trophy in the middle
// of the board, holding the end text. In units of its own, in which the game gives the end
// text's font sizes, and scaled to the screen as a whole: as large as on a phone, smaller
// where the screen is narrower. A landscape screen keeps it smaller, for the board's top half
// it lies on.
constexpr Vec2 kEndCardSize{1000.0f, 180.0f};
constexpr float kEndCardMaxScale = 0.4f;
constexpr float kEndCardMaxScalePortrait = 0.5f;
constexpr Vec2 kEndCardAnchor{0.5f, 0.76f};
constexpr float kEndCardRim = 6.0f;
constexpr Vec2 kEndTextInset{36.0f, 12.0f};  // of the card's fill, on each side
const engine::Color kEndScreenColor{0.0f, 0.0f, 0.0f, 0.35f};
const engine::Color kEndCardRimColor = kRimGold;
const engine::Color kEndCardColor = WithAlpha(kCardNavy, 0.95f);
const engine::Color kEndTextColor = kHeadlineGold;
constexpr float kEndScoreFontSize = 56.0f;
// The "dice verified" mark: a name plate just under the card, in the card's units (so it
// shrinks with it, and stays readable on the narrowest screen).
constexpr Vec2 kDiceMarkSize{720.0f, 84.0f};
constexpr float kDiceMarkGap = 12.0f;
constexpr float kDiceMarkInset = 24.0f;
constexpr float kDiceMarkFontSize = 52.0f;
const engine::Color kDiceMarkColor{0.75f, 0.95f, 0.75f, 1.0f};
// The end screen's buttons ("Play again") in a row along its bottom edge, in points: clear
// of the card and the trophy, in the bottom strip of a portrait screen.
constexpr Vec2 kEndButtonSize{160.0f, ui::kMinTouchSize};
constexpr float kEndButtonFontSize = 18.0f;
const engine::Color kEndButtonColor{0.80f, 0.58f, 0.20f, 0.95f};
// Tap areas of the markers, in scene units.
constexpr float kCheckerMarkerTapLength = 3.5f * models::kCheckerDiameter;
constexpr float kArrowTapSize = 0.08f;

// Gives `node` a plain backing of `color` that lets taps through.
void Backing(SceneObject& node, engine::Color color) {
    auto& image = node.AddComponent<engine::Image>();
    image.color = color;
    image.raycastTarget = false;
}

SceneObject& NamePlate(Scene& scene, SceneObject* uiRoot, const char* name) {
    SceneObject& plate = ui::Node(scene, name, uiRoot, ui::At(Vec2(0.0f), Vec2(0.0f), kPlateSize));
    plate.Rect()->pivot = Vec2(0.5f);
    Backing(plate, kPlateColor);
    SceneObject& text = scene.CreateUiNode(std::string(name) + " name", &plate);
    text.Rect()->Stretch();
    text.Rect()->sizeDelta = {-2.0f * ui::kGap, 0.0f};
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
    game.Views().board.checkerPrefab =
        &AddModelObject(scene, "Checker", checkerModel, nullptr, Tappable::No,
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
    game.Views().board.markers.highlightCheckerPrefab = &checkerMarker;

    SceneObject& pointMarker = AddModelObject(scene, "Point marker", models::MakePointMarker(),
                                              nullptr, Tappable::Yes, /*asTemplate=*/true);
    pointMarker.AddComponent<PointHighlight>().hintedMat = models::PointMarkerHintedMaterial();
    game.Views().board.markers.highlightPointPrefab = &pointMarker;

    SceneObject& arrow =
        AddModelObject(scene, "Bear arrow", models::MakeBearArrow(), nullptr, Tappable::Yes);
    arrow.transform.SetPosition(models::kBearArrowPosition);
    // Alone beside the tray, the arrow answers a finger's width around it.
    engine::BoxCollider& arrowTap = *arrow.GetComponent<engine::BoxCollider>();
    arrowTap.size.x = arrowTap.size.z = kArrowTapSize;
    game.Views().board.markers.bearArrow = &arrow.AddComponent<BearArrow>();
    game.Views().board.markers.bearArrow->gameScript = &game;
    arrow.SetActive(false);

    SceneObject& trophy = AddModelObject(scene, "Trophy", models::MakeTrophy());
    trophy.transform.SetPosition(models::kTrophyPosition);
    trophy.AddComponent<Trophy>();
    trophy.SetActive(false);
    game.Views().hud.trophy = &trophy;

    SceneObject& cup = AddModelObject(scene, "Cup", models::MakeCup());
    cup.transform.SetPosition(models::kCupPosition);
    cup.SetActive(false);
    game.Views().board.cupAndDice.cup = &cup;

    const models::Model die = models::MakeDie();
    game.Views().board.cupAndDice.diceMatWhite = die.materials.at(0);
    game.Views().board.cupAndDice.diceMatBlack = die.materials.at(1);
    const engine::Vec3 dicePlaces[2] = {models::kDicePosition0, models::kDicePosition1};
    for (int i = 0; i < 2; ++i) {
        SceneObject& object = AddModelObject(scene, "Die " + std::to_string(i), die);
        object.transform.SetPosition(dicePlaces[i]);
        object.SetActive(false);
        game.Views().board.cupAndDice.dice[i] = &object;
    }

    game.Views().hud.nameBack1 = &NamePlate(scene, uiRoot, "Name plate 1");
    game.Views().hud.nameBack2 = &NamePlate(scene, uiRoot, "Name plate 2");

    SceneObject& endScreen = scene.CreateUiNode("End screen", uiRoot);
    endScreen.Rect()->Stretch();
    Backing(endScreen, kEndScreenColor);
    // Clear of the back button: between the side strips on a landscape screen, below the
    // top one (at this height) on a portrait one.
    engine::RectPlacement cardPlace = ui::At(kEndCardAnchor, Vec2(0.0f), kEndCardSize);
    cardPlace.pivot = Vec2(0.5f);
    engine::RectPlacement cardPlacePortrait = cardPlace;
    cardPlace.fit = engine::FitInParent{Vec2(ui::kEdgeBand, ui::kMargin), kEndCardMaxScale};
    cardPlacePortrait.fit = engine::FitInParent{Vec2(ui::kMargin), kEndCardMaxScalePortrait};
    SceneObject& card = ui::Node(scene, "End card", &endScreen, cardPlace, cardPlacePortrait);
    Backing(card, kEndCardRimColor);
    SceneObject& cardFill = ui::Node(scene, "End card fill", &card, ui::Inset(kEndCardRim));
    Backing(cardFill, kEndCardColor);
    engine::RectPlacement textPlace = ui::Inset(0.0f);
    textPlace.sizeDelta = -2.0f * kEndTextInset;
    SceneObject& endText = ui::Node(scene, "End screen text", &cardFill, textPlace);
    game.Views().hud.endText = &endText.AddComponent<engine::Label>("", 95.0f);
    game.Views().hud.endText->color = kEndTextColor;
    // Match play's score under the name (match play gives it the card's lower part).
    SceneObject& endScore = ui::Node(scene, "End screen score", &cardFill, textPlace);
    game.Views().matchPlay.endScore = &endScore.AddComponent<engine::Label>("", kEndScoreFontSize);
    game.Views().matchPlay.endScore->color = kEndTextColor;

    engine::RectPlacement markPlace =
        ui::At(Vec2(0.5f, 0.0f), Vec2(0.0f, -kDiceMarkGap), kDiceMarkSize);
    markPlace.pivot = Vec2(0.5f, 1.0f);
    SceneObject& diceMark = ui::Node(scene, "Dice verified mark", &card, markPlace);
    Backing(diceMark, kPlateColor);
    engine::RectPlacement markTextPlace = ui::Inset(0.0f);
    markTextPlace.sizeDelta.x = -2.0f * kDiceMarkInset;
    SceneObject& markText = ui::Node(scene, "Dice verified text", &diceMark, markTextPlace);
    markText.AddComponent<engine::Label>("", kDiceMarkFontSize).color = kDiceMarkColor;
    diceMark.SetActive(false);
    game.Views().hud.diceVerifiedMark = &diceMark;

    engine::RectPlacement againPlace =
        ui::At(Vec2(0.5f, 0.0f), Vec2(0.0f, ui::kMargin), kEndButtonSize);
    againPlace.pivot = Vec2(0.5f, 0.0f);
    SceneObject& again = ui::Node(scene, "PlayAgainButton", &endScreen, againPlace);
    again.AddComponent<engine::Image>().color = kEndButtonColor;
    again.AddComponent<engine::Button>().AddListener(
        [&game] { game.Buttons().PlayAgainButtonPressed(); });
    SceneObject& againText = ui::Node(scene, "PlayAgainLabel", &again, ui::Inset(ui::kGap));
    againText.AddComponent<engine::Label>("", kEndButtonFontSize).color = kCardNavy;
    again.SetActive(false);
    game.Views().hud.playAgainButton = &again;
    endScreen.SetActive(false);
    game.Views().hud.endScreen = &endScreen;

    // Game takes its four sources in this order when it starts.
    SceneObject& gameObject = game.Object();
    for (const char* clip : {kFinishClip, kCupClip, kBounceClip, kEmojiClip}) {
        gameObject.AddComponent<engine::AudioSource>(clip);
    }
}

}  // namespace bg
