// Picture: a screenshot read back from its PNG file, with the few measures the end-to-end
// tests judge a frame by.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace bg::e2e {

class Picture {
public:
    // Throws std::runtime_error when the file cannot be read.
    explicit Picture(const std::string& path);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Mean red, green, blue (0-255) of the square of side 2r+1 around (x, y), clipped.
    std::array<double, 3> MeanAround(int x, int y, int r) const;
    // Brightness 0-255 of the same square.
    double BrightnessAround(int x, int y, int r) const;
    // How many different colours (reduced to 4 bits per channel) the picture holds.
    int DistinctColours() const;
    // Share of pixels in the rectangle that differ clearly from `colour`.
    double ShareDifferentFrom(std::array<double, 3> colour, int x0, int y0, int x1, int y1) const;
    // Share of pixels in the rectangle that match the predicate on (r, g, b).
    template <typename Predicate>
    double Share(Predicate matches, int x0, int y0, int x1, int y1) const {
        int hits = 0;
        int total = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const unsigned char* p = At(x, y);
                hits += matches(p[0], p[1], p[2]) ? 1 : 0;
                ++total;
            }
        }
        return total > 0 ? static_cast<double>(hits) / total : 0.0;
    }

private:
    const unsigned char* At(int x, int y) const {
        return &pixels_[(static_cast<size_t>(y) * width_ + x) * 3];
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<unsigned char> pixels_;
};

// Fails the test unless the frame shows something: many colours, not one flat fill.
void ExpectDrawn(const Picture& picture, const std::string& what);

}  // namespace bg::e2e
