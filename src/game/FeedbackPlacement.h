// FeedbackPlacement: where a side's pip plate stands on screen, worked out from where the
// board and that side's tray appear. Canvas units, origin bottom-left, y up. Pure geometry,
// so that every arrangement can be tried without a scene.
#pragma once

#include <span>

#include "engine/Math.h"

namespace bg::feedback {

struct Box {
    engine::Vec2 min{0.0f};
    engine::Vec2 max{0.0f};

    engine::Vec2 Centre() const { return 0.5f * (min + max); }
    bool Overlaps(const Box& other) const {
        return min.x < other.max.x && other.min.x < max.x && min.y < other.max.y &&
               other.min.y < max.y;
    }
};

// The centre of a plate of `size` for the tray seen at `tray`, whose side of the box is
// seen at `edge` (the box's outer edge at the tray's middle). Beside that edge, at the
// tray's height, when the screen leaves room there (a landscape screen); where the edge
// lies above or below the tray (a picture turned a quarter turn), past that end of the box
// (`board`, where the whole box is seen) at the tray's place across the screen, when the
// screen leaves room there; else under the box for the tray lower on screen and at the
// middle of the top edge for the other (a portrait screen). Always inside the canvas, and
// moved along the edge it stands by off every box of `avoid` (the buttons and bubbles along
// the screen's edges). Past the box's end it also keeps clear of `plates` (those placed
// already, in the same row there); where that row has no room left, at the top edge's middle.
engine::Vec2 PipPlateCentre(engine::Vec2 tray, engine::Vec2 edge, const Box& board,
                            engine::Vec2 canvas, engine::Vec2 size, std::span<const Box> avoid,
                            std::span<const Box> plates = {});

}  // namespace bg::feedback
