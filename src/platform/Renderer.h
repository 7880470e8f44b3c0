// Draws one frame. The engine hands over the camera, every shown mesh renderer with its
// world matrix and every shown UI element in draw order; pictures and fonts are referred to
// by name and resolved by the backend. Must not keep pointers from the draw list past the
// call: they are valid for this frame only.
#pragma once

#include "engine/DrawList.h"

namespace bg::platform {

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void Render(const engine::DrawList& frame) = 0;
};

}  // namespace bg::platform
