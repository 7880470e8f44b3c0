// How a surface looks: a colour, an optional picture (texture) by name, whether it is
// drawn as transparent (blended, after the opaque surfaces) and whether it is an overlay
// (transparent, drawn last, and seen through whatever lies less than `overlayReach` in front
// of it: a marker under a stack of checkers stays seen, while anything held higher, the dice
// cup over the board, hides it). Plain data, copied per renderer, so changing one object's
// colour leaves the others alone.
#pragma once

#include <string>
#include <utility>

#include "engine/Math.h"

namespace bg::engine {

struct Material {
    Material() = default;
    Material(std::string name, Color color, std::string texture = "", bool transparent = false)
        : name(std::move(name)),
          color(color),
          texture(std::move(texture)),
          transparent(transparent) {}

    std::string name;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    std::string texture;  // picture name; empty = none
    bool transparent = false;
    bool overlay = false;
    float overlayReach = 0.0f;  // world units along the line of sight
    float smoothness = 0.5f;    // 0 = matte, 1 = shiny; a hint for the renderer
};

}  // namespace bg::engine
