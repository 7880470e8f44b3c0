// IconCanvas: a small RGBA canvas that paints anti-aliased filled shapes (circles,
// rings, rounded rectangles, polygons, thick lines and arcs) by counting covered
// sub-samples. Used by the build-time icon tool; never linked into the game.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

struct Rgba {
    float r, g, b, a;
};

class IconCanvas {
public:
    using Point = std::pair<float, float>;

    explicit IconCanvas(int size);

    // Coordinates are in a unit square: (0, 0) top left, (1, 1) bottom right.
    void FillCircle(float cx, float cy, float radius, Rgba colour);
    void FillRing(float cx, float cy, float inner, float outer, Rgba colour);
    void FillRoundedRect(float x0, float y0, float x1, float y1, float radius, Rgba colour);
    void FillPolygon(const std::vector<Point>& points, Rgba colour);
    void StrokeLine(float x0, float y0, float x1, float y1, float width, Rgba colour);
    // Arc of a circle from angle a0 to a1 (radians, 0 = right, clockwise on screen).
    void StrokeArc(float cx, float cy, float radius, float a0, float a1, float width, Rgba colour);

    bool WritePng(const std::string& path) const;

private:
    // Blends `colour` over every pixel by the fraction of its sub-samples inside `inside`.
    void Fill(const std::function<bool(float, float)>& inside, Rgba colour);

    int size_;
    std::vector<float> pixels_;  // straight RGBA, 0..1
};
