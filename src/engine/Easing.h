// The easing curves of the animations: value runs 0..1 from `start` to `end`. Constants are
// single precision as the curves are specified (pi = 3.1415927, pi/2 = 1.5707964).
#pragma once

namespace bg::engine {

enum class Easing { Linear, InSine, OutSine, InOutSine, InBack, OutBack };

float EaseLinear(float start, float end, float value);
float EaseInSine(float start, float end, float value);
float EaseOutSine(float start, float end, float value);
float EaseInOutSine(float start, float end, float value);
float EaseInBack(float start, float end, float value);
float EaseOutBack(float start, float end, float value);
float Ease(Easing curve, float start, float end, float value);

}  // namespace bg::engine
