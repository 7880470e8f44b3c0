#include "game/FeedbackPlacement.h"

#include <algorithm>
#include <cmath>

#include "game/UiLayout.h"

namespace bg::feedback {

namespace {

using engine::Vec2;

Box Around(Vec2 centre, Vec2 size) {
    return {centre - 0.5f * size, centre + 0.5f * size};
}

Vec2 Inside(Vec2 centre, Vec2 canvas, Vec2 size) {
    const Vec2 low = 0.5f * size + ui::kMargin;
    return glm::clamp(centre, low, glm::max(low, canvas - low));
}

// Moves the plate along one axis (0 x, 1 y) off each box it overlaps, towards the middle of
// the canvas, a few times at most (boxes along one edge lie in a row).
Vec2 OffBoxes(Vec2 centre, Vec2 size, int axis, float middle, std::span<const Box> avoid) {
    for (int round = 0; round < 4; ++round) {
        bool moved = false;
        for (const Box& box : avoid) {
            const Box plate = Around(centre, size);
            if (!plate.Overlaps(box)) {
                continue;
            }
            centre[axis] = centre[axis] < middle ? box.max[axis] + ui::kGap + 0.5f * size[axis]
                                                 : box.min[axis] - ui::kGap - 0.5f * size[axis];
            moved = true;
        }
        if (!moved) {
            break;
        }
    }
    return centre;
}

}  // namespace

Vec2 PipPlateCentre(Vec2 tray, Vec2 edge, const Box& board, Vec2 canvas, Vec2 size,
                    std::span<const Box> avoid, std::span<const Box> plates) {
    // A centre moved across the screen, off the boxes in its row; where the row has no room
    // left beside one of them (the end card between games), under or over it instead.
    const auto alongTheRow = [&](Vec2 centre) {
        const Vec2 inRow = Inside(
            OffBoxes(Inside(centre, canvas, size), size, 0, 0.5f * canvas.x, avoid), canvas, size);
        return Inside(OffBoxes(inRow, size, 1, 0.5f * canvas.y, avoid), canvas, size);
    };
    const Vec2 topMiddle(0.5f * canvas.x, canvas.y - ui::kMargin - 0.5f * size.y);
    const Vec2 outwards = edge - tray;
    if (std::abs(outwards.x) >= std::abs(outwards.y)) {
        const bool right = outwards.x > 0.0f;
        const float room = right ? canvas.x - edge.x : edge.x;
        if (room >= size.x + ui::kGap + ui::kMargin) {
            const float x =
                right ? edge.x + ui::kGap + 0.5f * size.x : edge.x - ui::kGap - 0.5f * size.x;
            const Vec2 beside = Inside({x, tray.y}, canvas, size);
            return Inside(OffBoxes(beside, size, 1, 0.5f * canvas.y, avoid), canvas, size);
        }
    } else {
        // A picture turned a quarter turn: the tray's side of the box is above or below it,
        // so the plate stands past the box there, clear of the checkers borne off; where that
        // row is full (the emoji choice and the other plate), at the top edge's middle.
        const bool below = outwards.y < 0.0f;
        const float room = below ? board.min.y : canvas.y - board.max.y;
        if (room >= size.y + ui::kGap + ui::kMargin) {
            const float y = below ? board.min.y - ui::kGap - 0.5f * size.y
                                  : board.max.y + ui::kGap + 0.5f * size.y;
            const Vec2 past = alongTheRow({tray.x, y});
            const Box plate = Around(past, size);
            const auto overlaps = [&plate](const Box& box) { return plate.Overlaps(box); };
            const bool clear = std::none_of(avoid.begin(), avoid.end(), overlaps) &&
                               std::none_of(plates.begin(), plates.end(), overlaps);
            return clear ? past : alongTheRow(topMiddle);
        }
    }
    const bool lower = tray.y < board.Centre().y;
    return alongTheRow(lower ? Vec2(0.5f * canvas.x, board.min.y - ui::kGap - 0.5f * size.y)
                             : topMiddle);
}

}  // namespace bg::feedback
