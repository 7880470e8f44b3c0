// GamePalette: the few colours that make the game's look, shared by its screens and
// models: the dark card, the gold of rims and frames, and the two golds of its texts.
#pragma once

#include "engine/Math.h"

namespace bg {

constexpr engine::Color kCardNavy{0.09f, 0.13f, 0.18f, 1.0f};
constexpr engine::Color kRimGold{0.93f, 0.70f, 0.20f, 1.0f};
constexpr engine::Color kTitleGold{0.98f, 0.84f, 0.45f, 1.0f};
constexpr engine::Color kHeadlineGold{1.0f, 0.92f, 0.55f, 1.0f};

constexpr engine::Color WithAlpha(engine::Color color, float alpha) {
    return {color.r, color.g, color.b, alpha};
}

}  // namespace bg
