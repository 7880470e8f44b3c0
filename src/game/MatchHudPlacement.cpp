// MatchHud, what keeps clear of what each frame: the pip plates off the controls and the
// end card; the name plates along the top edge where both fit there clear of the box, else
// each at the clear place nearest its side's pip plate; the no-move notice at the clear
// place nearest the mover's name (or pips). They keep off the playing area, where every
// checker, marker and die lies, so nothing placed here covers one; only where no place off it
// is clear does the notice lie on the playing area, off every checker, die and the cup (no
// marker shows with it).
#include <algorithm>

#include "engine/Component.h"
#include "engine/Label.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "game/BoardView.h"
#include "game/CanvasGeometry.h"
#include "game/DiceCup.h"
#include "game/MatchHud.h"
#include "game/UiLayout.h"
#include "game/match/Match.h"
#include "game/models/ScenePoses.h"

namespace bg {

namespace {

using engine::Vec2;

// Where every checker, marker and die lies: the felt with its points, the bar and the
// trays, up to the frame's top. The rim round it may be covered.
constexpr engine::Vec3 kPlayingAreaLow{-models::kFieldHalfX, models::kFeltY, -models::kFieldHalfZ};
constexpr engine::Vec3 kPlayingAreaHigh{models::kTrayCentreX + models::kTrayHalfX,
                                        models::kFrameTopY, models::kFieldHalfZ};
// The narrowest a name plate is made where no place fits it whole (its name is drawn smaller
// to fit); the notice keeps its width, for its sentence, and lies on the board instead.
constexpr float kNamePlateMinWidth = 96.0f;
// Both sides' cup ways follow the controls and plates in the boxes to avoid.
constexpr std::size_t kCupWays = 2;

// The plate's scale grows from nothing as it pops up: shown, or about to be.
bool Showing(const engine::SceneObject* plate) {
    return plate != nullptr && plate->IsShown() && plate->transform.localScale.x > 0.0f;
}

// Centres a UI node at a canvas point with the spot's size (anchored at the canvas's bottom
// left).
void PlaceAt(engine::SceneObject& node, const feedback::Spot& spot) {
    engine::RectTransform& rect = *node.Rect();
    rect.SetAnchor(Vec2(0.0f));
    rect.pivot = Vec2(0.5f);
    rect.anchoredPosition = spot.centre;
    rect.sizeDelta = spot.size;
}

engine::SceneObject* EndCard(const engine::Label* endText) {
    engine::SceneObject* fill = endText != nullptr ? endText->Object().Parent() : nullptr;
    return fill != nullptr ? fill->Parent() : nullptr;
}

}  // namespace

void MatchHud::UpdateFeedback(float dt, const Match& match, const BoardView& board,
                              bool hintMayShow,
                              std::span<const TurnFeedback::KeepOff> alsoKeepOff) {
    // Every emoji button (the choice opens above the first), both bubbles, the back and view
    // buttons, the end card between games; and the hint button's place all through a match
    // that may show it, so that the plate stays where it is when the button comes and goes.
    keepOff_.clear();  // keeps its memory: a steady frame allocates nothing
    for (const engine::SceneObject* node : emojiButtons) {
        keepOff_.push_back({node, false});
    }
    keepOff_.push_back({hintButton, hintMayShow});
    for (const engine::SceneObject* node :
         {backButton, viewButton, emoji[0], emoji[1], EndCard(endText)}) {
        keepOff_.push_back({node, false});
    }
    keepOff_.insert(keepOff_.end(), alsoKeepOff.begin(), alsoKeepOff.end());
    feedback.Update(dt, match, board.cupAndDice, keepOff_);

    // The names and the notice keep off the same, the undo button's place in a local match
    // (it may come while a name shows), the pip plates and the cup's way on either side.
    const engine::Scene& scene = host_.GetScene();
    keepOff_.push_back({undoButton, !match.Online()});
    avoid_.clear();
    for (const TurnFeedback::KeepOff& off : keepOff_) {
        if (off.node != nullptr && (off.evenHidden || off.node->IsShown())) {
            if (const auto box = CanvasBoxOf(scene, *off.node)) {
                avoid_.push_back(*box);
            }
        }
    }
    for (const engine::SceneObject* pips : feedback.pipPlates) {
        if (pips != nullptr && pips->IsShown()) {
            if (const auto box = CanvasBoxOf(scene, *pips)) {
                avoid_.push_back(*box);
            }
        }
    }
    controls_ = avoid_.size();
    for (const int side : {0, 1}) {
        const DiceCup::Way way = DiceCup::WayOf(side);
        avoid_.push_back(CanvasOutlineOf(scene, way.low, way.high).Bounds());
    }
    around_.canvas = scene.Canvas().Size();
    around_.board = CanvasOutlineOf(scene, kPlayingAreaLow, kPlayingAreaHigh);
    around_.avoid = avoid_;
    PlaceNamePlates();
    PlaceNoMoveNotice(match.MoverSide(), board);
}

feedback::Spot MatchHud::TopPlace(int player) const {
    // Side by side in the top edge's middle; on a portrait screen under the edge buttons' row.
    const Vec2 canvas = around_.canvas;
    const Vec2 size = fullSizes_[0];
    const float width = std::min(size.x, 0.5f * (canvas.x - 2.0f * ui::kMargin - ui::kGap));
    const float top = canvas.y < canvas.x ? ui::kMargin : ui::kEdgeBand;
    const bool left = (player == 1) != client_;
    const float x = 0.5f * canvas.x + (left ? -1.0f : 1.0f) * 0.5f * (width + ui::kGap);
    return {{x, canvas.y - top - 0.5f * size.y}, {width, size.y}};
}

void MatchHud::PlaceNamePlates() {
    if (nameBack1 == nullptr || nameBack2 == nullptr) {
        return;
    }
    if (fullSizes_[0].x == 0.0f) {
        fullSizes_[0] = nameBack1->Rect()->sizeDelta;  // as built, before any narrowing
    }
    const std::array<feedback::Spot, 2> top{TopPlace(1), TopPlace(2)};
    const bool topClear =
        feedback::Clear(top[0].Area(), around_) && feedback::Clear(top[1].Area(), around_);
    for (int side = 0; side < 2; ++side) {
        engine::SceneObject* plate = Plate(side + 1);
        if (!Showing(plate)) {
            continue;
        }
        feedback::Spot spot = top[static_cast<std::size_t>(side)];
        const engine::SceneObject* pips = feedback.pipPlates[static_cast<std::size_t>(side)];
        const auto by = pips != nullptr && pips->IsShown() ? CanvasBoxOf(host_.GetScene(), *pips)
                                                           : std::nullopt;
        if (!topClear && by) {
            spot = placed_[static_cast<std::size_t>(side)]
                       .Nearest(fullSizes_[0], kNamePlateMinWidth, *by, around_)
                       .value_or(spot);
        }
        PlaceAt(*plate, spot);
    }
}

void MatchHud::PlaceNoMoveNotice(int mover, const BoardView& board) {
    engine::SceneObject* notice = feedback.noMoveNotice;
    if (notice == nullptr || !notice->IsShown()) {
        return;
    }
    // Beside the mover's name while it shows, else beside its pips; clear of both names.
    std::optional<feedback::Box> by;
    for (const int player : {1, 2}) {
        engine::SceneObject* plate = Plate(player);
        if (Showing(plate)) {
            const feedback::Box area =
                feedback::Spot{plate->Rect()->anchoredPosition, plate->Rect()->sizeDelta}.Area();
            avoid_.push_back(area);
            if (player == mover + 1) {
                by = area;
            }
        }
    }
    const engine::SceneObject* pips = feedback.pipPlates[static_cast<std::size_t>(mover)];
    if (!by && pips != nullptr && pips->IsShown()) {
        by = CanvasBoxOf(host_.GetScene(), *pips);
    }
    around_.avoid = avoid_;
    if (fullSizes_[1].x == 0.0f) {
        fullSizes_[1] = notice->Rect()->sizeDelta;
    }
    feedback::Spot spot{0.5f * around_.canvas, fullSizes_[1]};  // nothing clear: the middle
    if (by) {
        auto clear = placed_[2].Nearest(fullSizes_[1], fullSizes_[1].x, *by, around_);
        if (!clear) {
            clear = NoticeSpotOnBoard(*by, mover, board);
        }
        spot = clear.value_or(spot);
    }
    PlaceAt(*notice, spot);
}

std::optional<feedback::Spot> MatchHud::NoticeSpotOnBoard(const feedback::Box& by, int mover,
                                                          const BoardView& board) {
    // The controls, the plates and the names, without the cup's ways; the cup's way while it
    // is seen, every checker seen and the dice.
    const engine::Scene& scene = host_.GetScene();
    avoidOnBoard_.assign(avoid_.begin(), avoid_.begin() + static_cast<std::ptrdiff_t>(controls_));
    avoidOnBoard_.insert(avoidOnBoard_.end(),
                         avoid_.begin() + static_cast<std::ptrdiff_t>(controls_ + kCupWays),
                         avoid_.end());
    const DiceCup& cupAndDice = board.cupAndDice;
    if (cupAndDice.cup != nullptr && cupAndDice.cup->IsShown()) {
        const DiceCup::Way way = DiceCup::WayOf(mover);
        avoidOnBoard_.push_back(CanvasOutlineOf(scene, way.low, way.high).Bounds());
    }
    const auto avoidPiece = [&](const engine::SceneObject* piece) {
        if (piece != nullptr && piece->IsShown()) {
            if (const auto box = CanvasBoxOf(scene, *piece)) {
                avoidOnBoard_.push_back(*box);
            }
        }
    };
    for (const auto* checkers : {&board.Layout().checkersWhite, &board.Layout().checkersBlack}) {
        std::for_each(checkers->begin(), checkers->end(), avoidPiece);
    }
    std::for_each(cupAndDice.dice.begin(), cupAndDice.dice.end(), avoidPiece);
    const feedback::Surroundings onBoard{around_.canvas, {}, avoidOnBoard_};
    return noticeOnBoard_.Nearest(fullSizes_[1], fullSizes_[1].x, by, onBoard);
}

}  // namespace bg
