/*
 * Paints a number centred on a bordered plate, in canvas coordinates that run from 0 to 1. Draw
 * lays down the plate, splits the value into decimal digits and steps a pen position from left to
 * right; Digit builds each character from lines and arcs scaled to its box.
 */
#include "CubeFaces.h"

#include <string>

namespace cube_faces {

namespace {

constexpr float kPi = 3.14159265f;
constexpr Rgba kIvory{0.95f, 0.92f, 0.84f, 1};
constexpr Rgba kInk{0.12f, 0.10f, 0.09f, 1};
constexpr Rgba kBorder{0.78f, 0.72f, 0.60f, 1};

// One digit in the box from (x, y), `w` wide and `h` high (y down), strokes `t` thick.
void Digit(IconCanvas& c, char digit, float x, float y, float w, float h, float t) {
    const float cx = x + 0.5f * w;
    switch (digit) {
        case '1':
            c.StrokeLine(cx + 0.1f * w, y, cx + 0.1f * w, y + h, t, kInk);
            c.StrokeLine(cx + 0.1f * w, y, cx - 0.3f * w, y + 0.22f * h, t, kInk);
            break;
        case '2': {
            const float r = 0.42f * w;
            const float cy = y + r;
            c.StrokeArc(cx, cy, r, -kPi, 0.25f * kPi, t, kInk);
            // The arc ends at a quarter of pi, and 0.707 is the sine and cosine of that angle, so
            // the diagonal starts exactly where the arc stops.
            c.StrokeLine(cx + 0.707f * r, cy + 0.707f * r, x + 0.05f * w, y + h, t, kInk);
            c.StrokeLine(x + 0.05f * w, y + h, x + w, y + h, t, kInk);
            break;
        }
        case '3': {
            const float upper = 0.24f * h;
            const float lower = 0.27f * h;
            c.StrokeArc(cx, y + upper, upper, -0.85f * kPi, 0.5f * kPi, t, kInk);
            c.StrokeArc(cx, y + h - lower, lower, -0.5f * kPi, 0.85f * kPi, t, kInk);
            break;
        }
        case '4':
            c.StrokeLine(x + 0.72f * w, y, x, y + 0.66f * h, t, kInk);
            c.StrokeLine(x, y + 0.66f * h, x + w, y + 0.66f * h, t, kInk);
            c.StrokeLine(x + 0.72f * w, y + 0.3f * h, x + 0.72f * w, y + h, t, kInk);
            break;
        case '6': {
            const float r = 0.3f * h;
            const float cy = y + h - r;
            c.StrokeArc(cx, cy, r, 0.0f, 2.0f * kPi, t, kInk);
            // Centre offset 0.9r minus radius 1.9r gives cx - r, the bowl's leftmost point, so the
            // stem grows out of the bowl without a kink.
            c.StrokeArc(cx + 0.9f * r, cy, 1.9f * r, -kPi, -0.62f * kPi, t, kInk);
            break;
        }
        case '8': {
            const float upper = 0.22f * h;
            const float lower = 0.27f * h;
            // The loops' centre lines end at 0.44h and begin at 0.46h; the stroke is far thicker
            // than that gap, so they join.
            c.StrokeArc(cx, y + upper, upper, 0.0f, 2.0f * kPi, t, kInk);
            c.StrokeArc(cx, y + h - lower, lower, 0.0f, 2.0f * kPi, t, kInk);
            break;
        }
        // Any other digit leaves its box blank, though Draw still advances past it; the values in
        // kValues need only the digits handled above.
        default:
            break;
    }
}

}  // namespace

void Draw(IconCanvas& canvas, int value) {
    canvas.FillRoundedRect(0.0f, 0.0f, 1.0f, 1.0f, 0.08f, kBorder);
    // Painted over the border colour, so a frame 0.04 wide stays visible.
    canvas.FillRoundedRect(0.04f, 0.04f, 0.96f, 0.96f, 0.06f, kIvory);
    const std::string digits = std::to_string(value);
    const float h = 0.5f;
    const float w = 0.26f;
    const float gap = 0.08f;
    const float width =
        static_cast<float>(digits.size()) * w + static_cast<float>(digits.size() - 1) * gap;
    // One digit starts at 0.37; two take 0.26 + 0.08 + 0.26 = 0.60 and start at 0.20.
    float x = 0.5f - 0.5f * width;
    for (const char digit : digits) {
        Digit(canvas, digit, x, 0.25f, w, h, 0.075f);
        x += w + gap;
    }
}

}  // namespace cube_faces
