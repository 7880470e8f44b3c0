// A renderer that draws nothing and counts what it was given; the engine keeps the last
// draw list itself for queries.
#pragma once

#include <cstddef>

#include "engine/Renderer.h"

namespace bg::platform {

class RecordingRenderer : public engine::Renderer {
public:
    void Render(const engine::DrawList& frame) override {
        ++frames;
        lastMeshCount = frame.meshes.size();
        lastUiCount = frame.ui.size();
    }
    std::size_t frames = 0;
    std::size_t lastMeshCount = 0;
    std::size_t lastUiCount = 0;
};

}  // namespace bg::platform
