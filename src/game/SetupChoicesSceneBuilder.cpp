#include "game/SetupChoicesSceneBuilder.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "game/Game.h"
#include "game/GamePalette.h"
#include "game/MenuLayout.h"
#include "game/UiLayout.h"

namespace bg {

namespace {

using engine::RectPlacement;
using engine::Vec2;
using ui::At;

const engine::Color kChoiceOff = WithAlpha(kCardNavy, 0.85f);

// The setup screen's choices of two: a caption over two buttons.
constexpr Vec2 kChoiceButtonSize{130.0f, ui::kMinTouchSize};
constexpr float kChoiceCaptionHeight = 24.0f;
constexpr float kChoiceFontSize = 16.0f;
constexpr float kChoiceHeight = kChoiceCaptionHeight + kKeyGap + kChoiceButtonSize.y;
// The animation-speed choice: its top this far below the play button's middle, under the
// play button (the open keypad covers it).
constexpr float kSpeedChoiceTop = kPlayButtonY - 0.5f * kPlayButtonSize - ui::kGap;
// The computer's level (the computer setup only): on a landscape screen in the place of the
// second name field, between the name and the play button; on a portrait one, where that
// place is lower, under the speed choice.
constexpr float kLevelChoiceTop = kSecondFieldY + 0.5f * kFieldSize.y;
constexpr float kLevelChoiceTopPortrait = kSpeedChoiceTop - kChoiceHeight - ui::kGap;
// The match length (every setup screen): a column of its five buttons left of the setup's
// column on a landscape screen, a row under the other choices on a portrait one, the single
// game's button wider for its word.
constexpr Vec2 kLengthButtonSize{96.0f, ui::kMinTouchSize};
constexpr float kLengthCaptionHeightColumn = 40.0f;  // two lines if the word needs them
// Smaller than the other choices' words, for the single game's in one line of a narrow button.
constexpr float kLengthFontSize = 16.0f;
constexpr Vec2 kLengthNumberSize{52.0f, ui::kMinTouchSize};
constexpr float kLengthColumnX =
    -0.5f * kFieldSize.x - 2.0f * ui::kGap - 0.5f * kLengthButtonSize.x;
constexpr float kLengthChoiceTopPortrait = kLevelChoiceTopPortrait - kChoiceHeight - ui::kGap;
// Under the back button of a 4:3 screen's corner.
constexpr float kLengthColumnTop = 130.0f;

// A choice of two: a caption over two buttons side by side, each with its word; the node is
// placed by its top middle. Returns the choice, hidden.
struct TwoWayChoice {
    engine::SceneObject* node = nullptr;
    engine::Label* caption = nullptr;
    std::array<engine::Image*, 2> buttons{};
    std::array<engine::Label*, 2> labels{};
};

TwoWayChoice BuildTwoWayChoice(engine::Scene& scene, engine::SceneObject& root,
                               const std::string& name, Vec2 top,
                               const std::optional<Vec2>& topPortrait,
                               const std::array<const char*, 2>& buttonNames,
                               const std::function<void(int)>& pressed) {
    const Vec2 size(2.0f * kChoiceButtonSize.x + ui::kGap,
                    kChoiceCaptionHeight + kKeyGap + kChoiceButtonSize.y);
    auto placeAt = [&size](Vec2 place) -> RectPlacement {
        return {Vec2(0.5f), Vec2(0.5f), place, size, Vec2(0.5f, 1.0f), {}};
    };
    std::optional<RectPlacement> portrait;
    if (topPortrait) {
        portrait = placeAt(*topPortrait);
    }
    TwoWayChoice choice;
    choice.node = &ui::Node(scene, name, &root, placeAt(top), portrait);
    engine::SceneObject& caption =
        ui::Node(scene, name + "Caption", choice.node,
                 At(Vec2(0.5f, 1.0f), Vec2(0.0f), Vec2(size.x, kChoiceCaptionHeight)));
    choice.caption = &caption.AddComponent<engine::Label>("", kChoiceFontSize);
    choice.caption->color = kLightText;
    for (int i = 0; i < 2; ++i) {
        engine::SceneObject& button =
            ui::Node(scene, buttonNames[static_cast<size_t>(i)], choice.node,
                     At(Vec2(i == 0 ? 0.0f : 1.0f, 0.0f), Vec2(0.0f), kChoiceButtonSize));
        choice.buttons[static_cast<size_t>(i)] = &button.AddComponent<engine::Image>();
        button.AddComponent<engine::Button>().AddListener([pressed, i] { pressed(i); });
        choice.labels[static_cast<size_t>(i)] =
            &ui::TextNode(scene, std::string(buttonNames[static_cast<size_t>(i)]) + "Label", button,
                          kChoiceButtonFontSize, kLightText);
    }
    choice.node->SetActive(false);
    return choice;
}

void BuildChoices(engine::Scene& scene, Game& game, engine::SceneObject& root) {
    const TwoWayChoice speed = BuildTwoWayChoice(
        scene, root, "SpeedChoice", Vec2(0.0f, kSpeedChoiceTop), std::nullopt,
        {"SpeedNormalButton", "SpeedFastButton"}, [&game](int i) {
            game.Views().menus.AnimationSpeedPressed(static_cast<AnimationSpeed>(i));
        });
    game.Views().menus.speedChoice = speed.node;
    game.Views().menus.speedCaption = speed.caption;
    game.Views().menus.speedButtons = speed.buttons;
    game.Views().menus.speedLabels = speed.labels;
    const TwoWayChoice level = BuildTwoWayChoice(
        scene, root, "LevelChoice", Vec2(0.0f, kLevelChoiceTop),
        Vec2(0.0f, kLevelChoiceTopPortrait), {"LevelNormalButton", "LevelStrongButton"},
        [&game](int i) { game.Views().menus.ComputerLevelPressed(static_cast<ComputerLevel>(i)); });
    game.Views().menus.levelChoice = level.node;
    game.Views().menus.levelCaption = level.caption;
    game.Views().menus.levelButtons = level.buttons;
    game.Views().menus.levelLabels = level.labels;
    game.Views().menus.choiceButtonColors = {kChoiceOff, kChoiceOn};
}

// The match length: a caption over a button per length of MatchSetup::kLengths, the single
// game first. A column (landscape) or a row (portrait), placed by its top middle.
void BuildLengthChoice(engine::Scene& scene, Game& game, engine::SceneObject& root) {
    constexpr std::size_t kCount = MatchSetup::kLengths.size();
    const float columnHeight =
        kLengthCaptionHeightColumn + static_cast<float>(kCount) * (kLengthButtonSize.y + kKeyGap);
    const Vec2 columnSize(kLengthButtonSize.x, columnHeight);
    const float rowWidth =
        kLengthButtonSize.x + static_cast<float>(kCount - 1) * (kLengthNumberSize.x + kKeyGap);
    const Vec2 rowSize(rowWidth, kChoiceHeight);
    const RectPlacement column{Vec2(0.5f), Vec2(0.5f),       Vec2(kLengthColumnX, kLengthColumnTop),
                               columnSize, Vec2(0.5f, 1.0f), {}};
    const RectPlacement row{Vec2(0.5f), Vec2(0.5f),       Vec2(0.0f, kLengthChoiceTopPortrait),
                            rowSize,    Vec2(0.5f, 1.0f), {}};
    engine::SceneObject& node = ui::Node(scene, "LengthChoice", &root, column, row);
    engine::SceneObject& caption = ui::Node(
        scene, "LengthChoiceCaption", &node,
        At(Vec2(0.5f, 1.0f), Vec2(0.0f), Vec2(kLengthButtonSize.x, kLengthCaptionHeightColumn)),
        At(Vec2(0.5f, 1.0f), Vec2(0.0f), Vec2(rowWidth, kChoiceCaptionHeight)));
    game.Views().menus.lengthCaption = &caption.AddComponent<engine::Label>("", kChoiceFontSize);
    game.Views().menus.lengthCaption->color = kLightText;
    for (std::size_t i = 0; i < kCount; ++i) {
        const int length = MatchSetup::kLengths[i];
        const Vec2 size = i == 0 ? kLengthButtonSize : kLengthNumberSize;
        const float columnY = -kLengthCaptionHeightColumn - kKeyGap -
                              static_cast<float>(i) * (kLengthButtonSize.y + kKeyGap);
        const float rowX = i == 0 ? 0.0f
                                  : kLengthButtonSize.x + kKeyGap +
                                        static_cast<float>(i - 1) * (kLengthNumberSize.x + kKeyGap);
        const RectPlacement inColumn{Vec2(0.5f, 1.0f),  Vec2(0.5f, 1.0f), Vec2(0.0f, columnY),
                                     kLengthButtonSize, Vec2(0.5f, 1.0f), {}};
        const RectPlacement inRow{Vec2(0.0f), Vec2(0.0f), Vec2(rowX, 0.0f), size, Vec2(0.0f), {}};
        const std::string name = "LengthButton" + std::to_string(length);
        engine::SceneObject& button = ui::Node(scene, name, &node, inColumn, inRow);
        game.Views().menus.lengthButtons[i] = &button.AddComponent<engine::Image>();
        button.AddComponent<engine::Button>().AddListener(
            [&game, length] { game.Views().menus.MatchLengthPressed(length); });
        game.Views().menus.lengthLabels[i] =
            &ui::TextNode(scene, name + "Label", button, kLengthFontSize, kLightText);
    }
    node.SetActive(false);
    game.Views().menus.lengthChoice = &node;
}

}  // namespace

void SetupChoicesSceneBuilder::Build(engine::Scene& scene, Game& game,
                                     engine::SceneObject& canvasRoot) {
    BuildChoices(scene, game, canvasRoot);
    BuildLengthChoice(scene, game, canvasRoot);
}

}  // namespace bg
