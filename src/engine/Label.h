// A text label on a UI node: UTF-8 text drawn in the node's rectangle. The font size is the
// em in canvas units, the same for every script; text that does not fit the rectangle
// (wrapped to its width) is drawn smaller, down to `minFontSize` points (not below what a
// reader needs), and then as it comes.
// `font` names a font the renderer knows (empty = the default font).
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/TextAlignment.h"

namespace bg::engine {

class Label : public CopyableComponent<Label> {
public:
    std::string text;
    float fontSize = 36.0f;
    float minFontSize = 14.0f;  // points
    Color color{0.0f, 0.0f, 0.0f, 1.0f};
    TextAlignment alignment;
    std::string font;
    bool raycastTarget = false;  // a label does not catch taps unless asked to

    Label() = default;
    explicit Label(std::string text, float fontSize = 36.0f)
        : text(std::move(text)), fontSize(fontSize) {}
};

}  // namespace bg::engine
