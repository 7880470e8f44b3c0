#include "game/MenuSceneBuilder.h"

#include <functional>
#include <string>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Label.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "game/ClearInputField.h"
#include "game/Game.h"

namespace bg {

namespace {

using engine::Vec2;

// Canvas units (the reference canvas is 1920 x 1080; a portrait phone sees 1080 x 1920).
constexpr float kOptionSize = 210.0f;
constexpr float kOptionSpacing = 250.0f;
constexpr float kCornerButtonSize = 110.0f;
constexpr float kCornerMargin = 30.0f;
constexpr Vec2 kFieldSize{720.0f, 110.0f};
constexpr float kFieldFontSize = 48.0f;
constexpr float kPlayButtonSize = 200.0f;
constexpr float kKeySize = 100.0f;
constexpr float kKeySpacing = 104.0f;
constexpr int kKeyColumns = 8;
constexpr float kEmojiButtonSize = 96.0f;
constexpr float kBubbleSize = 150.0f;
constexpr std::size_t kNameCharacterLimit = 20;
// Room for a six-character code with a few spaces around it (they are trimmed).
constexpr std::size_t kJoinCodeLimit = 12;

// The characters of a lobby code: no 0/O or 1/I/L, which read alike.
constexpr const char* kJoinCodeAlphabet = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";
constexpr int kEmojiCount = 12;
constexpr int kSpinnerFrameCount = 7;

const engine::Color kFieldColor{0.96f, 0.94f, 0.90f, 0.95f};
const engine::Color kPlaceholderColor{0.45f, 0.43f, 0.40f, 1.0f};
const engine::Color kScreenShade{0.0f, 0.0f, 0.0f, 0.65f};
const engine::Color kPanelColor{0.09f, 0.13f, 0.18f, 0.9f};
const engine::Color kLightText{1.0f, 1.0f, 1.0f, 1.0f};
const engine::Color kChoiceOff{0.09f, 0.13f, 0.18f, 0.85f};
const engine::Color kChoiceOn{0.80f, 0.58f, 0.20f, 0.95f};

// The setup screen's animation-speed choice, below the play button.
constexpr Vec2 kSpeedChoicePlace{0.0f, -420.0f};
constexpr Vec2 kSpeedButtonSize{260.0f, 84.0f};
constexpr float kSpeedCaptionHeight = 56.0f;
constexpr float kSpeedFontSize = 40.0f;

engine::SceneObject& Node(engine::Scene& scene, const std::string& name,
                          engine::SceneObject& parent, Vec2 anchor, Vec2 position, Vec2 size) {
    engine::SceneObject& node = scene.CreateUiNode(name, &parent);
    engine::RectTransform& rect = *node.Rect();
    rect.SetAnchor(anchor);
    rect.pivot = anchor;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return node;
}

engine::SceneObject& PictureButton(engine::Scene& scene, const std::string& name,
                                   engine::SceneObject& parent, Vec2 anchor, Vec2 position,
                                   float size, const std::string& picture,
                                   std::function<void()> handler) {
    engine::SceneObject& node = Node(scene, name, parent, anchor, position, Vec2(size));
    node.AddComponent<engine::Image>(picture);
    auto& button = node.AddComponent<engine::Button>();
    if (handler) {
        button.AddListener(std::move(handler));
    }
    return node;
}

engine::Label& TextNode(engine::Scene& scene, const std::string& name, engine::SceneObject& parent,
                        float fontSize, engine::Color color) {
    engine::SceneObject& node = scene.CreateUiNode(name, &parent);
    node.Rect()->Stretch();
    node.Rect()->sizeDelta = Vec2(-40.0f, 0.0f);  // a margin on either side
    auto& label = node.AddComponent<engine::Label>("", fontSize);
    label.color = color;
    return label;
}

engine::InputField& Field(engine::Scene& scene, const std::string& name,
                          engine::SceneObject& parent, Vec2 position, std::size_t limit) {
    engine::SceneObject& node = Node(scene, name, parent, Vec2(0.5f), position, kFieldSize);
    node.AddComponent<engine::Image>().color = kFieldColor;
    auto& field = node.AddComponent<engine::InputField>();
    field.placeholder =
        &TextNode(scene, name + "Placeholder", node, kFieldFontSize, kPlaceholderColor);
    field.textComponent =
        &TextNode(scene, name + "Text", node, kFieldFontSize, engine::Color(0, 0, 0, 1));
    field.characterLimit = limit;
    return field;
}

void BuildMenu(engine::Scene& scene, Game& game, engine::SceneObject& root) {
    const char* pictures[] = {"option-computer", "option-two-players", "option-online",
                              "option-this-device", "option-join-code"};
    // Options 0-2 are the top menu, 3 and 4 the two-player choice in the same column.
    const float rows[] = {kOptionSpacing, 0.0f, -kOptionSpacing, kOptionSpacing * 0.5f,
                          -kOptionSpacing * 0.5f};
    for (int i = 0; i < 5; ++i) {
        engine::SceneObject& option = PictureButton(
            scene, "OptionButton" + std::to_string(i), root, Vec2(0.5f), Vec2(0.0f, rows[i]),
            kOptionSize, pictures[i], [&game, i] { game.OptionPressed(i); });
        option.SetActive(i <= 2);
        game.optionButtons[static_cast<size_t>(i)] = &option;
    }

    const Vec2 topRight(1.0f, 1.0f);
    const float step = kCornerButtonSize + kCornerMargin;
    engine::SceneObject& audio =
        PictureButton(scene, "AudioButton", root, topRight, Vec2(-kCornerMargin, -kCornerMargin),
                      kCornerButtonSize, "sound-on", [&game] { game.AudioButtonPressed(true); });
    game.audioButton = audio.GetComponent<engine::Image>();
    game.audioSprites = {"sound-off", "sound-on"};
    game.privacyButton = &PictureButton(scene, "PrivacyButton", root, topRight,
                                        Vec2(-kCornerMargin - step, -kCornerMargin),
                                        kCornerButtonSize, "privacy", {});
    game.privacyOptionsButton = &PictureButton(scene, "PrivacyOptionsButton", root, topRight,
                                               Vec2(-kCornerMargin - 2.0f * step, -kCornerMargin),
                                               kCornerButtonSize, "privacy-options", {});
    // Shown only when the consent service asks for it.
    game.privacyOptionsButton->SetActive(false);
}

void BuildSetup(engine::Scene& scene, Game& game, engine::SceneObject& root) {
    // The play button comes first: the keypad (a child of the join-code field) must lie
    // over it.
    engine::SceneObject& play =
        PictureButton(scene, "PlayButton", root, Vec2(0.5f), Vec2(0.0f, -220.0f), kPlayButtonSize,
                      "play", [&game] { game.PlayButtonPressed(); });
    play.SetActive(false);
    game.playButton = &play;
    game.playButtonSprites = {"play", "join"};
    game.nameInput1 = &Field(scene, "NameInput1", root, Vec2(0.0f, 140.0f), kNameCharacterLimit);
    game.nameInput2 = &Field(scene, "NameInput2", root, Vec2(0.0f, 0.0f), kNameCharacterLimit);
    game.joinCodeInputText = &Field(scene, "JoinCodeInput", root, Vec2(0.0f, 0.0f), kJoinCodeLimit);
    for (engine::InputField* name : {game.nameInput1, game.nameInput2}) {
        name->Object().AddComponent<ClearInputField>().input = name;
        name->onEndEdit.Subscribe(
            [&game, name](const std::string&) { game.NameInputChanged(*name); });
    }
    game.joinCodeInputText->onSelect.Subscribe([&game] { game.ShowCodePanel(true); });
    for (engine::InputField* field : {game.nameInput1, game.nameInput2, game.joinCodeInputText}) {
        field->Object().SetActive(false);
    }
}

void BuildSpeedChoice(engine::Scene& scene, Game& game, engine::SceneObject& root) {
    const Vec2 size(2.0f * kSpeedButtonSize.x + 20.0f, kSpeedCaptionHeight + kSpeedButtonSize.y);
    engine::SceneObject& choice =
        Node(scene, "SpeedChoice", root, Vec2(0.5f), kSpeedChoicePlace, size);
    engine::SceneObject& caption = Node(scene, "SpeedCaption", choice, Vec2(0.5f, 1.0f), Vec2(0.0f),
                                        Vec2(size.x, kSpeedCaptionHeight));
    game.speedCaption = &caption.AddComponent<engine::Label>("", kSpeedFontSize);
    game.speedCaption->color = kLightText;
    const char* names[] = {"SpeedNormalButton", "SpeedFastButton"};
    for (int i = 0; i < 2; ++i) {
        const AnimationSpeed speed = static_cast<AnimationSpeed>(i);
        engine::SceneObject& button =
            Node(scene, names[i], choice, Vec2(i == 0 ? 0.0f : 1.0f, 0.0f), Vec2(0.0f),
                 kSpeedButtonSize);
        game.speedButtons[static_cast<size_t>(i)] = &button.AddComponent<engine::Image>();
        button.AddComponent<engine::Button>().AddListener(
            [&game, speed] { game.AnimationSpeedPressed(speed); });
        game.speedLabels[static_cast<size_t>(i)] =
            &TextNode(scene, std::string(names[i]) + "Label", button, kSpeedFontSize, kLightText);
    }
    game.speedButtonColors = {kChoiceOff, kChoiceOn};
    choice.SetActive(false);
    game.speedChoice = &choice;
}

void BuildLoadingScreen(engine::Scene& scene, Game& game, engine::SceneObject& root) {
    engine::SceneObject& screen = scene.CreateUiNode("LoadingScreen", &root);
    screen.Rect()->Stretch();
    screen.AddComponent<engine::Image>().color = kScreenShade;
    engine::SceneObject& spinner =
        Node(scene, "LoadingSprite", screen, Vec2(0.5f), Vec2(0.0f, 80.0f), Vec2(160.0f));
    game.loadingSprite = &spinner.AddComponent<engine::Image>("spinner-0");
    for (int i = 0; i < kSpinnerFrameCount; ++i) {
        game.loadingSprites[static_cast<size_t>(i)] = "spinner-" + std::to_string(i);
    }
    engine::SceneObject& message =
        Node(scene, "Message", screen, Vec2(0.5f), Vec2(0.0f, -90.0f), Vec2(1000.0f, 120.0f));
    game.messageLabel = &message.AddComponent<engine::Label>("", 46.0f);
    game.messageLabel->color = kLightText;
    screen.SetActive(false);
    game.loadingScreen = &screen;

    engine::SceneObject& panel =
        Node(scene, "JoinCodePanel", root, Vec2(0.5f), Vec2(0.0f, -300.0f), Vec2(640.0f, 200.0f));
    panel.AddComponent<engine::Image>().color = kPanelColor;
    engine::SceneObject& heading = Node(scene, "JoinCodeHeading", panel, Vec2(0.5f, 1.0f),
                                        Vec2(0.0f, -10.0f), Vec2(600.0f, 70.0f));
    game.showJoinCodeLabel = &heading.AddComponent<engine::Label>("", 40.0f);
    game.showJoinCodeLabel->color = kLightText;
    engine::SceneObject& code =
        Node(scene, "JoinCode", panel, Vec2(0.5f, 0.0f), Vec2(0.0f, 15.0f), Vec2(600.0f, 100.0f));
    game.showJoinCode = &code.AddComponent<engine::Label>("", 72.0f);
    game.showJoinCode->color = kLightText;
    panel.SetActive(false);
    game.joinCodePanel = &panel;
}

void BuildKeypad(engine::Scene& scene, Game& game) {
    const std::string alphabet = kJoinCodeAlphabet;
    const int keys = static_cast<int>(alphabet.size()) + 1;  // and the close key
    const int rows = (keys + kKeyColumns - 1) / kKeyColumns;
    const Vec2 size(kKeyColumns * kKeySpacing + 20.0f, rows * kKeySpacing + 20.0f);
    // A child of the join-code field: it hangs just below the field, goes away with it (so
    // it never covers the top menu after back), and covers the play button while open, so
    // the keypad is closed (and a short code discarded) before play can be pressed.
    engine::SceneObject& field = game.joinCodeInputText->Object();
    engine::SceneObject& keypad =
        Node(scene, "JoinCodeKeyboard", field, Vec2(0.5f, 0.0f), Vec2(0.0f, -10.0f), size);
    keypad.Rect()->pivot = Vec2(0.5f, 1.0f);
    // Its own button without a handler takes the taps between the keys, which would
    // otherwise reach the field (and restart the code) or the play button beneath.
    keypad.AddComponent<engine::Button>();
    keypad.AddComponent<engine::Image>().color = kPanelColor;
    for (int k = 0; k < keys; ++k) {
        const Vec2 place(
            10.0f + kKeySpacing * (static_cast<float>(k % kKeyColumns) + 0.5f),
            size.y - 10.0f - kKeySpacing * (static_cast<float>(k / kKeyColumns) + 0.5f));
        const bool close = k == keys - 1;
        const std::string character =
            close ? std::string() : alphabet.substr(static_cast<size_t>(k), 1);
        engine::SceneObject& key = Node(scene, close ? "KeyClose" : "Key" + character, keypad,
                                        Vec2(0.0f), place - Vec2(kKeySize * 0.5f), Vec2(kKeySize));
        key.AddComponent<engine::Image>(close ? "key-close" : "key");
        auto& button = key.AddComponent<engine::Button>();
        if (close) {
            button.AddListener([&game] { game.ShowCodePanel(false); });
        } else {
            button.AddListener([&game, character] { game.CodeButtonPressed(character); });
            TextNode(scene, "KeyLabel", key, 52.0f, kLightText).text = character;
        }
    }
    keypad.transform.localScale = engine::Vec3(0.0f);
    game.joinCodeKeyboardPanel = &keypad;
}

void BuildEmojis(engine::Scene& scene, Game& game, engine::SceneObject& root) {
    const Vec2 bottomRight(1.0f, 0.0f);
    game.emojiButtons.push_back(&PictureButton(
        scene, "EmojiButton0", root, bottomRight, Vec2(-kCornerMargin, kCornerMargin),
        kCornerButtonSize, "emoji", [&game] { game.EmojiButtonPressed(0); }));
    // The choice: a column of three above the emoji button, four columns to its left.
    for (int e = 0; e < kEmojiCount; ++e) {
        const float x = -kCornerMargin - static_cast<float>(e / 3) * (kEmojiButtonSize + 12.0f);
        const float y = kCornerMargin + kCornerButtonSize + 20.0f +
                        static_cast<float>(e % 3) * (kEmojiButtonSize + 12.0f);
        const int index = e + 1;
        game.emojiButtons.push_back(
            &PictureButton(scene, "EmojiButton" + std::to_string(index), root, bottomRight,
                           Vec2(x, y), kEmojiButtonSize, "emoji-" + std::to_string(e),
                           [&game, index] { game.EmojiButtonPressed(index); }));
        game.emojiSprites.push_back("emoji-" + std::to_string(e));
    }
    // Bubble 0 (the opponent's) near the top, bubble 1 (one's own) near the bottom, left.
    const Vec2 anchors[] = {Vec2(0.0f, 1.0f), Vec2(0.0f, 0.0f)};
    const Vec2 places[] = {Vec2(60.0f, -200.0f), Vec2(60.0f, 200.0f)};
    for (int b = 0; b < 2; ++b) {
        engine::SceneObject& bubble = Node(scene, "EmojiBubble" + std::to_string(b), root,
                                           anchors[b], places[b], Vec2(kBubbleSize));
        bubble.AddComponent<engine::Image>("emoji-0").raycastTarget = false;
        bubble.transform.localScale = engine::Vec3(0.0f, 0.0f, 1.0f);
        game.emoji[static_cast<size_t>(b)] = &bubble;
    }
    for (engine::SceneObject* button : game.emojiButtons) {
        button->SetActive(false);
    }
    for (engine::SceneObject* bubble : game.emoji) {
        bubble->SetActive(false);
    }
}

}  // namespace

void MenuSceneBuilder::Build(engine::Scene& scene, Game& game, engine::SceneObject& canvasRoot) {
    // Drawn in this order: the full-screen loading screen lies under everything else.
    BuildLoadingScreen(scene, game, canvasRoot);
    BuildMenu(scene, game, canvasRoot);
    // The keypad (built with the setup screen) must lie over the speed choice.
    BuildSpeedChoice(scene, game, canvasRoot);
    BuildSetup(scene, game, canvasRoot);
    BuildEmojis(scene, game, canvasRoot);
    BuildKeypad(scene, game);
}

}  // namespace bg
