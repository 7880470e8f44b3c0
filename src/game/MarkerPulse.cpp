/*
 * Swings a marker's x and z scale about base, using a phase the caller keeps between frames.
 */
#include "game/MarkerPulse.h"

#include <cmath>

#include "engine/Transform.h"

namespace bg {

void Pulse(engine::Transform& transform, float& t, float dt, float base, float amplitude) {
    t += kMarkerPhaseRate * dt;
    const float s = base + amplitude * std::sin(t);
    transform.localScale = {s, 1.0f, s};
}

}  // namespace bg
