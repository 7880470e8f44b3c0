// Loops over float arrays in fixed blocks of kBlock, the form the compiler turns into
// vector instructions at every optimisation level the project builds with (a loop with
// an unknown count is left scalar at -O2). Hidden layers are whole blocks.
#pragma once

#include <cstddef>

namespace bg {

inline constexpr int kBlock = 8;

// y[i] += a * x[i] for i < count; count is a multiple of kBlock.
inline void AddScaledBlocks(float* __restrict y, const float* __restrict x, float a,
                            std::size_t count) {
    for (std::size_t i = 0; i < count; i += kBlock) {
        for (int k = 0; k < kBlock; ++k) {
            y[i + k] += a * x[i + k];
        }
    }
}

// The sum of x[i] * y[i] for i < count; count is a multiple of kBlock.
inline float DotBlocks(const float* __restrict x, const float* __restrict y, std::size_t count) {
    float lanes[kBlock] = {};
    for (std::size_t i = 0; i < count; i += kBlock) {
        for (int k = 0; k < kBlock; ++k) {
            lanes[k] += x[i + k] * y[i + k];
        }
    }
    float sum = 0.0f;
    for (int k = 0; k < kBlock; ++k) {
        sum += lanes[k];
    }
    return sum;
}

// y[i] = 1/2 + y[i] / (2 (1 + |y[i]|)) for i < count; count is a multiple of kBlock.
inline void SquashBlocks(float* y, std::size_t count) {
    for (std::size_t i = 0; i < count; i += kBlock) {
        for (int k = 0; k < kBlock; ++k) {
            const float x = y[i + k];
            y[i + k] = 0.5f + 0.5f * x / (1.0f + (x < 0.0f ? -x : x));
        }
    }
}

// y[i] += a * x[i] for any count.
inline void AddScaled(float* __restrict y, const float* __restrict x, float a, std::size_t count) {
    const std::size_t whole = count - count % kBlock;
    AddScaledBlocks(y, x, a, whole);
    for (std::size_t i = whole; i < count; ++i) {
        y[i] += a * x[i];
    }
}

// y[i] *= a for any count.
inline void Scale(float* y, float a, std::size_t count) {
    const std::size_t whole = count - count % kBlock;
    for (std::size_t i = 0; i < whole; i += kBlock) {
        for (int k = 0; k < kBlock; ++k) {
            y[i + k] *= a;
        }
    }
    for (std::size_t i = whole; i < count; ++i) {
        y[i] *= a;
    }
}

}  // namespace bg
