// DiceCup: the cup and the two dice in the scene, staged for each throw: the dice placed on
// the mover's half (each side's opening die on its own half), the cup brought on from beside
// the board and lifted off again, the dice shown with the mover's colours and the face of
// their value, and slid off the board when the turn ends. The motion between these places
// runs each frame.
#pragma once

#include <array>

#include "engine/Material.h"
#include "engine/Math.h"
#include "engine/Progress.h"
#include "game/Pace.h"

namespace bg::engine {
class AudioSource;
class SceneObject;
}  // namespace bg::engine

namespace bg {

class Match;

class DiceCup {
public:
    // Places set by the throw, motion by the per-frame step.
    struct DiceStaging {
        engine::Vec3 cupPosWhite{0.0f};  // player 1's cup place, recorded before the first frame
        engine::Vec3 cupPos{0.0f};
        engine::Vec3 cupOffPos{0.0f};
        engine::Quat cupRot{1.0f, 0.0f, 0.0f, 0.0f};
        engine::Progress cupPosValue;
        bool cupOn = false;  // the cup is coming onto the board (true) or leaving it
        std::array<engine::Vec3, 2> dicePos{engine::Vec3(0.0f), engine::Vec3(0.0f)};
        std::array<engine::Vec3, 2> diceFromPos{engine::Vec3(0.0f), engine::Vec3(0.0f)};
        std::array<engine::Vec3, 2> diceOffPos{engine::Vec3(0.0f), engine::Vec3(0.0f)};
        engine::Progress dicePosValue;
        // Per side: (body, pips) of that side's dice; side 0 white on black, side 1 the reverse.
        std::array<std::array<engine::Material, 2>, 2> diceMats;
        std::array<int, 2> diceSide{0, 0};  // whose pair each die wears now
        float firstRollOffset = -0.05f;     // z of cup and dice during the opening roll
    };

    explicit DiceCup(const Pace& pace);

    // ---- Scene references (set by the board's scene builder)
    engine::SceneObject* cup = nullptr;
    std::array<engine::SceneObject*, 2> dice{nullptr, nullptr};
    engine::Material diceMatWhite;
    engine::Material diceMatBlack;
    engine::AudioSource* cupSound = nullptr;  // the cup lands

    const DiceStaging& Staging() const { return staging_; }
    // The world box the cup keeps within on its way on and off `side`'s half, turning as it
    // comes (the opening roll's place, nearer the player, included).
    struct Way {
        engine::Vec3 low{0.0f};
        engine::Vec3 high{0.0f};
    };
    static Way WayOf(int side);

    // Before the first frame: the cup's and dice's places and the dice materials.
    void RecordPlaces();

    // ---- One throw of `side` (0 player 1, 1 player 2)
    // The throw begins: the cup is to come on; the dice are placed without being shown.
    void BeginThrow(int side, bool openingRoll);
    // Where the dice of `side`'s throw lie, and where they slide off to.
    void PlaceDice(int side, bool openingRoll);
    // A match gone back into: the dice of the throw being played lie at rest, the cup away.
    void ShowAtRest(const Match& match);
    // Puts the cup beside the board and brings it on.
    void BringCupOn(int side, bool openingRoll);
    // Shows die i in the colours of `side` with the face of `value` on top.
    void ShowDie(int i, int side, int value);
    // Lifts the cup off the dice.
    void LiftCup();
    // Slides both dice off the board; HideDice when they have gone.
    void SlideDiceOff() { staging_.dicePosValue.Start(); }
    void HideDice();
    // Back in the menu: neither cup nor dice.
    void HideAll();

    // Each frame during a match; true in the frame the cup lands on the board.
    bool Update(float dt);

private:
    friend class GameTestAccess;

    void RotateDice(int i, int value);

    const Pace& pace_;
    DiceStaging staging_;
};

}  // namespace bg
