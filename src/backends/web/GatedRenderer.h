// GatedRenderer: passes frames to the real renderer only while open. The page's frame loop
// steps the game several times per browser frame when asked to (tests), and only the last
// of those steps needs drawing.
#pragma once

#include "engine/Renderer.h"

namespace bg::platform::web {

class GatedRenderer : public engine::Renderer {
public:
    explicit GatedRenderer(engine::Renderer& renderer) : renderer_(renderer) {}
    void Render(const engine::DrawList& frame) override;
    void SetOpen(bool open) { open_ = open; }

private:
    engine::Renderer& renderer_;
    bool open_ = true;
};

}  // namespace bg::platform::web
