// GatedRenderer: passes frames to the real renderer only while open. The page's frame loop
// steps the game several times per browser frame when asked to (tests), and only the last
// of those steps needs drawing.
#pragma once

#include "platform/Renderer.h"

namespace bg::platform::web {

class GatedRenderer : public Renderer {
public:
    explicit GatedRenderer(Renderer& renderer) : renderer_(renderer) {}
    void Render(const engine::DrawList& frame) override;
    void SetOpen(bool open) { open_ = open; }

private:
    Renderer& renderer_;
    bool open_ = true;
};

}  // namespace bg::platform::web
