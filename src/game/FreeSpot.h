// FreeSpot: where a plate that comes and goes over a match (a side's name, the no-move
// notice) can stand on screen covering nothing: inside the canvas, off the box as it is seen
// (where every checker, marker and die lies) and off what else is shown. Canvas units, origin
// bottom-left, y up. Pure geometry, so that every arrangement can be tried without a scene.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "engine/Math.h"
#include "game/FeedbackPlacement.h"

namespace bg::feedback {

// A convex outline: its corners in counter-clockwise order.
struct Outline {
    std::array<engine::Vec2, 8> corners{};
    std::size_t count = 0;

    std::span<const engine::Vec2> Corners() const { return {corners.data(), count}; }
    bool Overlaps(const Box& box) const;
    // The outline's box: the smallest box around it.
    Box Bounds() const;
};

// The convex outline around `points` (at most eight, as a box's corners seen on screen).
Outline OutlineAround(std::span<const engine::Vec2> points);

// What a plate keeps clear of.
struct Surroundings {
    engine::Vec2 canvas{0.0f};
    Outline board;               // the box as it is seen
    std::span<const Box> avoid;  // the buttons, plates and bubbles shown
};

// A plate with room round it: inside the canvas by the margin, and off the board and every
// box to avoid by the gap.
bool Clear(const Box& plate, const Surroundings& around);

// A plate's place and its size there.
struct Spot {
    engine::Vec2 centre{0.0f};
    engine::Vec2 size{0.0f};

    Box Area() const { return {centre - 0.5f * size, centre + 0.5f * size}; }
};

// The clear place nearest `by` (what the plate belongs with) for a plate of `size`, made
// narrower, down to `minWidth` (none narrower for a `minWidth` of its width), where none is
// clear at its full width. Places are tried in
// rings round `by`, a few units apart; of a ring's clear places, the one whose centre lies
// nearest `by`'s. Nothing when no place is clear at any width.
std::optional<Spot> NearestClearSpot(engine::Vec2 size, float minWidth, const Box& by,
                                     const Surroundings& around);

// NearestClearSpot for one plate, remembered: asked the same as the last time (nothing on
// screen has moved), it answers at once.
class SpotMemo {
public:
    std::optional<Spot> Nearest(engine::Vec2 size, float minWidth, const Box& by,
                                const Surroundings& around);

private:
    bool Same(engine::Vec2 size, float minWidth, const Box& by, const Surroundings& around) const;

    bool asked_ = false;
    engine::Vec2 size_{0.0f};
    float minWidth_ = 0.0f;
    Box by_;
    engine::Vec2 canvas_{0.0f};
    Outline board_;
    std::vector<Box> avoid_;  // keeps its memory: a steady frame allocates nothing
    std::optional<Spot> answer_;
};

}  // namespace bg::feedback
