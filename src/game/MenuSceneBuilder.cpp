#include "game/MenuSceneBuilder.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Label.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "game/ClearInputField.h"
#include "game/CornerRow.h"
#include "game/Game.h"
#include "game/GamePalette.h"
#include "game/MenuLayout.h"
#include "game/SetupChoicesSceneBuilder.h"
#include "game/UiLayout.h"

namespace bg {

namespace {

using engine::RectPlacement;
using engine::Vec2;
using ui::At;

// Canvas units (see UiLayout.h).
constexpr float kOptionSize = 96.0f;
// Room for a caption under each option button.
constexpr float kOptionStep = 140.0f;
// Each option's caption: under its picture in the landscape row (two lines at most), beside
// it in the portrait column, which then stands left of the middle so both are centred.
constexpr Vec2 kCaptionSize{132.0f, ui::kMinTouchSize};
constexpr Vec2 kCaptionSizePortrait{184.0f, ui::kMinTouchSize};
constexpr float kCaptionFontSize = 15.0f;
constexpr float kOptionXPortrait = -0.5f * (kCaptionSizePortrait.x + ui::kGap);
// The game's name, centred under the corner buttons' row.
constexpr Vec2 kTitleSize{260.0f, 52.0f};
constexpr float kTitleFontSize = 32.0f;
constexpr float kTitleY = -ui::kEdgeBand;
constexpr float kFieldFontSize = 20.0f;
// The setup screen's column: name field 1, then name field 2 or the join-code field (never
// both), then the play button. High enough that the keypad hanging below the join-code
// field clears the bottom edge of a landscape phone, low enough on a portrait one to leave
// the corner buttons' row free.
constexpr float kFirstFieldY = 112.0f;
constexpr float kFirstFieldYPortrait = 99.0f;
constexpr float kSecondFieldYPortrait = 43.0f;
constexpr float kKeySize = ui::kMinTouchSize;
constexpr float kKeyFontSize = 22.0f;
// The keypad is wide and low on a landscape screen, narrow and tall on a portrait one.
constexpr int kKeyColumnsLandscape = 10;
constexpr int kKeyColumnsPortrait = 7;
constexpr float kSpinnerSize = 64.0f;
constexpr float kMessageFontSize = 20.0f;
constexpr Vec2 kRetrySize{180.0f, ui::kMinTouchSize};
constexpr std::size_t kNameCharacterLimit = 20;
// Room for a six-character code with a few spaces around it (they are trimmed).
constexpr std::size_t kJoinCodeLimit = 12;

// The characters of a lobby code: no 0/O or 1/I/L, which read alike.
constexpr const char* kJoinCodeAlphabet = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";
constexpr int kSpinnerFrameCount = 7;

const engine::Color kFieldColor{0.96f, 0.94f, 0.90f, 0.95f};
const engine::Color kPlaceholderColor{0.45f, 0.43f, 0.40f, 1.0f};
const engine::Color kScreenShade{0.0f, 0.0f, 0.0f, 0.65f};
const engine::Color kPanelColor = WithAlpha(kCardNavy, 0.9f);
// The keypad hides what it covers (the play button and the speed choice).
const engine::Color kKeypadColor = kCardNavy;
const engine::Color kTitleColor = kTitleGold;
const engine::Color kCaptionBacking{0.05f, 0.06f, 0.08f, 0.7f};

engine::InputField& Field(engine::Scene& scene, const std::string& name,
                          engine::SceneObject& parent, float y, float portraitY,
                          std::size_t limit) {
    engine::SceneObject& node =
        ui::Node(scene, name, &parent, At(Vec2(0.5f), Vec2(0.0f, y), kFieldSize),
                 At(Vec2(0.5f), Vec2(0.0f, portraitY), kFieldSize));
    node.AddComponent<engine::Image>().color = kFieldColor;
    auto& field = node.AddComponent<engine::InputField>();
    field.placeholder =
        &ui::TextNode(scene, name + "Placeholder", node, kFieldFontSize, kPlaceholderColor);
    field.textComponent =
        &ui::TextNode(scene, name + "Text", node, kFieldFontSize, engine::Color(0, 0, 0, 1));
    field.characterLimit = limit;
    return field;
}

void BuildMenu(engine::Scene& scene, Game& game, engine::SceneObject& root) {
    const char* pictures[] = {"option-computer", "option-two-players", "option-online",
                              "option-this-device", "option-join-code"};
    // Options 0-2 are the top menu, 3 and 4 the two-player choice in their place: a row on a
    // landscape screen, a column on a portrait one; each caption under or beside its button.
    const float places[] = {-kOptionStep, 0.0f, kOptionStep, -0.5f * kOptionStep,
                            0.5f * kOptionStep};
    for (int i = 0; i < 5; ++i) {
        const float place = places[i];
        engine::SceneObject& option =
            ui::PictureButton(scene, "OptionButton" + std::to_string(i), root,
                              At(Vec2(0.5f), Vec2(place, 0.0f), Vec2(kOptionSize)),
                              At(Vec2(0.5f), Vec2(kOptionXPortrait, -place), Vec2(kOptionSize)),
                              pictures[i], [&game, i] { game.Views().menus.OptionPressed(i); });
        option.SetActive(i <= 2);
        game.Views().menus.optionButtons[static_cast<size_t>(i)] = &option;
        // The caption: a button of its own that chooses the same option.
        const RectPlacement under{Vec2(0.5f, 0.0f), Vec2(0.5f, 0.0f), Vec2(0.0f, -ui::kGap),
                                  kCaptionSize,     Vec2(0.5f, 1.0f), {}};
        const RectPlacement beside{Vec2(1.0f, 0.5f),     Vec2(1.0f, 0.5f), Vec2(ui::kGap, 0.0f),
                                   kCaptionSizePortrait, Vec2(0.0f, 0.5f), {}};
        engine::SceneObject& caption =
            ui::Node(scene, "OptionCaption" + std::to_string(i), &option, under, beside);
        caption.AddComponent<engine::Image>().color = kCaptionBacking;
        caption.AddComponent<engine::Button>().AddListener(
            [&game, i] { game.Views().menus.OptionPressed(i); });
        auto& label = ui::TextNode(scene, "OptionCaptionText" + std::to_string(i), caption,
                                   kCaptionFontSize, kLightText);
        game.Views().menus.optionCaptions[static_cast<size_t>(i)] = &label;
    }
    engine::SceneObject& title =
        ui::Node(scene, "GameTitle", &root, At(Vec2(0.5f, 1.0f), Vec2(0.0f, kTitleY), kTitleSize));
    title.AddComponent<engine::Image>().color = kCaptionBacking;
    title.GetComponent<engine::Image>()->raycastTarget = false;
    ui::TextNode(scene, "GameTitleText", title, kTitleFontSize, kTitleColor);
    game.Views().menus.gameTitle = &title;

    // A row in the top right corner, its shown buttons side by side from the right.
    const Vec2 topRight(1.0f, 1.0f);
    const Vec2 size(ui::kEdgeButtonSize);
    const float step = ui::kEdgeButtonSize + ui::kGap;
    constexpr int kCornerButtons = 5;
    engine::SceneObject& row =
        ui::Node(scene, "CornerRow", &root,
                 At(topRight, Vec2(-ui::kMargin), Vec2(kCornerButtons * step - ui::kGap, size.y)));
    row.AddComponent<CornerRow>().step = step;
    auto corner = [&](const std::string& name, const std::string& picture,
                      std::function<void()> handler) -> engine::SceneObject& {
        return ui::PictureButton(scene, name, row, At(topRight, Vec2(0.0f), size), std::nullopt,
                                 picture, std::move(handler));
    };
    engine::SceneObject& audio =
        corner("AudioButton", "sound-on", [&game] { game.Views().menus.AudioButtonPressed(true); });
    game.Views().menus.audioButton = audio.GetComponent<engine::Image>();
    game.Views().menus.audioSprites = {"sound-off", "sound-on"};
    game.Views().menus.privacyButton = &corner("PrivacyButton", "privacy", {});
    game.Views().menus.privacyOptionsButton =
        &corner("PrivacyOptionsButton", "privacy-options", {});
    // The settings and how-to-play buttons (the menu's own) open screens of their own,
    // bound by SceneBuilder.
    game.Views().menus.settingsButton = &corner("SettingsButton", "settings", {});
    game.Views().menus.rulesButton = &corner("HowToPlayButton", "rules", {});
    // Shown only when the consent service asks for it.
    game.Views().menus.privacyOptionsButton->SetActive(false);
}

void BuildSetup(engine::Scene& scene, Game& game, engine::SceneObject& root) {
    // The play button comes first: the keypad (a child of the join-code field) must lie
    // over it.
    engine::SceneObject& play = ui::PictureButton(
        scene, "PlayButton", root, At(Vec2(0.5f), Vec2(0.0f, kPlayButtonY), Vec2(kPlayButtonSize)),
        std::nullopt, "play", [&game] { game.Views().menus.PlayButtonPressed(); });
    play.SetActive(false);
    game.Views().menus.playButton = &play;
    game.Views().menus.playButtonSprites = {"play", "join"};
    game.Views().menus.nameInput1 =
        &Field(scene, "NameInput1", root, kFirstFieldY, kFirstFieldYPortrait, kNameCharacterLimit);
    game.Views().menus.nameInput2 = &Field(scene, "NameInput2", root, kSecondFieldY,
                                           kSecondFieldYPortrait, kNameCharacterLimit);
    game.Views().menus.joinCodeInputText =
        &Field(scene, "JoinCodeInput", root, kSecondFieldY, kSecondFieldYPortrait, kJoinCodeLimit);
    for (engine::InputField* name :
         {game.Views().menus.nameInput1, game.Views().menus.nameInput2}) {
        auto& clear = name->Object().AddComponent<ClearInputField>();
        clear.input = name;
        clear.texts = game.seams.texts;
        name->onEndEdit.Subscribe(
            [&game, name](const std::string&) { game.Views().menus.NameInputChanged(*name); });
    }
    game.Views().menus.joinCodeInputText->onSelect.Subscribe(
        [&game] { game.Views().menus.ShowCodePanel(true); });
    for (engine::InputField* field : {game.Views().menus.nameInput1, game.Views().menus.nameInput2,
                                      game.Views().menus.joinCodeInputText}) {
        field->Object().SetActive(false);
    }
}

void BuildLoadingScreen(engine::Scene& scene, Game& game, engine::SceneObject& root) {
    engine::SceneObject& screen = scene.CreateUiNode("LoadingScreen", &root);
    screen.Rect()->Stretch();
    screen.AddComponent<engine::Image>().color = kScreenShade;
    engine::SceneObject& spinner = ui::Node(scene, "LoadingSprite", &screen,
                                            At(Vec2(0.5f), Vec2(0.0f, 60.0f), Vec2(kSpinnerSize)));
    game.Views().menus.loadingSprite = &spinner.AddComponent<engine::Image>("spinner-0");
    for (int i = 0; i < kSpinnerFrameCount; ++i) {
        game.Views().menus.loadingSprites[static_cast<size_t>(i)] = "spinner-" + std::to_string(i);
    }
    // As wide as the screen less the margins, two lines high.
    const RectPlacement messagePlace{Vec2(0.0f, 0.5f),   Vec2(1.0f, 0.5f),
                                     Vec2(0.0f, -10.0f), Vec2(-2.0f * ui::kMargin, 64.0f),
                                     Vec2(0.5f),         {}};
    engine::SceneObject& message = ui::Node(scene, "Message", &screen, messagePlace);
    game.Views().menus.messageLabel = &message.AddComponent<engine::Label>("", kMessageFontSize);
    game.Views().menus.messageLabel->color = kLightText;
    engine::SceneObject& retry =
        ui::Node(scene, "RetryButton", &screen, At(Vec2(0.5f), Vec2(0.0f, -80.0f), kRetrySize));
    retry.AddComponent<engine::Image>().color = kChoiceOn;
    retry.AddComponent<engine::Button>().AddListener(
        [&game] { game.Views().menus.RetryPressed(); });
    ui::TextNode(scene, "RetryLabel", retry, kChoiceButtonFontSize, kLightText);
    retry.SetActive(false);
    game.Views().menus.retryButton = &retry;
    screen.SetActive(false);
    game.Views().menus.loadingScreen = &screen;

    const Vec2 panelSize(300.0f, 100.0f);
    engine::SceneObject& panel =
        ui::Node(scene, "JoinCodePanel", &root, At(Vec2(0.5f), Vec2(0.0f, -110.0f), panelSize));
    panel.AddComponent<engine::Image>().color = kPanelColor;
    engine::SceneObject& heading =
        ui::Node(scene, "JoinCodeHeading", &panel,
                 At(Vec2(0.5f, 1.0f), Vec2(0.0f, -4.0f), Vec2(panelSize.x - 16.0f, 32.0f)));
    game.Views().menus.showJoinCodeLabel = &heading.AddComponent<engine::Label>("", 18.0f);
    game.Views().menus.showJoinCodeLabel->color = kLightText;
    engine::SceneObject& code =
        ui::Node(scene, "JoinCode", &panel,
                 At(Vec2(0.5f, 0.0f), Vec2(0.0f, 6.0f), Vec2(panelSize.x - 16.0f, 56.0f)));
    game.Views().menus.showJoinCode = &code.AddComponent<engine::Label>("", 40.0f);
    game.Views().menus.showJoinCode->color = kLightText;
    panel.SetActive(false);
    game.Views().menus.joinCodePanel = &panel;
}

// The keypad's size for a grid of `columns` keys.
Vec2 KeypadSize(int keys, int columns) {
    const int rows = (keys + columns - 1) / columns;
    const float step = kKeySize + kKeyGap;
    return {static_cast<float>(columns) * step + kKeyGap,
            static_cast<float>(rows) * step + kKeyGap};
}

// Where key `k` of a grid of `columns` sits: from the keypad's top-left corner.
RectPlacement KeyPlace(int k, int columns) {
    const float step = kKeySize + kKeyGap;
    const Vec2 position(kKeyGap + step * static_cast<float>(k % columns),
                        -kKeyGap - step * static_cast<float>(k / columns));
    return At(Vec2(0.0f, 1.0f), position, Vec2(kKeySize));
}

void BuildKeypad(engine::Scene& scene, Game& game) {
    const std::string alphabet = kJoinCodeAlphabet;
    const int keys = static_cast<int>(alphabet.size()) + 1;  // and the close key
    // A child of the join-code field: it hangs just below the field, goes away with it (so
    // it never covers the top menu after back), and covers the play button while open, so
    // the keypad is closed (and a short code discarded) before play can be pressed.
    engine::SceneObject& field = game.Views().menus.joinCodeInputText->Object();
    auto hanging = [](Vec2 size) {
        return RectPlacement{
            Vec2(0.5f, 0.0f), Vec2(0.5f, 0.0f), Vec2(0.0f, -kKeyGap), size, Vec2(0.5f, 1.0f), {}};
    };
    engine::SceneObject& keypad =
        ui::Node(scene, "JoinCodeKeyboard", &field, hanging(KeypadSize(keys, kKeyColumnsLandscape)),
                 hanging(KeypadSize(keys, kKeyColumnsPortrait)));
    // Its own button without a handler takes the taps between the keys, which would
    // otherwise reach the field (and restart the code) or the play button beneath.
    keypad.AddComponent<engine::Button>();
    keypad.AddComponent<engine::Image>().color = kKeypadColor;
    for (int k = 0; k < keys; ++k) {
        const bool close = k == keys - 1;
        const std::string character =
            close ? std::string() : alphabet.substr(static_cast<size_t>(k), 1);
        engine::SceneObject& key =
            ui::Node(scene, close ? "KeyClose" : "Key" + character, &keypad,
                     KeyPlace(k, kKeyColumnsLandscape), KeyPlace(k, kKeyColumnsPortrait));
        key.AddComponent<engine::Image>(close ? "key-close" : "key");
        auto& button = key.AddComponent<engine::Button>();
        if (close) {
            // The keys keep the field focused (its caret shows where they type); closing
            // ends the editing, so a later tap on the field starts a new code. The back key
            // closes the keypad first, as the field holds the focus.
            button.answersBackKey = true;
            button.AddListener([&game, &scene] {
                game.Views().menus.ShowCodePanel(false);
                scene.Focus(nullptr);
            });
        } else {
            button.AddListener(
                [&game, character] { game.Views().menus.CodeButtonPressed(character); });
            ui::TextNode(scene, "KeyLabel", key, kKeyFontSize, kLightText).text = character;
        }
    }
    keypad.transform.localScale = engine::Vec3(0.0f);
    game.Views().menus.joinCodeKeyboardPanel = &keypad;
}

}  // namespace

void MenuSceneBuilder::Build(engine::Scene& scene, Game& game, engine::SceneObject& canvasRoot) {
    // Drawn in this order: the full-screen loading screen lies under everything else.
    BuildLoadingScreen(scene, game, canvasRoot);
    BuildMenu(scene, game, canvasRoot);
    // The keypad (built with the setup screen) must lie over the speed choice.
    SetupChoicesSceneBuilder::Build(scene, game, canvasRoot);
    BuildSetup(scene, game, canvasRoot);
    BuildKeypad(scene, game);
}

}  // namespace bg
