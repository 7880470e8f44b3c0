// Pace: how fast a match runs, the player's animation-speed preference. Normal keeps the
// match's own timings; fast runs every animation and wait of the match flow (the opening,
// throws, hops, changes of turn, the computer's pauses, the view switch and the return to
// the menu) in half the time. The idle pulses of markers, the emoji bubbles and the menu
// keep their pace. Stored under "AnimationSpeed" (0 normal, 1 fast).
#pragma once

namespace bg {

enum class AnimationSpeed { Normal = 0, Fast = 1 };

struct Pace {
    static constexpr const char* kPreferenceKey = "AnimationSpeed";
    static constexpr float kFastFactor = 0.5f;  // a fast match's durations, of normal's

    AnimationSpeed speed = AnimationSpeed::Normal;

    // A duration of the match flow at this pace.
    float Seconds(float normalSeconds) const {
        return speed == AnimationSpeed::Fast ? normalSeconds * kFastFactor : normalSeconds;
    }
    // A progress rate (per second) of the match flow at this pace.
    float Rate(float normalRatePerSecond) const {
        return speed == AnimationSpeed::Fast ? normalRatePerSecond / kFastFactor
                                             : normalRatePerSecond;
    }
};

}  // namespace bg
