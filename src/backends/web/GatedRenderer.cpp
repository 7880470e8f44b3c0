/*
 * Forwards a frame while open; otherwise drops it without queueing.
 */
#include "backends/web/GatedRenderer.h"

namespace bg::platform::web {

void GatedRenderer::Render(const engine::DrawList& frame) {
    if (open_) {
        renderer_.Render(frame);
    }
}

}  // namespace bg::platform::web
