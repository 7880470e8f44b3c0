// A picture on a UI node, stretched over its rectangle and tinted by `color`. The picture is
// a name the renderer resolves (empty = a plain rectangle of `color`). Catches taps unless
// `raycastTarget` is false.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace bg::engine {

class Image : public CopyableComponent<Image> {
public:
    std::string picture;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    bool raycastTarget = true;

    Image() = default;
    explicit Image(std::string picture) : picture(std::move(picture)) {}
};

}  // namespace bg::engine
