// The settings screen's panel: a back button and the title along the top, then a row per
// setting, its caption beside its buttons on a landscape screen and over them on a portrait
// one. Canvas units (UiLayout.h); the rows shrink to fit a window smaller than a phone.
#include <numeric>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "game/Game.h"
#include "game/GamePalette.h"
#include "game/SettingsScreen.h"
#include "game/UiLayout.h"

namespace bg {

namespace {

using engine::RectPlacement;
using engine::Vec2;
using ui::At;

// BuildRow is called with indices 0 to 4, and this count sizes the node that holds the rows. A
// sixth row needs it raised, or the fit in Build would measure too short a column.
constexpr int kRows = 5;
constexpr Vec2 kTitleSize{240.0f, 48.0f};
constexpr float kTitleFontSize = 24.0f;
// A row: landscape, caption left and buttons right; portrait, caption over the buttons.
constexpr Vec2 kRowSize{600.0f, ui::kMinTouchSize};
// The caption takes 26 of the 74 from the top and the controls stand on the bottom edge, so the
// two stay apart while kMinTouchSize is at most 48.
constexpr Vec2 kRowSizePortrait{336.0f, 74.0f};
constexpr float kRowStep = kRowSize.y + 10.0f;
// Measured from the top of one row to the top of the next: 74 + 8 = 82, so five rows take 410
// units.
constexpr float kRowStepPortrait = kRowSizePortrait.y + 8.0f;
constexpr Vec2 kCaptionSize{220.0f, ui::kMinTouchSize};
constexpr Vec2 kCaptionSizePortrait{kRowSizePortrait.x, 26.0f};
// With the caption's 220 this fills 590 of the row's 600, which leaves 10 between them.
constexpr Vec2 kControlsSize{370.0f, ui::kMinTouchSize};
constexpr Vec2 kControlsSizePortrait{kRowSizePortrait.x, ui::kMinTouchSize};
constexpr float kCaptionFontSize = 15.0f;
constexpr float kWordFontSize = 16.0f;
constexpr float kLanguageFontSize = 16.0f;
constexpr float kButtonGap = 6.0f;
constexpr float kGroupGap = 14.0f;  // between the sound switch and the volume
constexpr float kSmallButton = ui::kMinTouchSize;
constexpr Vec2 kOnOffSize{76.0f, ui::kMinTouchSize};
constexpr Vec2 kSpeedSize{120.0f, ui::kMinTouchSize};
constexpr Vec2 kLevelSize{110.0f, ui::kMinTouchSize};
constexpr Vec2 kLanguageNameSize{220.0f, ui::kMinTouchSize};
constexpr Vec2 kVolumeSize{64.0f, ui::kMinTouchSize};

const engine::Color kBackdrop = WithAlpha(kCardNavy, 0.97f);
const engine::Color kLightText{1.0f, 1.0f, 1.0f, 1.0f};
const engine::Color kNameBacking{0.05f, 0.06f, 0.08f, 0.7f};
// This colour and the next become entries 0 and 1 of SettingsScreen::colours. The volume buttons
// belong to no Choice, so they keep this one.
const engine::Color kChoiceOff{0.24f, 0.28f, 0.34f, 1.0f};
const engine::Color kChoiceOn{0.80f, 0.58f, 0.20f, 0.95f};
const engine::Color kRowBacking{1.0f, 1.0f, 1.0f, 0.05f};

// Where a row's buttons go, from left to right: from the controls' left edge on a landscape
// screen (the rows' buttons line up under each other), centred on a portrait one.
struct Spot {
    float left;    // of the button, from the controls' left edge
    float centre;  // of the button, from the controls' middle
    float width;
};
// Lays the buttons out in a line, gap i following button i; a gap missing at the end counts as 0.
// Both measures come from one pass: widths {120, 120} with gap {6} total 246, so the lefts are 0
// and 126, and the centres 60 - 123 = -63 and 186 - 123 = 63.
std::vector<Spot> Spots(const std::vector<float>& widths, const std::vector<float>& gaps) {
    float total = std::accumulate(widths.begin(), widths.end(), 0.0f);
    total = std::accumulate(gaps.begin(), gaps.end(), total);
    std::vector<Spot> spots;
    float x = 0.0f;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        spots.push_back({x, x + 0.5f * widths[i] - 0.5f * total, widths[i]});
        x += widths[i] + (i < gaps.size() ? gaps[i] : 0.0f);
    }
    return spots;
}

// Turns one Spot into both placements, the first for landscape and the second for portrait, so a
// row's buttons are measured once for either orientation.
engine::SceneObject& PlacedNode(engine::Scene& scene, engine::SceneObject& controls,
                                const std::string& name, const Spot& spot, float height) {
    // Pivoted on its middle either way, so a turned picture turns in its place.
    const Vec2 size(spot.width, height);
    // The anchor is the left middle of the controls but the pivot is the node's own middle, hence
    // the half width added: the second speed button, at left 126 and 120 wide, is placed at 186.
    const RectPlacement fromLeft{Vec2(0.0f, 0.5f),
                                 Vec2(0.0f, 0.5f),
                                 Vec2(spot.left + 0.5f * spot.width, 0.0f),
                                 size,
                                 Vec2(0.5f),
                                 {}};
    return ui::Node(scene, name, &controls, fromLeft,
                    At(Vec2(0.5f), Vec2(spot.centre, 0.0f), size));
}

// What the builder needs of a finished row: the whole node, to hide it, the caption, to word it,
// and the controls, to hang buttons on.
struct Row {
    engine::SceneObject* node;
    engine::Label* caption;
    engine::SceneObject* controls;
};

// Rows hang from the top of their holder and y grows upwards, so the offset is negative: index 2
// stands at -164 on a portrait screen. The place depends on the index alone, so hiding a row
// leaves the others where they are.
Row BuildRow(engine::Scene& scene, engine::SceneObject& rows, const std::string& name, int index) {
    const auto at = static_cast<float>(index);
    engine::SceneObject& node =
        ui::Node(scene, name, &rows, At(Vec2(0.5f, 1.0f), Vec2(0.0f, -at * kRowStep), kRowSize),
                 At(Vec2(0.5f, 1.0f), Vec2(0.0f, -at * kRowStepPortrait), kRowSizePortrait));
    node.AddComponent<engine::Image>().color = kRowBacking;
    // The tint is only decoration and must not take taps; the panel's backdrop behind it still
    // does.
    node.GetComponent<engine::Image>()->raycastTarget = false;
    engine::SceneObject& caption =
        ui::Node(scene, name + "Caption", &node, At(Vec2(0.0f, 0.5f), Vec2(0.0f), kCaptionSize),
                 At(Vec2(0.5f, 1.0f), Vec2(0.0f), kCaptionSizePortrait));
    engine::Label& label =
        ui::TextNode(scene, name + "CaptionText", caption, kCaptionFontSize, kLightText);
    engine::SceneObject& controls =
        ui::Node(scene, name + "Controls", &node, At(Vec2(1.0f, 0.5f), Vec2(0.0f), kControlsSize),
                 At(Vec2(0.5f, 0.0f), Vec2(0.0f), kControlsSizePortrait));
    return {&node, &label, &controls};
}

// Makes the button without its word and hands the label back through `label`, because the word is
// set later: by Refresh in the language in force, or by the caller for the volume's signs.
engine::SceneObject& WordButton(engine::Scene& scene, engine::SceneObject& controls,
                                const std::string& name, const Spot& spot, engine::Label*& label,
                                std::function<void()> pressed) {
    engine::SceneObject& button = PlacedNode(scene, controls, name, spot, ui::kMinTouchSize);
    button.AddComponent<engine::Image>().color = kChoiceOff;
    button.AddComponent<engine::Button>().AddListener(std::move(pressed));
    label = &ui::TextNode(scene, name + "Label", button, kWordFontSize, kLightText);
    return button;
}

// Buttons of one choice; `pressed(i)` for the i-th.
void AddChoice(engine::Scene& scene, SettingsScreen::Choice& choice, const Row& row,
               const std::vector<std::string>& names, const std::vector<Spot>& spots,
               const std::function<void(int)>& pressed) {
    choice.caption = row.caption;
    // `spots` needs an entry for each name, as it is indexed without a check.
    for (std::size_t i = 0; i < names.size(); ++i) {
        engine::Label* label = nullptr;
        // The listener outlives this call, so it holds its own copies of `pressed` and `i`.
        engine::SceneObject& button = WordButton(scene, *row.controls, names[i], spots[i], label,
                                                 [pressed, i] { pressed(static_cast<int>(i)); });
        // Buttons and labels are added in step, because ShowChoice uses one index for both.
        choice.buttons.push_back(button.GetComponent<engine::Image>());
        choice.labels.push_back(label);
    }
}

}  // namespace

// Fills in the pointers that Refresh later uses, most of them without a null check, so every one
// must be set before the first Open. The listeners hold a reference to the component, which
// therefore has to stay where it is while the buttons live. The translated words stay blank until
// Open calls Refresh.
SettingsScreen& SettingsScreen::Build(engine::Scene& scene, Game& game, engine::SceneObject& root) {
    engine::SceneObject& panel = scene.CreateUiNode("SettingsPanel", &root);
    panel.Rect()->Stretch();
    panel.AddComponent<engine::Image>().color = kBackdrop;  // takes the taps meant for the menu
    SettingsScreen& screen = panel.AddComponent<SettingsScreen>();
    screen.game = &game;
    screen.colours = {kChoiceOff, kChoiceOn};

    engine::SceneObject& back = ui::PictureButton(
        scene, "SettingsBackButton", panel,
        At(Vec2(0.0f, 1.0f), Vec2(ui::kMargin, -ui::kMargin), Vec2(ui::kEdgeButtonSize)),
        std::nullopt, "back", [&screen] { screen.Close(); });
    back.GetComponent<engine::Button>()->answersBackKey = true;
    engine::SceneObject& title = ui::Node(
        scene, "SettingsTitle", &panel, At(Vec2(0.5f, 1.0f), Vec2(0.0f, -ui::kMargin), kTitleSize));
    screen.title = &ui::TextNode(scene, "SettingsTitleText", title, kTitleFontSize, kTitleGold);

    // The rows, below the top row of buttons; shrunk to the room left on a small window.
    const float top = 2.0f * ui::kMargin + ui::kEdgeButtonSize;
    RectPlacement rowsPlace{Vec2(0.5f, 1.0f), Vec2(0.5f, 1.0f),
                            Vec2(0.0f, -top), Vec2(kRowSize.x, kRows * kRowStep),
                            Vec2(0.5f, 1.0f), {}};
    RectPlacement rowsPortrait = rowsPlace;
    rowsPortrait.sizeDelta = Vec2(kRowSizePortrait.x, kRows * kRowStepPortrait);
    // The portrait placement was copied before the fit was set, so both are given it here.
    rowsPlace.fit = rowsPortrait.fit = engine::FitInParent{Vec2(ui::kMargin), 1.0f};
    engine::SceneObject& rows = ui::Node(scene, "SettingsRows", &panel, rowsPlace, rowsPortrait);

    // The language: the one in force between the previous and the next.
    const Row language = BuildRow(scene, rows, "LanguageRow", 0);
    screen.languageCaption = language.caption;
    const std::vector<Spot> languageSpots =
        Spots({kSmallButton, kLanguageNameSize.x, kSmallButton}, {kButtonGap, kButtonGap});
    // The button is returned so that the caller can turn it. The listener copies `direction`,
    // which is gone once this call ends.
    auto arrow = [&](const char* buttonName, const Spot& spot, int direction) {
        engine::SceneObject& button =
            PlacedNode(scene, *language.controls, buttonName, spot, kSmallButton);
        button.AddComponent<engine::Image>("back");
        button.AddComponent<engine::Button>().AddListener(
            [&screen, direction] { screen.StepLanguage(direction); });
        return &button;
    };
    arrow("LanguagePreviousButton", languageSpots[0], -1);
    // No button, only a backing for the text: the language changes by the arrows alone.
    engine::SceneObject& name = PlacedNode(scene, *language.controls, "LanguageName",
                                           languageSpots[1], kLanguageNameSize.y);
    name.AddComponent<engine::Image>().color = kNameBacking;
    screen.languageName =
        &ui::TextNode(scene, "LanguageNameText", name, kLanguageFontSize, kLightText);
    // The same arrow, turned to point the other way.
    arrow("LanguageNextButton", languageSpots[2], 1)->transform.localRotation =
        engine::Quat(engine::Vec3(0.0f, 0.0f, glm::radians(180.0f)));

    // The sound: off or on, then its volume in steps.
    const Row sound = BuildRow(scene, rows, "SoundRow", 1);
    // The wider gap sets the switch apart from the volume: off starts at 0, on at 82 and the minus
    // at 76 + 6 + 76 + 14 = 172. The whole takes 248 units plus two small buttons, so it fits the
    // 336 of a portrait row while kMinTouchSize is at most 44.
    const std::vector<Spot> soundSpots =
        Spots({kOnOffSize.x, kOnOffSize.x, kSmallButton, kVolumeSize.x, kSmallButton},
              {kButtonGap, kGroupGap, kButtonGap, kButtonGap});
    AddChoice(scene, screen.sound, sound, {"SoundOffButton", "SoundOnButton"},
              {soundSpots[0], soundSpots[1]}, [&screen](int i) {
                  // The game is told first and the panel then reads the result back; the other way
                  // round, Refresh would light the old choice. Index 1 is "on" here and in Refresh
                  // alike.
                  screen.game->Views().menus.SoundChosen(i == 1);
                  screen.Refresh();
              });
    auto volumeButton = [&](const char* buttonName, const Spot& spot, const char* word, int step) {
        engine::Label* label = nullptr;
        WordButton(scene, *sound.controls, buttonName, spot, label, [&screen, step] {
            // The volume is read at the press, not when the button is built, so repeated taps add
            // up. The sum is passed on unclamped: + at 100 sends 110.
            screen.game->Views().menus.VolumeChosen(screen.game->Menus().GetSettings().volume +
                                                    step);
            screen.Refresh();
        });
        // Set once, as the signs are not translated and Refresh never touches them.
        label->text = word;
        label->fontSize = 22.0f;
    };
    volumeButton("VolumeDownButton", soundSpots[2], "\u2212", -Settings::kVolumeStep);
    engine::SceneObject& volume =
        PlacedNode(scene, *sound.controls, "Volume", soundSpots[3], kVolumeSize.y);
    screen.volume = &ui::TextNode(scene, "VolumeText", volume, kWordFontSize, kLightText);
    volumeButton("VolumeUpButton", soundSpots[4], "+", Settings::kVolumeStep);

    // The animation speed.
    const Row speed = BuildRow(scene, rows, "SpeedRow", 2);
    AddChoice(scene, screen.speed, speed, {"SettingsSpeedNormalButton", "SettingsSpeedFastButton"},
              Spots({kSpeedSize.x, kSpeedSize.x}, {kButtonGap}), [&screen](int i) {
                  // The button's index is the enum's value, and Refresh turns the speed back into
                  // an index the same way. The names here, the words there and AnimationSpeed must
                  // keep one order.
                  screen.game->Views().menus.AnimationSpeedPressed(static_cast<AnimationSpeed>(i));
                  screen.Refresh();
              });

    // The computer's level: every level the game has.
    const Row level = BuildRow(scene, rows, "LevelRow", 3);
    // Kept so that Refresh can hide the row, caption and all.
    screen.levelRow = level.node;
    std::vector<std::string> levelNames;
    std::vector<float> levelWidths;
    std::vector<float> levelGaps;
    for (const ComputerLevelChoice& choice : kComputerLevels) {
        levelNames.push_back("SettingsLevel" + std::to_string(static_cast<int>(choice.level)) +
                             "Button");
        levelWidths.push_back(kLevelSize.x);
        // One gap fewer than buttons: three levels would give three widths and two gaps, 342 units
        // in all.
        if (levelWidths.size() > 1) {
            levelGaps.push_back(kButtonGap);
        }
    }
    AddChoice(scene, screen.level, level, levelNames, Spots(levelWidths, levelGaps),
              [&screen](int i) {
                  // Here the index is a position in kComputerLevels, not the enum's value, so the
                  // level is looked up; Refresh searches the same table for the way back.
                  screen.game->Views().menus.ComputerLevelPressed(
                      kComputerLevels[static_cast<size_t>(i)].level);
                  screen.Refresh();
              });

    // Forced moves played for the player, or not.
    const Row forced = BuildRow(scene, rows, "ForcedMovesRow", 4);
    AddChoice(scene, screen.forcedMoves, forced, {"ForcedMovesOffButton", "ForcedMovesOnButton"},
              Spots({kOnOffSize.x, kOnOffSize.x}, {kButtonGap}), [&screen](int i) {
                  screen.game->Views().menus.ForcedMovesChosen(i == 1);
                  screen.Refresh();
              });

    // Hidden until Open, which also gives the panel its words.
    panel.SetActive(false);
    return screen;
}

}  // namespace bg
