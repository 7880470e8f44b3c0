/*
 * Decodes a PNG into one flat array, row by row with three bytes per pixel, and measures it by
 * averages, colour counts and shares of pixels. The constructor fills the size and the array, and
 * the measures only read them. ExpectDrawn combines two of these measures to tell a drawn frame
 * from a blank one.
 */
#include "Picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace bg::e2e {

Picture::Picture(const std::string& path) {
    int channels = 0;
    // The final 3 makes stb_image deliver red, green and blue whatever the file holds; channels
    // receives the file's own count.
    unsigned char* data = stbi_load(path.c_str(), &width_, &height_, &channels, 3);
    if (data == nullptr) {
        throw std::runtime_error("cannot read the picture " + path);
    }
    pixels_.assign(data, data + static_cast<size_t>(width_) * height_ * 3);
    stbi_image_free(data);
}

std::array<double, 3> Picture::MeanAround(int x, int y, int r) const {
    std::array<double, 3> sum{0, 0, 0};
    int count = 0;
    // Clipping shrinks the count as well as the sum: radius 2 around (0, 0) averages 9 pixels, not
    // 25. A square wholly outside the picture gives zeros.
    for (int yy = std::max(0, y - r); yy <= std::min(height_ - 1, y + r); ++yy) {
        for (int xx = std::max(0, x - r); xx <= std::min(width_ - 1, x + r); ++xx) {
            const unsigned char* p = At(xx, yy);
            for (int c = 0; c < 3; ++c) {
                sum[c] += p[c];
            }
            ++count;
        }
    }
    for (double& c : sum) {
        c = count > 0 ? c / count : 0.0;
    }
    return sum;
}

double Picture::BrightnessAround(int x, int y, int r) const {
    const auto mean = MeanAround(x, y, r);
    return (mean[0] + mean[1] + mean[2]) / 3.0;
}

int Picture::DistinctColours() const {
    std::set<int> colours;
    for (size_t i = 0; i + 2 < pixels_.size(); i += 3) {
        // The top four bits of each channel are packed into 12 bits: (255, 128, 16) becomes 0xF81.
        colours.insert((pixels_[i] >> 4) << 8 | (pixels_[i + 1] >> 4) << 4 | pixels_[i + 2] >> 4);
    }
    return static_cast<int>(colours.size());
}

double Picture::ShareDifferentFrom(std::array<double, 3> colour, int x0, int y0, int x1,
                                   int y1) const {
    return Share(
        [&](unsigned char r, unsigned char g, unsigned char b) {
            // The three differences are added up: against grey 100, grey 113 gives 39 and matches,
            // grey 114 gives 42 and differs.
            return std::abs(r - colour[0]) + std::abs(g - colour[1]) + std::abs(b - colour[2]) >
                   40.0;
        },
        x0, y0, x1, y1);
}

void ExpectDrawn(const Picture& picture, const std::string& what) {
    EXPECT_GT(picture.DistinctColours(), 60) << what << " looks blank";
    // The top left 5 by 5 pixels stand for the background colour.
    const auto corner = picture.MeanAround(2, 2, 2);
    EXPECT_GT(picture.ShareDifferentFrom(corner, 0, 0, picture.Width(), picture.Height()), 0.1)
        << what << " is mostly one colour";
}

}  // namespace bg::e2e
