// BoardView: the board's checkers in the scene. Where every checker stands (the layout), the
// 30 checker objects and which one lies where (the registry: counts always come from the
// match's board), the pairs flying in at a match's start and out at its end, and the flight
// of a chosen move: hop by hop along the points, or one direct flight from the bar or into
// the tray, with a hit checker flying to the bar beside it. It also holds the cup and dice
// and the markers of the current step. Positions are world positions; w is a checker's
// diameter, h its thickness.
#pragma once

#include <array>

#include "engine/Math.h"
#include "engine/Progress.h"
#include "game/DiceCup.h"
#include "game/MoveMarkers.h"
#include "game/Pace.h"
#include "rules/Board.h"
#include "rules/Move.h"

namespace bg::engine {
class AudioSource;
class Component;
class SceneObject;
}  // namespace bg::engine

namespace bg {

class Game;
struct Decision;

class BoardView {
public:
    static constexpr int kPoints = Board::kPointCount;
    static constexpr int kCheckers = Board::kCheckersPerSide;

    // The checker in flight and a hit checker flying to the bar with it.
    struct CheckerFlight {
        engine::SceneObject* checker2Move = nullptr;
        int currentCheckerIndex = 0;  // the point the current hop starts from
        engine::Vec3 checkerMoveFrom{0.0f};
        engine::Vec3 checkerMoveTo{0.0f};
        engine::Progress checkerMoveValue;
        bool moveChecker = false;     // a point-by-point move is under way
        bool offBar = false;          // a single direct flight (entering or bearing off)
        bool crossBar = false;        // the current flight is lifted
        bool checkerInFront = false;  // the current hop ends on points 0-11
        bool moveBarChecker = false;  // a hit checker flies to the bar with the current flight
        engine::SceneObject* barChecker2Move = nullptr;
        engine::Vec3 barCheckerMoveFrom{0.0f};
        engine::Vec3 barCheckerMoveTo{0.0f};

        bool Travelling() const { return moveChecker || offBar; }
        // No flight: the per-frame step moves nothing and nothing lands.
        void End();
    };

    // Where the checkers stand: the layout, the 30 objects and the registry.
    struct CheckerLayout {
        engine::Vec3 startPos{0.2f, -0.0306f, -0.207f};  // x of point 0, lowest layer, slot 0 z
        float startPosX2 = -0.0384f;                     // x of point 6
        float checkerSizeX = 0.0f;                   // checker diameter, measured from the template
        float checkerSizeY = 0.0f;                   // checker thickness
        engine::Vec3 offPos{0.0f, -0.0306f, -0.4f};  // player 1's off-board place (z mirrored)
        std::array<engine::SceneObject*, kCheckers> checkersWhite{};
        std::array<engine::SceneObject*, kCheckers> checkersBlack{};
        std::array<std::array<int, 2>, kCheckers> checkersWhiteDefaultIndex{};  // (point, slot)
        std::array<std::array<int, 2>, kCheckers> checkersBlackDefaultIndex{};
        std::array<engine::Vec3, kCheckers> defaultPosWhite{};
        std::array<engine::Vec3, kCheckers> defaultPosBlack{};
        std::array<engine::Vec3, kCheckers> currentPosWhite{};  // where each stood when left
        std::array<engine::Vec3, kCheckers> currentPosBlack{};
        std::array<engine::Progress, kCheckers> initialPosValue{};  // entry/exit of pair i
        bool back2Menu = false;    // the pairs leave the board (true) or enter it
        float barCubeRoom = 0.0f;  // match play: the bar's middle is left to the cube
        // Checker registry: which object lies in slot k of point p and in bar place k of a
        // side. Counts always come from the board; slots at or above the count are stale.
        std::array<std::array<engine::SceneObject*, kCheckers>, kPoints> allCheckers{};
        std::array<std::array<engine::SceneObject*, kCheckers>, 2> barCheckers{};
    };

    // `game` holds the board; its markers call it back.
    BoardView(Game& game, const Pace& pace);

    // ---- Scene references (set by the board's scene builder)
    const engine::SceneObject* checkerPrefab = nullptr;
    engine::AudioSource* bounceSound = nullptr;  // a checker lands
    DiceCup cupAndDice;
    MoveMarkers markers;

    const CheckerFlight& Flight() const { return flight_; }
    const CheckerLayout& Layout() const { return layout_; }

    // ---- Scene places
    engine::Vec3 GetPosition(int pointNo, int index) const;
    engine::Vec3 GetBarPos(bool player1, int index) const;
    engine::Vec3 GetBearPos(bool player1, int index) const;

    // ---- The 30 checkers
    // Before the first frame: measures the checker, creates the 30 checkers and their
    // starting arrangement.
    void CreateCheckers();
    // At a match start: every checker off the board, the registry at the default slots, the
    // pairs to fly in.
    void PlaceCheckersForMatch();
    // On leaving a match: the pairs fly off from where each checker stands.
    void LeaveBoard();
    // Starts pair i flying in or off.
    void StartPair(std::size_t i) { layout_.initialPosValue[i].Start(); }
    void ShowCheckers(bool show);
    // In match play the checkers on the bar leave its middle to the cube.
    void MakeRoomForCube(bool room);
    // A match gone back into: every checker where `board` has it, at rest, in the registry.
    void PlaceCheckersOn(const Board& board);
    // The checker of an undone move (and a checker it hit) fly back; the registry follows.
    void TakeBackChecker(const Decision& undone);

    // ---- The flight of a move
    // Plans `move` of the side to move on `board` (before the move is applied) and starts it.
    void StartMove(const Move& move, const Board& board);
    // Each frame during a match: the pairs entering or leaving.
    void UpdatePairs(float dt);
    // Each frame of a hop-by-hop move; true when the checker has reached the move's end.
    bool UpdateHop(float dt, const Board& board, const Move& move);
    // Each frame of a direct flight; true when it has landed.
    bool UpdateDirectFlight(float dt);
    // The travelling checker has arrived: the registry takes it (`board` before the move).
    void RecordLanding(const Move& move, const Board& board);
    // Stops a flight where it is: nothing lands afterwards.
    void EndFlight() { flight_.End(); }

private:
    friend class GameTestAccess;

    void StartMovingChecker(const Board& board, const Move& move);
    void AssignMoveBarChecker(int index, const Board& board);
    void MoveChecker(float height, bool doBounce);
    void MoveBarChecker();
    void PlayLandingSound();

    engine::Component& host_;
    const Pace& pace_;
    CheckerFlight flight_;
    CheckerLayout layout_;
};

}  // namespace bg
