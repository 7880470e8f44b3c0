// MarkerPulse: the beat the board's markers share. A marker's phase t grows by 8.5 per second
// (a sine cycle about every 0.74 s); the checker and destination markers pulse in the
// board's plane with it and the bear-off arrow bobs with it.
#pragma once

namespace bg::engine {
class Transform;
}

namespace bg {

inline constexpr float kMarkerPhaseRate = 8.5f;  // phase per second

// Advances `t` by one frame and scales `transform` in the board's plane to
// base + amplitude * sin(t); its height stays 1.
void Pulse(engine::Transform& transform, float& t, float dt, float base, float amplitude);

}  // namespace bg
