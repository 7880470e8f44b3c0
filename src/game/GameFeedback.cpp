// Game, turn feedback: display only, the flow and its timings are untouched. Each side's
// plate beside its tray, in its checkers' colour, shows its pip count and is framed in gold
// while that side is to move;
// a die whose value has been played (or forfeited) is dimmed; a double carries a mark under
// its dice while the first two of its four moves are still to play; a throw that allows no
// move shows a short notice. Everything is derived each frame from the match's state, and
// texts change only when what they show changes.
#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "engine/Camera.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/MeshRenderer.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "game/FeedbackPlacement.h"
#include "game/Game.h"
#include "game/LanguageHelper.h"

namespace bg {

namespace {

// About until the next throw begins (it begins 2.25 s after the notice).
constexpr float kNoMoveNoticeSeconds = 2.0f;
// A used die: darker and see-through, on either side's colours.
constexpr float kUsedDieBrightness = 0.6f;
constexpr float kUsedDieAlpha = 0.4f;
// The mark of a double: canvas units below the point between its dice.
constexpr engine::Vec2 kDoublesMarkOffset{0.0f, -24.0f};
// The four moves of a double are played as two rounds of its two dice.
constexpr std::size_t kDoubleMoves = 4;
constexpr std::size_t kDiceInARound = 2;

engine::Label* ChildLabel(engine::SceneObject* node, int child) {
    engine::SceneObject* c = node != nullptr ? node->Child(child) : nullptr;
    return c != nullptr ? c->GetComponent<engine::Label>() : nullptr;
}

}  // namespace

void Game::ShowNoMoveNotice() {
    screens_.noMoveNoticeSeconds = pace_.Seconds(kNoMoveNoticeSeconds);
    if (engine::Label* label = ChildLabel(noMoveNotice, 0)) {
        label->text = texts->GetTextValue("no legal move");
    }
    SetShown(noMoveNotice, true);
}

void Game::HideNoMoveNotice() {
    screens_.noMoveNoticeSeconds = 0.0f;
    SetShown(noMoveNotice, false);
}

void Game::UpdateFeedback(float dt) {
    if (screens_.noMoveNoticeSeconds > 0.0f) {
        screens_.noMoveNoticeSeconds -= dt;
        if (screens_.noMoveNoticeSeconds <= 0.0f) {
            HideNoMoveNotice();
        }
    }
    UpdatePipPlates();
    UpdateDiceLeft();
}

void Game::UpdatePipPlates() {
    const engine::UiCanvas& canvas = GetScene().Canvas();
    // Where the box appears, and the buttons and bubbles along the edges the plates keep off.
    feedback::Box board{engine::Vec2(1e9f), engine::Vec2(-1e9f)};
    for (int corner = 0; corner < 8; ++corner) {
        const engine::Vec3 world{boxCorners[corner & 1].x, boxCorners[(corner >> 1) & 1].y,
                                 boxCorners[(corner >> 2) & 1].z};
        const engine::Vec2 point = CanvasPointOf(world);
        board.min = glm::min(board.min, point);
        board.max = glm::max(board.max, point);
    }
    // Every emoji button (the choice opens above the first), both bubbles, the back and view
    // buttons and the name plates' row; and the hint button's place all through a match that
    // may show it, so that the plate stays where it is when the button comes and goes.
    std::array<feedback::Box, 32> avoid{};
    std::size_t avoided = 0;
    auto keepOff = [&](const engine::SceneObject* node, bool evenHidden = false) {
        if (node == nullptr || (!evenHidden && !node->IsShown()) || avoided == avoid.size()) {
            return;
        }
        const engine::ScreenRect rect = canvas.ScreenRectOf(*node);
        if (rect.width <= 0.0f || rect.height <= 0.0f) {
            return;
        }
        const float scale = canvas.Scale();
        const float height = canvas.ScreenSize().y;
        avoid[avoided++] = {{rect.x / scale, (height - rect.y - rect.height) / scale},
                            {(rect.x + rect.width) / scale, (height - rect.y) / scale}};
    };
    for (const engine::SceneObject* node : emojiButtons) {
        keepOff(node);
    }
    keepOff(hintButton, computer_.strongAvailable && !IsMultiplayer());
    for (const engine::SceneObject* node : {backButton, viewButton, emoji[0], emoji[1],
                                            nameBack1 != nullptr ? nameBack1->Parent() : nullptr}) {
        keepOff(node);
    }

    // The plates placed so far: the second keeps off the first.
    std::array<feedback::Box, 2> placed{};
    std::size_t placedCount = 0;
    for (int side = 0; side < 2; ++side) {
        engine::SceneObject* plate = pipPlates[static_cast<size_t>(side)];
        if (plate == nullptr || !plate->ActiveSelf()) {
            continue;
        }
        const int pips = match_.boardRep.PipCount(side);
        int& shown = screens_.shownPips[static_cast<size_t>(side)];
        engine::SceneObject* fill = plate->Child(0);
        engine::Label* count = ChildLabel(fill, 0);
        engine::Label* caption = ChildLabel(fill, 1);
        if (count != nullptr && caption != nullptr && pips != shown) {
            shown = pips;
            count->text = texts->JoinText(std::to_string(pips));
            caption->text = texts->GetTextValue("pips");
        }
        if (auto* image = plate->GetComponent<engine::Image>()) {
            image->color = pipPlateColors[MoverSide() == side ? 1 : 0];
        }
        const float z = side == 0 ? trayMiddle.z : -trayMiddle.z;
        const engine::Vec3 tray{trayMiddle.x, trayMiddle.y, z};
        const engine::Vec3 edge{boxCorners[1].x, boxCorners[1].y, z};
        const engine::Vec2 size = plate->Rect()->sizeDelta;
        const engine::Vec2 centre = feedback::PipPlateCentre(
            CanvasPointOf(tray), CanvasPointOf(edge), board, canvas.Size(), size,
            std::span(avoid.data(), avoided), std::span(placed.data(), placedCount));
        PlaceAt(*plate, centre);
        placed[placedCount++] = {centre - 0.5f * size, centre + 0.5f * size};
    }
}

bool Game::DieUsed(int i) const {
    const std::vector<int>& left = match_.diceLeft;
    if (match_.diceValues[0] == match_.diceValues[1]) {
        // Die 0 first, then die 1, in each round.
        const std::size_t inRound =
            left.size() > kDiceInARound ? left.size() - kDiceInARound : left.size();
        return inRound < (i == 0 ? kDiceInARound : 1);
    }
    return std::count(left.begin(), left.end(), match_.diceValues[static_cast<size_t>(i)]) == 0;
}

void Game::UpdateDiceLeft() {
    for (int i = 0; i < 2; ++i) {
        engine::SceneObject* die = dice[static_cast<size_t>(i)];
        auto* renderer = die != nullptr ? die->GetComponent<engine::MeshRenderer>() : nullptr;
        if (renderer == nullptr || !die->ActiveSelf()) {
            continue;
        }
        const bool used = !match_.firstRoll && DieUsed(i);
        const auto& pair =
            staging_.diceMats[static_cast<size_t>(staging_.diceSide[static_cast<size_t>(i)])];
        const std::size_t count = std::min(renderer->materials.size(), pair.size());
        for (std::size_t k = 0; k < count; ++k) {
            engine::Material& material = renderer->materials[k];
            const engine::Color base = pair[k].color;
            material.color = used ? engine::Color(engine::Vec3(base) * kUsedDieBrightness,
                                                  base.a * kUsedDieAlpha)
                                  : base;
            material.transparent = used || pair[k].transparent;
        }
    }
    const bool doubleToPlay = !match_.firstRoll && dice[0] != nullptr && dice[0]->ActiveSelf() &&
                              match_.diceValues[0] == match_.diceValues[1] &&
                              match_.diceLeft.size() > kDoubleMoves - kDiceInARound;
    SetShown(doublesMark, doubleToPlay);
    if (doubleToPlay) {
        const engine::Vec3 between =
            0.5f * (dice[0]->transform.Position() + dice[1]->transform.Position());
        PlaceAt(*doublesMark, CanvasPointOf(between) + kDoublesMarkOffset);
    }
}

engine::Vec2 Game::CanvasPointOf(engine::Vec3 world) const {
    const engine::Camera* camera = GetScene().MainCamera();
    const engine::UiCanvas& canvas = GetScene().Canvas();
    if (camera == nullptr) {
        return 0.5f * canvas.Size();
    }
    const engine::Vec2 screen = canvas.ScreenSize();
    const engine::Vec3 point = camera->WorldToScreenPoint(world, screen);
    return engine::Vec2(point.x, screen.y - point.y) / canvas.Scale();
}

void Game::PlaceAt(engine::SceneObject& node, engine::Vec2 centre) {
    if (engine::RectTransform* rect = node.Rect()) {
        rect->SetAnchor(engine::Vec2(0.0f));
        rect->pivot = engine::Vec2(0.5f);
        rect->anchoredPosition = centre;
    }
}

}  // namespace bg
