// MoveMarkers: the tappable markers of the current step. A checker marker on the top checker
// of every point a legal move leaves (or the mover's bar marker, chosen already), and, for
// the selected checker, a destination marker for each of its moves and the bear-off arrow.
// The markers call Game back when tapped (their gameScript); the hint makes one move's
// checker selected and its destination glow.
#pragma once

#include <vector>

#include "engine/Math.h"

namespace bg::engine {
class SceneObject;
}

namespace bg {

class BearArrow;
class BoardView;
class CheckerHighlight;
class Game;
class Match;
class PointHighlight;

class MoveMarkers {
public:
    struct MarkerState {
        int selectedCheckerIndex = -1;
        std::vector<CheckerHighlight*> checkerHighlights;
        std::vector<PointHighlight*> pointHighlights;
        engine::Vec3 bearArrowPos{0.0f};  // player 1's arrow place; player 2's has z negated
        int hintedMove = -1;  // the move in validMoves whose checker and destination glow
        // A checker dragged by its marker: the checker, and where it and the marker rest.
        engine::SceneObject* draggedChecker = nullptr;
        engine::Vec3 draggedFrom{0.0f};
        engine::Vec3 draggedMarkerFrom{0.0f};
    };

    MoveMarkers(Game& game, const BoardView& board);

    // ---- Scene references (set by the board's scene builder)
    const engine::SceneObject* highlightCheckerPrefab = nullptr;
    const engine::SceneObject* highlightPointPrefab = nullptr;
    BearArrow* bearArrow = nullptr;

    const MarkerState& State() const { return state_; }
    // Checker markers are shown: a person on this device is to choose.
    bool Shown() const { return !state_.checkerHighlights.empty(); }

    // Before the first frame: the arrow's place.
    void RecordPlaces();
    // The choices of the mover among the match's listed moves: its checker markers, or the
    // chosen bar marker with its destinations.
    void ShowChoices(const Match& match);
    // A tap on a checker marker: selects it (the others hidden, its destinations shown), or,
    // tapped again, unselects it.
    void Select(CheckerHighlight& checkerH, const Match& match);
    // Removes checker markers, destination markers and the arrow.
    void Destroy(bool checker, bool point);
    // No checker is selected (a move is under way).
    void Deselect() { state_.selectedCheckerIndex = -1; }
    // A checker dragged by its marker (screen pixels): it is selected as a tap selects it
    // and follows the pointer over the board; dropped on a destination marker or the arrow
    // it plays that move, dropped elsewhere it goes back to its place, still selected.
    bool DragBegun(CheckerHighlight& checkerH);
    void Dragged(CheckerHighlight& checkerH, engine::Vec2 screenPoint);
    void Dropped(CheckerHighlight& checkerH, engine::Vec2 screenPoint);
    // Move `index` of the match's list is the hint: its checker selected, its destination
    // (or the arrow) glowing.
    void ShowHint(int index, const Match& match);

private:
    CheckerHighlight* CreateCheckerHighlight(int checkerIndex, const Match& match);
    void CreatePointHighlights(int forIndex, const Match& match);

    Game& game_;
    const BoardView& board_;
    MarkerState state_;
};

}  // namespace bg
