#include "game/SceneBuilder.h"

#include <filesystem>

#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/MeshRenderer.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "game/BoardSceneBuilder.h"
#include "game/CameraFit.h"
#include "game/EmojiSceneBuilder.h"
#include "game/FeedbackSceneBuilder.h"
#include "game/Game.h"
#include "game/HowToPlayScreen.h"
#include "game/MatchPlaySceneBuilder.h"
#include "game/MenuSceneBuilder.h"
#include "game/ReviewSceneBuilder.h"
#include "game/SettingsScreen.h"
#include "game/UiLayout.h"
#include "game/models/BoxModel.h"
#include "game/models/ScenePoses.h"

namespace bg {

namespace {

using engine::Vec2;

// The back and view buttons in the top left corner: a column on a landscape screen and a
// row on a portrait one, so that both keep to the strip beside the board (UiLayout.h).
engine::SceneObject& CornerButton(engine::Scene& scene, const char* name, engine::SceneObject& root,
                                  float place, const char* picture) {
    const Vec2 topLeft(0.0f, 1.0f);
    const Vec2 size(ui::kEdgeButtonSize);
    const float offset = place * (ui::kEdgeButtonSize + ui::kGap);
    engine::SceneObject& node = ui::Node(
        scene, name, &root, ui::At(topLeft, Vec2(ui::kMargin, -ui::kMargin - offset), size),
        ui::At(topLeft, Vec2(ui::kMargin + offset, -ui::kMargin), size));
    node.AddComponent<engine::Image>(picture);
    node.SetActive(false);
    return node;
}

// The hint button in the bottom left corner, in the strip beside the board either way up
// (where an online match, which has no hint, shows its own emoji bubble).
engine::SceneObject& HintButton(engine::Scene& scene, engine::SceneObject& root) {
    const Vec2 bottomLeft(0.0f, 0.0f);
    engine::SceneObject& node =
        ui::Node(scene, "HintButton", &root,
                 ui::At(bottomLeft, Vec2(ui::kMargin, ui::kMargin), Vec2(ui::kEdgeButtonSize)));
    node.AddComponent<engine::Image>("hint");
    node.SetActive(false);
    return node;
}

// The undo button beside the hint: above it in the left strip of a landscape screen, with
// its caption under the picture; right of it in the bottom strip of a portrait one, with the
// caption beside the picture.
engine::SceneObject& UndoButton(engine::Scene& scene, engine::SceneObject& root, Game& game) {
    const Vec2 bottomLeft(0.0f, 0.0f);
    const Vec2 size(ui::kEdgeButtonSize);
    const float captionHeight = 2.0f * ui::kMinFontSize + 6.0f;  // two short lines
    engine::SceneObject& node = ui::Node(
        scene, "UndoButton", &root,
        ui::At(bottomLeft,
               Vec2(ui::kMargin, ui::kMargin + ui::kEdgeButtonSize + ui::kGap + captionHeight),
               size),
        ui::At(bottomLeft, Vec2(ui::kMargin + ui::kEdgeButtonSize + ui::kGap, ui::kMargin), size));
    node.AddComponent<engine::Image>("undo");
    engine::RectPlacement below = ui::At(Vec2(0.5f, 0.0f), Vec2(0.0f, -ui::kGap / 2.0f),
                                         Vec2(ui::kEdgeBand - ui::kGap, captionHeight));
    below.pivot = Vec2(0.5f, 1.0f);
    engine::RectPlacement beside =
        ui::At(Vec2(1.0f, 0.5f), Vec2(ui::kGap, 0.0f), Vec2(84.0f, ui::kEdgeButtonSize));
    beside.pivot = Vec2(0.0f, 0.5f);
    engine::SceneObject& caption = ui::Node(scene, "UndoCaption", &node, below, beside);
    game.Views().hud.undoCaption = &caption.AddComponent<engine::Label>("", ui::kMinFontSize);
    game.Views().hud.undoCaption->color = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    node.AddComponent<engine::Button>().AddListener(
        [&game] { game.Buttons().UndoButtonPressed(); });
    node.SetActive(false);
    return node;
}

}  // namespace

Game& SceneBuilder::Build(engine::Scene& scene, const std::string& languageFolder,
                          const GameSeams& seams) {
    engine::SceneObject& camera = scene.CreateObject("Main camera");
    camera.transform.SetPosition(models::kMenuCameraPosition);
    camera.transform.SetEulerAngles(models::kMenuCameraRotation);
    auto& lens = camera.AddComponent<engine::Camera>();
    lens.fieldOfView = models::kCameraFieldOfViewY;
    lens.clearColor = models::kRoomColor;
    scene.SetMainCamera(&lens);

    engine::SceneObject& lid = scene.CreateObject("Box lid");
    lid.transform.SetPosition(models::kLidHingePosition);
    lid.transform.SetLocalEulerAngles(engine::Vec3(models::kLidClosedAngleX, 0.0f, 0.0f));
    const models::Model lidModel = models::MakeBoxLid();
    lid.AddComponent<engine::MeshRenderer>(lidModel.mesh, lidModel.materials);

    engine::SceneObject& gameObject = scene.CreateObject("Game");
    Game& game = gameObject.AddComponent<Game>();
    game.seams.texts = &seams.texts;
    game.seams.adBreaks = seams.adBreaks;
    // The asset folder holds lang/ and ai/ side by side.
    game.Views().computer.strongWeightsFile =
        (std::filesystem::path(languageFolder) / ".." / StrongPlayer::kWeightsAsset)
            .lexically_normal()
            .string();
    game.Views().camera.mainCam = &camera;
    game.Views().camera.boxLid = &lid;
    game.Views().camera.playCamPos = {models::kView0CameraPosition, models::kView1CameraPosition};
    game.Views().camera.playCamRot = {models::kView0CameraRotation, models::kView1CameraRotation};
    // After Game, so that each frame it frames the camera where the menu's orbit has put it.
    auto& fit = camera.AddComponent<CameraFit>();
    fit.game = &game;
    fit.camera = &lens;

    engine::SceneObject& ui = scene.CreateUiNode("UI");
    ui.Rect()->Stretch();
    // The menus first: their full-screen loading screen lies under the board's plates and
    // end screen and under the back button, which must stay tappable on it.
    MenuSceneBuilder::Build(scene, game, ui);
    EmojiSceneBuilder::Build(scene, game, ui);
    BoardSceneBuilder::Build(scene, game, &ui);
    FeedbackSceneBuilder::Build(scene, game, ui);
    MatchPlaySceneBuilder::Build(scene, game, ui);
    ReviewSceneBuilder::Build(scene, game, ui);

    engine::SceneObject& back = CornerButton(scene, "BackButton", ui, 0.0f, "back");
    auto& backButton = back.AddComponent<engine::Button>();
    backButton.answersBackKey = true;
    backButton.AddListener([&game] { game.Controller().BackButtonPressed(); });
    game.Views().hud.backButton = &back;
    engine::SceneObject& view = CornerButton(scene, "ViewButton", ui, 1.0f, "view");
    view.AddComponent<engine::Button>().AddListener([&game] { game.ViewButtonPressed(); });
    game.Views().hud.viewButton = &view;
    engine::SceneObject& hint = HintButton(scene, ui);
    hint.AddComponent<engine::Button>().AddListener(
        [&game] { game.Buttons().HintButtonPressed(); });
    game.Views().hud.hintButton = &hint;
    game.Views().hud.undoButton = &UndoButton(scene, ui, game);

    // Over everything of the menu.
    SettingsScreen& settings = SettingsScreen::Build(scene, game, ui);
    game.Views().menus.settingsButton->GetComponent<engine::Button>()->AddListener(
        [&settings] { settings.Open(); });
    HowToPlayScreen& rules = HowToPlayScreen::Build(scene, *game.seams.texts, ui);
    game.Views().menus.rulesButton->GetComponent<engine::Button>()->AddListener(
        [&rules] { rules.Open(); });

    if (seams.addOnline) {
        const OnlineSeams online = seams.addOnline(scene, game.Controller());
        game.seams.messenger = &online.messenger;
        game.seams.dealing = &online.dealing;
        game.seams.session = &online.session;
    }
    return game;
}

}  // namespace bg
