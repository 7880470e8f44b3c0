// The board's generated textures: the same bytes on every run, sides that halve evenly down
// to one texel (so every mipmap level exists), no seam where a repeating texture meets
// itself, and the shapes the models rely on (pip disc, marker profile, point inlay).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "BoardTextures.h"

namespace bg::assets {
namespace {

const std::map<std::string, TextureImage>& Textures() {
    static const std::map<std::string, TextureImage> textures = [] {
        std::map<std::string, TextureImage> byName;
        for (TextureImage& texture : MakeBoardTextures()) {
            byName.emplace(texture.name, std::move(texture));
        }
        return byName;
    }();
    return textures;
}

const TextureImage& Texture(const std::string& name) {
    return Textures().at(name);
}

bool PowerOfTwo(int n) {
    return n > 0 && (n & (n - 1)) == 0;
}

TEST(BoardTexturesTest, AreDeterministicGreyPicturesWithWholeMipmapChains) {
    const std::vector<TextureImage> again = MakeBoardTextures();
    ASSERT_EQ(again.size(), Textures().size());
    for (const TextureImage& texture : again) {
        SCOPED_TRACE(texture.name);
        const TextureImage& first = Texture(texture.name);
        EXPECT_EQ(texture.pixels, first.pixels) << "painted differently the second time";
        EXPECT_TRUE(PowerOfTwo(texture.width) && PowerOfTwo(texture.height))
            << texture.width << "x" << texture.height;
        EXPECT_TRUE(texture.channels == 1 || texture.channels == 2);
        EXPECT_EQ(texture.pixels.size(),
                  static_cast<size_t>(texture.width) * texture.height * texture.channels);
    }
    for (const char* name : {"wood", "felt", "point", "checker", "pip", "marker", "table"}) {
        EXPECT_TRUE(Textures().count(name)) << name;
    }
}

// Mean absolute tone step across one line between neighbouring columns (or rows): at the seam
// where the picture wraps, and the largest at any line inside it.
struct Steps {
    double seam = 0, largestInside = 0;
};

Steps ToneSteps(const TextureImage& t, bool columns) {
    const int across = columns ? t.height : t.width;
    const int length = columns ? t.width : t.height;
    auto at = [&](int i, int j) { return columns ? t.Get(i, j, 0) : t.Get(j, i, 0); };
    auto stepAfter = [&](int i) {
        double sum = 0;
        for (int j = 0; j < across; ++j) {
            sum += std::abs(at((i + 1) % length, j) - at(i, j));
        }
        return sum / across;
    };
    Steps steps;
    steps.seam = stepAfter(length - 1);
    for (int i = 0; i + 1 < length; ++i) {
        steps.largestInside = std::max(steps.largestInside, stepAfter(i));
    }
    return steps;
}

TEST(BoardTexturesTest, RepeatingTexturesShowNoSeam) {
    for (const char* name : {"wood", "felt", "table"}) {
        SCOPED_TRACE(name);
        const TextureImage& texture = Texture(name);
        ASSERT_TRUE(texture.tiles);
        for (bool columns : {true, false}) {
            const Steps steps = ToneSteps(texture, columns);
            EXPECT_GT(steps.largestInside, 0.005) << "a plain picture";
            EXPECT_LE(steps.seam, steps.largestInside)
                << (columns ? "left/right" : "top/bottom") << " seam";
        }
    }
    // A picture that does not wrap fails the same measure.
    TextureImage ramp("ramp", 16, 16, 1, true);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            ramp.Set(x, y, 0, x / 15.0f);
        }
    }
    EXPECT_GT(ToneSteps(ramp, true).seam, ToneSteps(ramp, true).largestInside);
}

TEST(BoardTexturesTest, PipAndMarkerHaveTheShapesTheModelsUse) {
    // The die's body reads the pip picture's middle: solid. Its corners are clear.
    const TextureImage& pip = Texture("pip");
    EXPECT_EQ(pip.Get(pip.width / 2, pip.height / 2, 1), 1.0f);
    EXPECT_EQ(pip.Get(0, 0, 1), 0.0f);
    // The disc's edge lies at 0.42 of the side from the middle.
    const int edge = static_cast<int>(pip.width * (0.5f + 0.42f));
    EXPECT_GT(pip.Get(edge - 2, pip.height / 2, 1), 0.9f);
    EXPECT_LT(pip.Get(edge + 2, pip.height / 2, 1), 0.1f);

    // The marker profile along v: clear edge, dark band, light middle, dark band, clear edge.
    const TextureImage& marker = Texture("marker");
    auto tone = [&](float v) { return marker.Get(0, static_cast<int>(v * marker.height), 0); };
    auto alpha = [&](float v) { return marker.Get(0, static_cast<int>(v * marker.height), 1); };
    EXPECT_LT(alpha(0.0f), 0.2f);
    EXPECT_LT(alpha(0.99f), 0.2f);
    for (float dark : {0.11f, 0.89f}) {
        EXPECT_LT(tone(dark), 0.1f) << dark;
        EXPECT_EQ(alpha(dark), 1.0f) << dark;
    }
    EXPECT_GT(tone(0.5f), 0.95f);
    EXPECT_GT(alpha(0.5f), 0.8f);
}

TEST(BoardTexturesTest, PointsHaveADarkInlayLineInsideALightEdge) {
    // Across the base row: the light edge at the side, then the dark line, then the body.
    const TextureImage& point = Texture("point");
    const int row = 4;
    float darkest = 1.0f;
    int darkestAt = 0;
    for (int x = 0; x < point.width / 4; ++x) {
        if (point.Get(x, row, 0) < darkest) {
            darkest = point.Get(x, row, 0);
            darkestAt = x;
        }
    }
    EXPECT_GT(point.Get(0, row, 0), 0.95f) << "the edge";
    EXPECT_LT(darkest, 0.7f) << "the inlay line";
    EXPECT_GT(darkestAt, 0);
    EXPECT_GT(point.Get(point.width / 2, row, 0), darkest + 0.2f) << "the body";
}

}  // namespace
}  // namespace bg::assets
