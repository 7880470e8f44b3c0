// Where checkers stand: points, layers, bar and trays, and the starting arrangement.
#include "MatchFixture.h"
#include "engine/MeshRenderer.h"
#include "game/models/ScenePoses.h"

namespace bg::testing {
namespace {

using engine::Vec3;

constexpr float kTolerance = 1e-5f;

void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

class LayoutTest : public MatchFixture {
protected:
    float w() const { return game->Layout().checkerSizeX; }
    float h() const { return game->Layout().checkerSizeY; }
};

TEST_F(LayoutTest, CheckerSizeIsMeasuredFromTheTemplate) {
    EXPECT_NEAR(game->Layout().checkerSizeX, models::kCheckerDiameter, kTolerance);
    EXPECT_NEAR(game->Layout().checkerSizeY, models::kCheckerThickness, kTolerance);
}

TEST_F(LayoutTest, PointsRunFromTheEdgeAndStackInLayersOfSix) {
    const float y0 = -0.0306f;
    struct Case {
        int point, slot;
        float x, y, z;
    };
    const Case cases[] = {
        {0, 0, 0.2f, y0, -0.207f},
        {5, 0, 0.2f - 5 * w(), y0, -0.207f},
        {6, 0, -0.0384f, y0, -0.207f},
        {11, 0, -0.0384f - 5 * w(), y0, -0.207f},
        {12, 0, -0.2f, y0, 0.207f},
        {17, 0, -0.2f + 5 * w(), y0, 0.207f},
        {18, 0, 0.0384f, y0, 0.207f},
        {23, 0, 0.0384f + 5 * w(), y0, 0.207f},
        {0, 5, 0.2f, y0, -0.207f + 5 * w()},
        {23, 5, 0.0384f + 5 * w(), y0, -(-0.207f + 5 * w())},
        // The seventh checker lies on the first, the thirteenth starts a third layer.
        {0, 6, 0.2f, y0 + 1.1f * h(), -0.207f},
        {12, 6, -0.2f, y0 + 1.1f * h(), 0.207f},
        {5, 12, 0.2f - 5 * w(), y0 + 2.2f * h(), -0.207f},
        {18, 14, 0.0384f, y0 + 2.2f * h(), 0.207f - 2 * w()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "point " << c.point << " slot " << c.slot);
        ExpectNear(game->GetPosition(c.point, c.slot), {c.x, c.y, c.z});
    }
}

TEST_F(LayoutTest, BarAndTrayPlaces) {
    // Player 1's bar checkers on the near half, player 2's on the far half, rows of six.
    ExpectNear(game->GetBarPos(true, 0), {0.0f, 0.0038f, -0.5f * w()});
    ExpectNear(game->GetBarPos(false, 0), {0.0f, 0.0038f, 0.5f * w()});
    ExpectNear(game->GetBarPos(true, 5), {0.0f, 0.0038f, -5.5f * w()});
    ExpectNear(game->GetBarPos(true, 6), {0.0f, 0.0038f + 1.1f * h(), -0.5f * w()});
    ExpectNear(game->GetBarPos(false, 13), {0.0f, 0.0038f + 2.2f * h(), 1.5f * w()});
    // Trays beyond points 0 and 23.
    ExpectNear(game->GetBearPos(true, 0), {0.275f, -0.0372f, -0.207f});
    ExpectNear(game->GetBearPos(false, 0), {0.275f, -0.0372f, 0.207f});
    ExpectNear(game->GetBearPos(true, 7), {0.275f, -0.0372f + 1.1f * h(), -0.207f + w()});
    ExpectNear(game->GetBearPos(false, 14), {0.275f, -0.0372f + 2.2f * h(), 0.207f - 2 * w()});
}

TEST_F(LayoutTest, StartingArrangement) {
    const std::array<std::array<int, 2>, 15> white{{{5, 0},
                                                    {12, 0},
                                                    {7, 0},
                                                    {23, 0},
                                                    {5, 1},
                                                    {12, 1},
                                                    {7, 1},
                                                    {23, 1},
                                                    {5, 2},
                                                    {12, 2},
                                                    {7, 2},
                                                    {5, 3},
                                                    {12, 3},
                                                    {5, 4},
                                                    {12, 4}}};
    const std::array<std::array<int, 2>, 15> black{{{18, 0},
                                                    {11, 0},
                                                    {16, 0},
                                                    {0, 0},
                                                    {18, 1},
                                                    {11, 1},
                                                    {16, 1},
                                                    {0, 1},
                                                    {18, 2},
                                                    {11, 2},
                                                    {16, 2},
                                                    {18, 3},
                                                    {11, 3},
                                                    {18, 4},
                                                    {11, 4}}};
    EXPECT_EQ(game->Layout().checkersWhiteDefaultIndex, white);
    EXPECT_EQ(game->Layout().checkersBlackDefaultIndex, black);
    for (int i = 0; i < 15; ++i) {
        ExpectNear(game->Layout().defaultPosWhite[i], game->GetPosition(white[i][0], white[i][1]));
        ExpectNear(game->Layout().defaultPosBlack[i], game->GetPosition(black[i][0], black[i][1]));
        EXPECT_EQ(game->Layout()
                      .checkersWhite[i]
                      ->GetComponent<engine::MeshRenderer>()
                      ->materials[0]
                      .color,
                  engine::Color(0.95f, 0.95f, 0.95f, 1.0f));
    }
    // After the fly-in of a match every checker stands in its registered slot.
    StartMatch(Game::GameType::TwoPlayer, 1);
    EXPECT_TRUE(RegistryConsistent());
}

}  // namespace
}  // namespace bg::testing
