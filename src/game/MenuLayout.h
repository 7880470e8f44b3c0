// MenuLayout: the setup screen's column in canvas units (UiLayout.h), shared by the menu's
// scene builder and the setup choices' builder that places its choices around that column,
// and the colours and words' size the two share.
#pragma once

#include "engine/Math.h"
#include "game/UiLayout.h"

namespace bg {

constexpr engine::Vec2 kFieldSize{300.0f, 48.0f};
constexpr float kPlayButtonSize = 80.0f;
// The second field: name field 2 or the join-code field (never both).
constexpr float kSecondFieldY = 56.0f;
constexpr float kPlayButtonY = -40.0f;
// Between the keys of the keypad and between a choice's caption and its buttons.
constexpr float kKeyGap = 4.0f;
constexpr float kChoiceButtonFontSize = 18.0f;

constexpr engine::Color kLightText{1.0f, 1.0f, 1.0f, 1.0f};
// A chosen choice's button, and the message screen's retry button.
constexpr engine::Color kChoiceOn{0.80f, 0.58f, 0.20f, 0.95f};

}  // namespace bg
