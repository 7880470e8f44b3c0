// Anti-aliased shape painting for the build-time icon tool.
#include "IconCanvas.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

namespace {

// Shapes are painted by testing points. Each public fill or stroke method wraps its geometry in a
// yes/no test and hands it to Fill, which samples every pixel and blends the colour over pixels_.
// Calls therefore stack in order, a later shape lying over earlier ones. Colours stay as
// straight-alpha floats until WritePng turns them into bytes.
constexpr int kSubSamples = 4;  // per axis, so 16 samples per pixel
constexpr float kPi = 3.14159265f;

// Clamping t to the segment makes the nearest point an end point beyond either end, so strokes get
// round caps. A zero-length segment keeps t at 0 and measures to its single point.
float DistanceToSegment(float px, float py, float x0, float y0, float x1, float y1) {
    const float dx = x1 - x0;
    const float dy = y1 - y0;
    const float lengthSquared = dx * dx + dy * dy;
    float t = lengthSquared > 0 ? ((px - x0) * dx + (py - y0) * dy) / lengthSquared : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    return std::hypot(px - (x0 + t * dx), py - (y0 + t * dy));
}

}  // namespace

IconCanvas::IconCanvas(int size) : size_(size), pixels_(static_cast<size_t>(size) * size * 4, 0) {}

void IconCanvas::Fill(const std::function<bool(float, float)>& inside, Rgba colour) {
    for (int y = 0; y < size_; ++y) {
        for (int x = 0; x < size_; ++x) {
            int hits = 0;
            for (int sy = 0; sy < kSubSamples; ++sy) {
                for (int sx = 0; sx < kSubSamples; ++sx) {
                    // Samples sit at the middle of their sub-cells: the first in pixel 0 lies
                    // 0.125 pixels in.
                    const float u = (x + (sx + 0.5f) / kSubSamples) / size_;
                    const float v = (y + (sy + 0.5f) / kSubSamples) / size_;
                    hits += inside(u, v) ? 1 : 0;
                }
            }
            if (hits == 0) {
                continue;
            }
            const float a = colour.a * hits / (kSubSamples * kSubSamples);
            float* p = &pixels_[(static_cast<size_t>(y) * size_ + x) * 4];
            // Source-over blending on straight alpha: colours are weighted by alpha, then divided
            // by the result. White with 8 of 16 hits on an empty pixel gives alpha 0.5 and still
            // full white, not grey.
            const float outA = a + p[3] * (1 - a);
            // A fully transparent colour on an empty pixel would otherwise divide by zero.
            if (outA <= 0) {
                continue;
            }
            p[0] = (colour.r * a + p[0] * p[3] * (1 - a)) / outA;
            p[1] = (colour.g * a + p[1] * p[3] * (1 - a)) / outA;
            p[2] = (colour.b * a + p[2] * p[3] * (1 - a)) / outA;
            p[3] = outA;
        }
    }
}

void IconCanvas::FillCircle(float cx, float cy, float radius, Rgba colour) {
    Fill([=](float u, float v) { return std::hypot(u - cx, v - cy) <= radius; }, colour);
}

void IconCanvas::FillRing(float cx, float cy, float inner, float outer, Rgba colour) {
    Fill(
        [=](float u, float v) {
            const float d = std::hypot(u - cx, v - cy);
            return d >= inner && d <= outer;
        },
        colour);
}

void IconCanvas::FillRoundedRect(float x0, float y0, float x1, float y1, float radius,
                                 Rgba colour) {
    Fill(
        [=](float u, float v) {
            // qx and qy are zero except beyond the rectangle shrunk by the radius, so the distance
            // test only trims corners.
            const float qx = std::max({x0 + radius - u, u - (x1 - radius), 0.0f});
            const float qy = std::max({y0 + radius - v, v - (y1 - radius), 0.0f});
            return u >= x0 && u <= x1 && v >= y0 && v <= y1 && std::hypot(qx, qy) <= radius;
        },
        colour);
}

void IconCanvas::FillPolygon(const std::vector<Point>& points, Rgba colour) {
    Fill(
        [&points](float u, float v) {
            // Even-odd crossing test.
            bool inside = false;
            for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
                const auto [xi, yi] = points[i];
                const auto [xj, yj] = points[j];
                // The edge must straddle v, so yj - yi is never zero here.
                if ((yi > v) != (yj > v) && u < (xj - xi) * (v - yi) / (yj - yi) + xi) {
                    inside = !inside;
                }
            }
            return inside;
        },
        colour);
}

void IconCanvas::StrokeLine(float x0, float y0, float x1, float y1, float width, Rgba colour) {
    Fill([=](float u, float v) { return DistanceToSegment(u, v, x0, y0, x1, y1) <= width / 2; },
         colour);
}

void IconCanvas::StrokeArc(float cx, float cy, float radius, float a0, float a1, float width,
                           Rgba colour) {
    Fill(
        [=](float u, float v) {
            const float d = std::hypot(u - cx, v - cy);
            if (std::abs(d - radius) > width / 2) {
                return false;
            }
            float a = std::atan2(v - cy, u - cx);
            // atan2 returns -pi to pi, so the angle is lifted by whole turns to reach a0. For an
            // arc from 0.78 pi to 1.22 pi, -0.9 pi becomes 1.1 pi and counts.
            while (a < a0) {
                a += 2 * kPi;
            }
            return a <= a1;
        },
        colour);
}

bool IconCanvas::WritePng(const std::string& path) const {
    std::vector<uint8_t> bytes(pixels_.size());
    for (size_t i = 0; i < pixels_.size(); ++i) {
        bytes[i] = static_cast<uint8_t>(std::lround(std::clamp(pixels_[i], 0.0f, 1.0f) * 255));
    }
    return stbi_write_png(path.c_str(), size_, size_, 4, bytes.data(), size_ * 4) != 0;
}
