/*
 * Builds the button that opens a match review and the panel that shows it, once, into an existing
 * UI tree. The button hangs on the export button, so that one must already be in the match-play
 * view. Presses go to the game's button handlers, and the pointers left in the review view are how
 * later code fills and shows the panel.
 */
#include "game/ReviewSceneBuilder.h"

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

namespace bg {

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using ui::At;

// Canvas units (see UiLayout.h): the panel holds a title and four lines over its buttons,
// within the narrowest phone.
constexpr Vec2 kButtonSize{120.0f, ui::kMinTouchSize};
constexpr float kTitleHeight = 28.0f;
// Four lines at 22 units each, which leaves room around the 16-unit font.
constexpr float kBodyHeight = 88.0f;  // four lines
// The four gaps lie above the title, between title and body, between body and buttons, and under
// the buttons. A change to the body's height resizes the panel with it.
constexpr Vec2 kPanelSize{336.0f, 4.0f * ui::kGap + kTitleHeight + kBodyHeight + ui::kMinTouchSize};
constexpr float kTitleFontSize = 18.0f;
constexpr float kBodyFontSize = 16.0f;
constexpr float kButtonFontSize = 18.0f;
const Color kPanelColor = WithAlpha(kCardNavy, 0.95f);
const Color kButtonColor{0.80f, 0.58f, 0.20f, 0.95f};
const Color kSecondButtonColor = WithAlpha(kCardNavy, 0.85f);
const Color kLightText{1.0f, 1.0f, 1.0f, 1.0f};

SceneObject& WordButton(engine::Scene& scene, const std::string& name, SceneObject& parent,
                        const engine::RectPlacement& place, Color color,
                        std::function<void()> pressed) {
    return ui::WordButton(scene, name, parent, place, color, kButtonFontSize, kLightText,
                          ui::kTextMargin, std::move(pressed));
}

}  // namespace

// The press handlers hold `game` by reference, so it must outlive the buttons built here.
void ReviewSceneBuilder::Build(engine::Scene& scene, Game& game, SceneObject& uiRoot) {
    ReviewView& refs = game.Views().review;
    SceneObject& exportButton = *game.Views().matchPlay.exportButton;
    // Anchored to the middle of the export button's right edge and pivoted on its own left edge,
    // so one gap separates the two whatever the export button's width.
    const engine::RectPlacement beside{Vec2(1.0f, 0.5f), Vec2(1.0f, 0.5f), Vec2(ui::kGap, 0.0f),
                                       kButtonSize,      Vec2(0.0f, 0.5f), {}};
    refs.reviewButton = &WordButton(scene, "ReviewButton", exportButton, beside, kButtonColor,
                                    [&game] { game.Buttons().ReviewButtonPressed(); });
    game.Views().matchPlay.exportNeighbour = refs.reviewButton;

    // At the top, clear of the edge buttons: beside those of the side strips on a landscape
    // screen, under the top strip's on a portrait one.
    SceneObject& panel = ui::Node(scene, "ReviewPanel", &uiRoot,
                                  At(Vec2(0.5f, 1.0f), Vec2(0.0f, -ui::kMargin), kPanelSize),
                                  At(Vec2(0.5f, 1.0f), Vec2(0.0f, -ui::kEdgeBand), kPanelSize));
    auto& backing = panel.AddComponent<engine::Image>();
    backing.color = kPanelColor;
    // The backing is only a picture and takes no taps itself.
    backing.raycastTarget = false;
    SceneObject& title = ui::Node(scene, "ReviewTitle", &panel,
                                  At(Vec2(0.5f, 1.0f), Vec2(0.0f, -ui::kGap),
                                     Vec2(kPanelSize.x - 2 * ui::kGap, kTitleHeight)));
    // Both labels start empty; their text is set later through the view's pointers.
    refs.title = &title.AddComponent<engine::Label>("", kTitleFontSize);
    refs.title->color = kHeadlineGold;
    SceneObject& body = ui::Node(scene, "ReviewBody", &panel,
                                 At(Vec2(0.5f, 1.0f), Vec2(0.0f, -2.0f * ui::kGap - kTitleHeight),
                                    Vec2(kPanelSize.x - 2 * ui::kGap, kBodyHeight)));
    refs.body = &body.AddComponent<engine::Label>("", kBodyFontSize);
    refs.body->color = kLightText;
    // Half a button plus half a gap: centres at minus and plus this value are 120 units and one
    // gap apart, so the pair sits centred with exactly one gap between.
    const float buttonX = 0.5f * (kButtonSize.x + ui::kGap);
    const auto place = [&](float x) {
        return At(Vec2(0.5f, 0.0f), Vec2(x, ui::kGap), kButtonSize);
    };
    refs.nextButton = &WordButton(scene, "ReviewNextButton", panel, place(-buttonX), kButtonColor,
                                  [&game] { game.Buttons().ReviewNextPressed(); });
    refs.closeButton =
        &WordButton(scene, "ReviewCloseButton", panel, place(buttonX), kSecondButtonColor,
                    [&game] { game.Buttons().ReviewClosePressed(); });
    // Starts hidden, and its children with it, until something activates it through refs.panel.
    panel.SetActive(false);
    refs.panel = &panel;
}

}  // namespace bg
