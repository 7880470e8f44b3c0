// Renderer: what a platform backend implements to draw one frame. It lives with the engine
// because it takes the engine's DrawList; the platform interfaces below the engine know
// nothing of it. The engine hands over the camera, every shown mesh renderer with its
// world matrix and every shown UI element in draw order; pictures and fonts are referred to
// by name and resolved by the backend. Must not keep pointers from the draw list past the
// call: they are valid for this frame only.
#pragma once

#include "engine/DrawList.h"

namespace bg::engine {

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void Render(const DrawList& frame) = 0;
};

}  // namespace bg::engine
