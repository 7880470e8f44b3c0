// TurnFeedback: display only, the flow and its timings are untouched. Each side's plate
// beside its tray, in its checkers' colour, shows its pip count and is framed in gold while
// that side is to move; a die whose value has been played (or forfeited) is dimmed; a double
// carries a mark under its dice while the first two of its four moves are still to play; a
// throw that allows no move shows a short notice. In match play each plate also shows its
// side's score ("2/5"): a line more under the count on a landscape screen, whose side strips
// are narrow, and a column beside it on a portrait one, whose top and bottom strips are low.
// Everything is derived each frame from the match, and texts change only when what they show
// changes. Online, while the other device's connection is lost, the away notice says who is
// awaited and counts its grace down.
#pragma once

#include <array>
#include <span>
#include <string>

#include "engine/Math.h"
#include "game/GameConnections.h"
#include "game/Pace.h"

namespace bg::engine {
class Component;
class SceneObject;
}  // namespace bg::engine

namespace bg {

class DiceCup;
class Match;

class TurnFeedback {
public:
    // A node the plates keep off; `evenHidden` keeps its place free while it is hidden too.
    struct KeepOff {
        const engine::SceneObject* node = nullptr;
        bool evenHidden = false;
    };

    TurnFeedback(engine::Component& host, const Pace& pace, const GameConnections& seams);

    // ---- Scene references (set by the feedback's scene builder)
    engine::SceneObject* noMoveNotice = nullptr;  // child 0 holds its label
    // Online: who is awaited and the seconds left (child 0 holds the label's two lines).
    engine::SceneObject* awayNotice = nullptr;
    engine::SceneObject* doublesMark = nullptr;  // under the dice of a double, "x2"
    // Per side, beside its tray, in its checkers' colour: child 0 (the fill) holds the pip
    // count (child 0), its caption (child 1) and the match score (child 2); the plate's own
    // image is its frame.
    std::array<engine::SceneObject*, 2> pipPlates{};
    std::array<engine::Color, 2> pipPlateColors{};  // the frame: 0 waiting, 1 to move
    // Where the plates go (FeedbackPlacement): the middle of player 1's tray (player 2's
    // has z negated) and two opposite corners of the box, in the world.
    engine::Vec3 trayMiddle{0.0f};
    std::array<engine::Vec3, 2> boxCorners{engine::Vec3(0.0f), engine::Vec3(0.0f)};

    // Shows, for a while, that the values thrown (or those left) allow no move.
    void ShowNoMoveNotice();
    // Shows `text` in the same notice, for as long.
    void ShowNotice(const std::string& text);
    void HideNoMoveNotice();
    // How long the notice of a throw without a move still shows (0 for any other notice).
    float NoMoveSecondsLeft() const { return forfeited_ ? noMoveNoticeSeconds_ : 0.0f; }
    // The other device, `name`, lost its connection; its seat is held for `graceSeconds`.
    // Shown, counting down, until HideAway, or the match is over.
    void ShowAway(const std::string& name, double graceSeconds);
    void HideAway();
    // Each frame during a match: the plates, kept off `keepOff`, the dice, the notice.
    void Update(float dt, const Match& match, const DiceCup& cupAndDice,
                std::span<const KeepOff> keepOff);

private:
    void UpdatePipPlates(const Match& match, std::span<const KeepOff> keepOff);
    // The plates' size and lines for a single game or, with the score, for match play.
    void FitPipPlates(const Match& match);
    void UpdateDiceLeft(const Match& match, const DiceCup& cupAndDice);
    void ShowAwayText();
    // A world point on the canvas (units, origin bottom-left, y up).
    engine::Vec2 CanvasPointOf(engine::Vec3 world) const;

    engine::Component& host_;
    const Pace& pace_;
    const GameConnections& seams_;
    float noMoveNoticeSeconds_ = 0.0f;      // the no-move notice is shown while above 0
    bool forfeited_ = false;                // it tells of a throw without a move
    std::string awayName_;                  // who the away notice awaits
    double awaySeconds_ = -1.0;             // its grace left; negative while nobody is away
    std::array<int, 2> shownPips_{-1, -1};  // the pip counts the plates show now
    // The scores they show: each side's points and the length (points -1: none).
    std::array<std::array<int, 2>, 2> shownScores_{{{-1, -1}, {-1, -1}}};
    engine::Vec2 plateSize_{0.0f};  // a plate's size as built, for a single game
};

}  // namespace bg
