// Clip synthesis: each clip is a sum of decaying partials and filtered noise.
#include "backends/desktop/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace bg::platform::desktop {

namespace {

constexpr float kTwoPi = 6.2831853f;

// A small deterministic noise source so every run sounds the same.
class Noise {
public:
    float Next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
    }

private:
    uint32_t state_ = 12345u;
};

std::vector<int16_t> Render(float seconds, const std::function<float(float)>& signal) {
    const int count = static_cast<int>(seconds * kSampleRate);
    std::vector<float> buffer(static_cast<size_t>(count));
    float peak = 1e-6f;
    for (int i = 0; i < count; ++i) {
        buffer[static_cast<size_t>(i)] = signal(static_cast<float>(i) / kSampleRate);
        peak = std::max(peak, std::abs(buffer[static_cast<size_t>(i)]));
    }
    // Normalise to -3 dB and fade the last 5 ms so no clip ends in a click.
    const float gain = 0.7f / peak;
    const int fade = std::min(count, kSampleRate / 200);
    std::vector<int16_t> samples(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        float v = buffer[static_cast<size_t>(i)] * gain;
        if (i >= count - fade) {
            v *= static_cast<float>(count - i) / static_cast<float>(fade);
        }
        samples[static_cast<size_t>(i)] =
            static_cast<int16_t>(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
    }
    return samples;
}

std::vector<int16_t> CupThump() {
    Noise noise;
    float low = 0.0f;
    return Render(0.22f, [&](float t) {
        // Noise through a one-pole low-pass, plus a falling low sine for the body.
        low += 0.08f * (noise.Next() - low);
        const float body = std::sin(kTwoPi * (95.0f * t - 60.0f * t * t)) * std::exp(-t * 22.0f);
        return low * 3.0f * std::exp(-t * 30.0f) + body;
    });
}

std::vector<int16_t> CheckerClick() {
    Noise noise;
    float previous = 0.0f;
    return Render(0.09f, [&](float t) {
        // High-passed noise for the contact, two wooden resonances.
        const float n = noise.Next();
        const float high = n - previous;
        previous = n;
        const float wood =
            std::sin(kTwoPi * 1750.0f * t) * 0.6f + std::sin(kTwoPi * 2630.0f * t) * 0.4f;
        return high * 0.5f * std::exp(-t * 160.0f) + wood * std::exp(-t * 70.0f);
    });
}

std::vector<int16_t> MatchWon() {
    // C5 E5 G5 C6, each 0.14 s apart, ringing out.
    constexpr float kNotes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    return Render(1.3f, [&](float t) {
        float v = 0.0f;
        for (int i = 0; i < 4; ++i) {
            const float start = 0.14f * static_cast<float>(i);
            if (t < start) {
                continue;
            }
            const float u = t - start;
            const float f = kNotes[i];
            const float tone = std::sin(kTwoPi * f * u) + 0.3f * std::sin(kTwoPi * 2.0f * f * u) +
                               0.1f * std::sin(kTwoPi * 3.0f * f * u);
            v += tone * std::exp(-u * 3.0f) * std::min(1.0f, u * 200.0f);
        }
        return v;
    });
}

std::vector<int16_t> EmojiPop() {
    return Render(0.12f, [](float t) {
        // Rising from 420 Hz to about 1300 Hz: phase is the integral of the frequency.
        const float phase = kTwoPi * (420.0f * t + 3700.0f * t * t);
        return std::sin(phase) * std::exp(-t * 30.0f) * std::min(1.0f, t * 400.0f);
    });
}

}  // namespace

std::vector<SoundClip> SynthesiseGameSounds() {
    return {{"cup", CupThump()},
            {"bounce", CheckerClick()},
            {"finish", MatchWon()},
            {"emoji", EmojiPop()}};
}

}  // namespace bg::platform::desktop
