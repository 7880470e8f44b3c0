/*
 * Creates the corner emoji button, the twelve choices and the two bubbles, and leaves pointers to
 * them in the match HUD. Entry 0 of `emojiButtons` is the corner button, so emoji e has button e +
 * 1, while `emojiSprites` starts at emoji 0. A press hands the button's index to the HUD.
 * Everything ends up inactive, so showing it is left to other code.
 */
#include "game/EmojiSceneBuilder.h"

#include <optional>
#include <string>

#include "engine/Image.h"
#include "engine/SceneObject.h"
#include "game/Game.h"
#include "game/UiLayout.h"

namespace bg {

namespace {

using engine::Vec2;
using ui::At;

constexpr float kEmojiButtonSize = ui::kMinTouchSize;
constexpr float kEmojiGap = 4.0f;
constexpr int kEmojiColumns = 4;
constexpr int kEmojiCount = 12;
constexpr float kBubbleSize = 64.0f;

}  // namespace

void EmojiSceneBuilder::Build(engine::Scene& scene, Game& game, engine::SceneObject& root) {
    const Vec2 bottomRight(1.0f, 0.0f);
    // The handler keeps `game` by reference, so the game must outlive the button. The lists are
    // appended to, so a second build would add a second set.
    game.Views().hud.emojiButtons.push_back(&ui::PictureButton(
        scene, "EmojiButton0", root,
        At(bottomRight, Vec2(-ui::kMargin, ui::kMargin), Vec2(ui::kEdgeButtonSize)), std::nullopt,
        "emoji", [&game] { game.Views().hud.EmojiButtonPressed(0); }));
    // The choice: rows of four above the emoji button, ending at its right edge.
    const float step = kEmojiButtonSize + kEmojiGap;
    for (int e = 0; e < kEmojiCount; ++e) {
        // Column 0 is the rightmost. Emoji 5 falls in column 1 of row 1: one step left of emoji 0
        // and one step up.
        const float x = -ui::kMargin - static_cast<float>(e % kEmojiColumns) * step;
        const float y = ui::kMargin + ui::kEdgeButtonSize + ui::kGap +
                        static_cast<float>(e / kEmojiColumns) * step;
        const int index = e + 1;
        game.Views().hud.emojiButtons.push_back(
            &ui::PictureButton(scene, "EmojiButton" + std::to_string(index), root,
                               At(bottomRight, Vec2(x, y), Vec2(kEmojiButtonSize)), std::nullopt,
                               "emoji-" + std::to_string(e),
                               [&game, index] { game.Views().hud.EmojiButtonPressed(index); }));
        game.Views().hud.emojiSprites.push_back("emoji-" + std::to_string(e));
    }
    // Bubble 0 (the opponent's) in the top right corner, bubble 1 (one's own) in the bottom
    // left one: corners the back, view and emoji buttons leave free.
    const Vec2 anchors[] = {Vec2(1.0f, 1.0f), Vec2(0.0f, 0.0f)};
    const Vec2 places[] = {Vec2(-ui::kMargin, -ui::kMargin), Vec2(ui::kMargin, ui::kMargin)};
    for (int b = 0; b < 2; ++b) {
        engine::SceneObject& bubble = ui::Node(scene, "EmojiBubble" + std::to_string(b), &root,
                                               At(anchors[b], places[b], Vec2(kBubbleSize)));
        bubble.AddComponent<engine::Image>("emoji-0").raycastTarget = false;
        // Zero width and height: activating a bubble does not make it visible until its scale
        // grows too.
        bubble.transform.localScale = engine::Vec3(0.0f, 0.0f, 1.0f);
        game.Views().hud.emoji[static_cast<size_t>(b)] = &bubble;
    }
    for (engine::SceneObject* button : game.Views().hud.emojiButtons) {
        button->SetActive(false);
    }
    for (engine::SceneObject* bubble : game.Views().hud.emoji) {
        bubble->SetActive(false);
    }
}

}  // namespace bg
