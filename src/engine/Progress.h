// An animation progress value: 1 means idle, Start sets 0, Advance moves it towards 1 at a
// rate per second and clamps it there.
#pragma once

#include <algorithm>

namespace bg::engine {

struct Progress {
    float value = 1.0f;

    void Start() { value = 0.0f; }
    bool Running() const { return value < 1.0f; }
    // Returns true in the call that brings the value to exactly 1.
    bool Advance(float ratePerSecond, float dt) {
        if (value >= 1.0f) {
            return false;
        }
        value = std::min(1.0f, value + ratePerSecond * dt);
        return value >= 1.0f;
    }
};

}  // namespace bg::engine
