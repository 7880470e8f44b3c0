/*
 * Maps a progress value to a point between start and end, with Ease choosing the curve by enum.
 * Each function is stateless and scales a unit curve by end - start, so a falling range works too.
 * Nothing clamps the value; callers keep it within 0..1.
 */
#include "engine/Easing.h"

#include <cmath>

namespace bg::engine {
namespace {
constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kBackC1 = 1.70158f;
constexpr float kBackC3 = 2.70158f;
}  // namespace

float EaseLinear(float start, float end, float value) {
    return start + (end - start) * value;
}

float EaseInSine(float start, float end, float value) {
    const float delta = end - start;
    return delta - delta * std::cos(value * kHalfPi) + start;
}

float EaseOutSine(float start, float end, float value) {
    const float delta = end - start;
    return delta * std::sin(value * kHalfPi) + start;
}

float EaseInOutSine(float start, float end, float value) {
    const float delta = end - start;
    // At value 0.5 the cosine is about 0, so the factor is -0.5 * -1 = 0.5, the midpoint.
    return start + (delta * -0.5f) * (std::cos(value * kPi) - 1.0f);
}

float EaseInBack(float start, float end, float value) {
    const float delta = end - start;
    // Dips below the start first: from 0 to 1, value 0.5 gives about -0.088. The two constants
    // differ by exactly 1, which makes the curve land on the end at value 1.
    return delta * value * value * (kBackC3 * value - kBackC1) + start;
}

float EaseOutBack(float start, float end, float value) {
    const float delta = end - start;
    // Mirrors the in-back curve by measuring from the end, so it overshoots: from 0 to 1, value
    // 0.5 gives about 1.088.
    const float u = value - 1.0f;
    return delta * (u * u * (kBackC3 * u + kBackC1) + 1.0f) + start;
}

float Ease(Easing curve, float start, float end, float value) {
    switch (curve) {
        case Easing::InSine:
            return EaseInSine(start, end, value);
        case Easing::OutSine:
            return EaseOutSine(start, end, value);
        case Easing::InOutSine:
            return EaseInOutSine(start, end, value);
        case Easing::InBack:
            return EaseInBack(start, end, value);
        case Easing::OutBack:
            return EaseOutBack(start, end, value);
        case Easing::Linear:
            // Leaves the switch so that an enum value matching no case also ends up linear.
            break;
    }
    return EaseLinear(start, end, value);
}

}  // namespace bg::engine
