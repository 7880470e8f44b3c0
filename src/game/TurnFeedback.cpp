#include "game/TurnFeedback.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/MeshRenderer.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "game/CanvasGeometry.h"
#include "game/DiceCup.h"
#include "game/FeedbackPlacement.h"
#include "game/LanguageHelper.h"
#include "game/match/Match.h"
#include "game/models/ScenePoses.h"

namespace bg {

namespace {

// About until the next throw begins (it begins 2.25 s after the notice).
constexpr float kNoMoveNoticeSeconds = 2.0f;
// A used die is greyed: its body and pips drawn this far towards a middle grey, so that it
// reads as spent on either side's colours while its value still reads at a glance.
constexpr float kUsedDieGreying = 0.6f;
constexpr float kUsedDieGrey = 0.45f;
// The mark of a double stands this far (canvas units) under its dice as they are seen.
constexpr float kDoublesMarkGap = 4.0f;
// The four moves of a double are played as two rounds of its two dice.
constexpr std::size_t kDoubleMoves = 4;
constexpr std::size_t kDiceInARound = 2;
// In match play each pip plate grows by a line, or a column, for the side's score.
constexpr float kScoreLineHeight = 22.0f;
constexpr float kScoreColumnWidth = 44.0f;

engine::Label* ChildLabel(engine::SceneObject* node, int child) {
    engine::SceneObject* c = node != nullptr ? node->Child(child) : nullptr;
    return c != nullptr ? c->GetComponent<engine::Label>() : nullptr;
}

void SetAnchors(engine::SceneObject& node, engine::Vec2 min, engine::Vec2 max) {
    engine::RectTransform& rect = *node.Rect();
    rect.anchorMin = min;
    rect.anchorMax = max;
}

void SetShown(engine::SceneObject* object, bool shown) {
    if (object != nullptr) {
        object->SetActive(shown);
    }
}

// Whether die `i` of the current throw has been played (or forfeited).
bool DieUsed(const Match& match, int i) {
    const std::vector<int>& left = match.diceLeft;
    if (match.diceValues[0] == match.diceValues[1]) {
        // Die 0 first, then die 1, in each round.
        const std::size_t inRound =
            left.size() > kDiceInARound ? left.size() - kDiceInARound : left.size();
        return inRound < (i == 0 ? kDiceInARound : 1);
    }
    return std::count(left.begin(), left.end(), match.diceValues[static_cast<size_t>(i)]) == 0;
}

// Centres a UI node at a canvas point (anchored at the canvas's bottom left).
void PlaceAt(engine::SceneObject& node, engine::Vec2 centre) {
    if (engine::RectTransform* rect = node.Rect()) {
        rect->SetAnchor(engine::Vec2(0.0f));
        rect->pivot = engine::Vec2(0.5f);
        rect->anchoredPosition = centre;
    }
}

}  // namespace

TurnFeedback::TurnFeedback(engine::Component& host, const Pace& pace, const GameConnections& seams)
    : host_(host), pace_(pace), seams_(seams) {}

void TurnFeedback::ShowNoMoveNotice() {
    ShowNotice(seams_.texts->GetTextValue("no legal move"));
    forfeited_ = true;
}

void TurnFeedback::ShowNotice(const std::string& text) {
    forfeited_ = false;
    noMoveNoticeSeconds_ = pace_.Seconds(kNoMoveNoticeSeconds);
    if (engine::Label* label = ChildLabel(noMoveNotice, 0)) {
        label->text = text;
    }
    SetShown(noMoveNotice, true);
}

void TurnFeedback::HideNoMoveNotice() {
    noMoveNoticeSeconds_ = 0.0f;
    SetShown(noMoveNotice, false);
}

void TurnFeedback::ShowAway(const std::string& name, double graceSeconds) {
    awayName_ = name;
    awaySeconds_ = std::max(0.0, graceSeconds);
    ShowAwayText();
}

void TurnFeedback::HideAway() {
    awaySeconds_ = -1.0;
    SetShown(awayNotice, false);
}

void TurnFeedback::ShowAwayText() {
    const int seconds = static_cast<int>(std::ceil(awaySeconds_));
    if (engine::Label* label = ChildLabel(awayNotice, 0)) {
        label->text = seams_.texts->Format("waiting for player to come back", {awayName_}) + "\n" +
                      seams_.texts->Format("seconds left", {std::to_string(seconds)});
    }
    SetShown(awayNotice, true);
}

void TurnFeedback::Update(float dt, const Match& match, const DiceCup& cupAndDice,
                          std::span<const KeepOff> keepOff) {
    if (noMoveNoticeSeconds_ > 0.0f) {
        noMoveNoticeSeconds_ -= dt;
        if (noMoveNoticeSeconds_ <= 0.0f) {
            HideNoMoveNotice();
        }
    }
    if (awaySeconds_ >= 0.0 && match.Over()) {
        HideAway();  // gone (the opponent-left end), left, or won meanwhile
    } else if (awaySeconds_ > 0.0) {
        const double before = std::ceil(awaySeconds_);
        awaySeconds_ = std::max(0.0, awaySeconds_ - dt);
        if (std::ceil(awaySeconds_) != before) {
            ShowAwayText();  // the next second
        }
    }
    UpdatePipPlates(match, keepOff);
    UpdateDiceLeft(match, cupAndDice);
}

void TurnFeedback::UpdatePipPlates(const Match& match, std::span<const KeepOff> keepOff) {
    const engine::UiCanvas& canvas = host_.GetScene().Canvas();
    FitPipPlates(match);
    // Where the box appears, and the buttons and bubbles along the edges the plates keep off.
    const feedback::Box board =
        CanvasOutlineOf(host_.GetScene(), boxCorners[0], boxCorners[1]).Bounds();
    std::array<feedback::Box, 32> avoid{};
    std::size_t avoided = 0;
    for (const KeepOff& off : keepOff) {
        if (off.node == nullptr || (!off.evenHidden && !off.node->IsShown()) ||
            avoided == avoid.size()) {
            continue;
        }
        if (const auto box = CanvasBoxOf(host_.GetScene(), *off.node)) {
            avoid[avoided++] = *box;
        }
    }

    // The plates placed so far: the second keeps off the first.
    std::array<feedback::Box, 2> placed{};
    std::size_t placedCount = 0;
    for (int side = 0; side < 2; ++side) {
        engine::SceneObject* plate = pipPlates[static_cast<size_t>(side)];
        if (plate == nullptr || !plate->ActiveSelf()) {
            continue;
        }
        const int pips = match.boardRep.PipCount(side);
        int& shown = shownPips_[static_cast<size_t>(side)];
        engine::SceneObject* fill = plate->Child(0);
        engine::Label* count = ChildLabel(fill, 0);
        engine::Label* caption = ChildLabel(fill, 1);
        if (count != nullptr && caption != nullptr && pips != shown) {
            shown = pips;
            count->text = seams_.texts->JoinText(std::to_string(pips));
            caption->text = seams_.texts->GetTextValue("pips");
        }
        const std::array<int, 2> points{match.score.IsSingleGame() ? -1 : match.score.Points(side),
                                        match.score.Length()};
        std::array<int, 2>& shownScore = shownScores_[static_cast<size_t>(side)];
        engine::Label* score = ChildLabel(fill, 2);
        if (score != nullptr && points != shownScore) {
            shownScore = points;
            score->text = points[0] < 0 ? std::string()
                                        : seams_.texts->JoinText(std::to_string(points[0]) + "/" +
                                                                 std::to_string(points[1]));
        }
        if (auto* image = plate->GetComponent<engine::Image>()) {
            image->color = pipPlateColors[match.MoverSide() == side ? 1 : 0];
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

void TurnFeedback::FitPipPlates(const Match& match) {
    const bool withScore = !match.score.IsSingleGame();
    const engine::Vec2 canvas = host_.GetScene().Canvas().Size();
    const bool beside = canvas.x < canvas.y;
    for (engine::SceneObject* plate : pipPlates) {
        if (plate == nullptr || plate->Child(0) == nullptr ||
            plate->Child(0)->Child(2) == nullptr) {
            continue;
        }
        engine::RectTransform& rect = *plate->Rect();
        if (plateSize_.x == 0.0f) {
            plateSize_ = rect.sizeDelta;
        }
        rect.sizeDelta = plateSize_ + (!withScore ? engine::Vec2(0.0f)
                                       : beside   ? engine::Vec2(kScoreColumnWidth, 0.0f)
                                                  : engine::Vec2(0.0f, kScoreLineHeight));
        // The fill's lines: the count over its caption, and the score under or beside them.
        engine::SceneObject& fill = *plate->Child(0);
        const float line = withScore && !beside ? kScoreLineHeight / rect.sizeDelta.y : 0.0f;
        const float column = withScore && beside ? plateSize_.x / rect.sizeDelta.x : 1.0f;
        const float rest = 1.0f - line;
        SetAnchors(*fill.Child(0), {0.0f, line + 0.42f * rest}, {column, 1.0f});
        SetAnchors(*fill.Child(1), {0.0f, line}, {column, line + 0.46f * rest});
        SetAnchors(*fill.Child(2), beside ? engine::Vec2(column, 0.0f) : engine::Vec2(0.0f),
                   beside ? engine::Vec2(1.0f) : engine::Vec2(1.0f, line));
    }
}

void TurnFeedback::UpdateDiceLeft(const Match& match, const DiceCup& cupAndDice) {
    const std::array<engine::SceneObject*, 2>& dice = cupAndDice.dice;
    const DiceCup::DiceStaging& staging = cupAndDice.Staging();
    for (int i = 0; i < 2; ++i) {
        engine::SceneObject* die = dice[static_cast<size_t>(i)];
        auto* renderer = die != nullptr ? die->GetComponent<engine::MeshRenderer>() : nullptr;
        if (renderer == nullptr || !die->ActiveSelf()) {
            continue;
        }
        const bool used = !match.firstRoll && DieUsed(match, i);
        const auto& pair =
            staging.diceMats[static_cast<size_t>(staging.diceSide[static_cast<size_t>(i)])];
        const std::size_t count = std::min(renderer->materials.size(), pair.size());
        for (std::size_t k = 0; k < count; ++k) {
            engine::Material& material = renderer->materials[k];
            const engine::Color base = pair[k].color;
            material.color =
                used ? engine::Color(glm::mix(engine::Vec3(base), engine::Vec3(kUsedDieGrey),
                                              kUsedDieGreying),
                                     base.a)
                     : base;
        }
    }
    // Not once the match is over: a double that bore off the last checker has no moves left.
    const bool doubleToPlay = !match.firstRoll && !match.Over() && dice[0] != nullptr &&
                              dice[0]->ActiveSelf() && match.diceValues[0] == match.diceValues[1] &&
                              match.diceLeft.size() > kDoubleMoves - kDiceInARound;
    SetShown(doublesMark, doubleToPlay);
    if (doubleToPlay) {
        // Under both dice, whatever their size on screen.
        feedback::Box seen{engine::Vec2(1e30f), engine::Vec2(-1e30f)};
        for (const engine::SceneObject* die : dice) {
            const engine::Vec3 at = die->transform.Position();
            const engine::Vec3 half(0.5f * models::kDieSize);
            const feedback::Box box =
                CanvasOutlineOf(host_.GetScene(), at - half, at + half).Bounds();
            seen.min = glm::min(seen.min, box.min);
            seen.max = glm::max(seen.max, box.max);
        }
        const float height = doublesMark->Rect()->sizeDelta.y;
        PlaceAt(*doublesMark, {seen.Centre().x, seen.min.y - kDoublesMarkGap - 0.5f * height});
    }
}

engine::Vec2 TurnFeedback::CanvasPointOf(engine::Vec3 world) const {
    return bg::CanvasPointOf(host_.GetScene(), world);
}

}  // namespace bg
