// Where checkers stand: every place lies where a checker can rest and no two overlap; the
// starting arrangement.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "MatchFixture.h"
#include "engine/MeshRenderer.h"
#include "game/models/ScenePoses.h"

namespace bg::testing {
namespace {

using engine::Vec3;

// Serves both ways: it loosens the bounds on fields, bar and trays, and it shrinks the overlap
// check, so checkers that merely touch do not count as overlapping.
constexpr float kTolerance = 1e-5f;

// Compares axis by axis, so a failure says which coordinate is off, and the test goes on after it.
void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

class LayoutTest : public MatchFixture {
protected:
    // The tests below use this width along z as well as x, so a checker counts as a square of side
    // w(). That is stricter than its round shape: two places whose squares are apart cannot hold
    // discs that cross.
    float w() const { return game->BoardScene().Layout().checkerSizeX; }
    float h() const { return game->BoardScene().Layout().checkerSizeY; }
};

// The other tests take their sizes from the layout through w() and h(), so this one ties those
// sizes to the model's own constants. With a wrong measurement the rest would judge the places by
// a checker of the wrong size.
TEST_F(LayoutTest, CheckerSizeIsMeasuredFromTheTemplate) {
    EXPECT_NEAR(game->BoardScene().Layout().checkerSizeX, models::kCheckerDiameter, kTolerance);
    EXPECT_NEAR(game->BoardScene().Layout().checkerSizeY, models::kCheckerThickness, kTolerance);
}

// Every place a checker can take: the slots of the 24 points, the bar places and the tray
// places of both sides, with the surface each rests on.
struct Place {
    // Names the place in failure messages, such as "point 3 slot 7".
    std::string what;
    Vec3 centre;
    float surfaceY;  // the felt, the top of the bar or the tray's floor
};

// Each point is asked for kCheckers slots, not just for those of the starting arrangement, because
// a whole side may gather on one point. The bar and the trays are filled to the same count for
// each player.
std::vector<Place> AllPlaces(const Game& game) {
    std::vector<Place> places;
    for (int p = 0; p < BoardView::kPoints; ++p) {
        for (int k = 0; k < BoardView::kCheckers; ++k) {
            places.push_back({"point " + std::to_string(p) + " slot " + std::to_string(k),
                              game.BoardScene().GetPosition(p, k), models::kFeltY});
        }
    }
    for (bool player1 : {true, false}) {
        const std::string side = player1 ? "player 1" : "player 2";
        for (int k = 0; k < BoardView::kCheckers; ++k) {
            places.push_back({side + " bar " + std::to_string(k),
                              game.BoardScene().GetBarPos(player1, k), models::kFrameTopY});
            places.push_back({side + " tray " + std::to_string(k),
                              game.BoardScene().GetBearPos(player1, k), models::kTrayFloorY});
        }
    }
    return places;
}

// Checks each pair once, across points, bar and trays alike, so a tall stack on one point is also
// held against its neighbours.
TEST_F(LayoutTest, NoTwoPlacesOverlap) {
    const std::vector<Place> places = AllPlaces(*game);
    for (std::size_t i = 0; i < places.size(); ++i) {
        for (std::size_t j = i + 1; j < places.size(); ++j) {
            const Vec3 d = glm::abs(places[i].centre - places[j].centre);
            // Two checkers collide only when they are closer than a checker's size on all three
            // axes at once. Stacked ones pass by their height, neighbours on a layer by x or z.
            const bool overlap =
                d.x < w() - kTolerance && d.z < w() - kTolerance && d.y < h() - kTolerance;
            EXPECT_FALSE(overlap) << places[i].what << " overlaps " << places[j].what;
        }
    }
}

TEST_F(LayoutTest, EveryCheckerRestsOnItsSurfaceOrOnTheCheckerBelow) {
    // Resting: the bottom touches what is below it, within a fifth of a thickness.
    const float gap = 0.2f * h();
    for (const Place& place : AllPlaces(*game)) {
        SCOPED_TRACE(place.what);
        const float bottom = place.centre.y - 0.5f * h();
        // The lower bound has no tolerance: a checker sunk into its surface fails, while one
        // floating less than 0.2 of a thickness above it passes.
        const bool onSurface = bottom >= place.surfaceY && bottom < place.surfaceY + gap;
        if (onSurface) {
            continue;
        }
        // Otherwise it lies on another place of the same kind, directly below.
        bool onChecker = false;
        // The place itself is among the candidates but never supports itself, since its own top is
        // a full thickness above its bottom. The place found below gets its own turn in the outer
        // loop, so a stack is followed down to a surface.
        for (const Place& below : AllPlaces(*game)) {
            const Vec3 d = glm::abs(place.centre - below.centre);
            const float top = below.centre.y + 0.5f * h();
            onChecker = onChecker || (d.x < kTolerance && d.z < kTolerance && bottom >= top &&
                                      bottom < top + gap);
        }
        EXPECT_TRUE(onChecker) << "bottom at " << bottom << ", surface at " << place.surfaceY;
    }
}

TEST_F(LayoutTest, EverySlotLiesOnItsOwnPointAndRowsRunFromTheEdge) {
    // The points of a quarter share the width between the field's edge and the bar; points
    // 0-5 and 12-17 count from the edge, 6-11 and 18-23 from the bar; 0-11 on the near half.
    const float column = (models::kFieldHalfX - models::kBarHalfX) / 6.0f;
    for (int p = 0; p < BoardView::kPoints; ++p) {
        // Counts in columns to the middle of the point, hence the half. Point 7 gives 1.5, counted
        // from the bar on the left: x = -(kBarHalfX + 1.5 * column). Point 12 gives 0.5, counted
        // from the edge on the left: x = -(kFieldHalfX - 0.5 * column).
        const float i = static_cast<float>(p % 6) + 0.5f;
        const bool fromEdge = (p / 6) % 2 == 0;
        const bool right = p < 6 || p >= 18;
        const float distance =
            fromEdge ? models::kFieldHalfX - i * column : models::kBarHalfX + i * column;
        const float centreX = right ? distance : -distance;
        for (int k = 0; k < BoardView::kCheckers; ++k) {
            SCOPED_TRACE(::testing::Message() << "point " << p << " slot " << k);
            const Vec3 at = game->BoardScene().GetPosition(p, k);
            // Half a column either way still lies on this point, so a slot may stand off the
            // centre line without reaching the next point.
            EXPECT_LT(std::abs(at.x - centreX), 0.5f * column);
            EXPECT_EQ(at.z < 0.0f, p < 12) << "on its half of the board";
            EXPECT_GE(std::abs(at.z) - 0.5f * w(), 0.0f) << "off the middle line";
            EXPECT_LE(std::abs(at.z) + 0.5f * w(), models::kFieldHalfZ + kTolerance)
                << "on the field";
            // Slots 0, 6 and 12 each open a new row of six and are not compared with the slot
            // before them. Within a row, the distance from the middle line must shrink at every
            // step.
            if (k % 6 != 0) {
                EXPECT_LT(std::abs(at.z), std::abs(game->BoardScene().GetPosition(p, k - 1).z))
                    << "nearer the middle than the slot before it";
            }
        }
    }
}

TEST_F(LayoutTest, BarPlacesLieOnTheBarAndTrayPlacesInTheirSidesTray) {
    for (bool player1 : {true, false}) {
        for (int k = 0; k < BoardView::kCheckers; ++k) {
            SCOPED_TRACE(::testing::Message() << (player1 ? "player 1 " : "player 2 ") << k);
            const Vec3 bar = game->BoardScene().GetBarPos(player1, k);
            // Half a width is added to the centre's distance so that the whole checker, not just
            // its centre, stays within the bar.
            EXPECT_LE(std::abs(bar.x) + 0.5f * w(), models::kBarHalfX + kTolerance);
            EXPECT_EQ(bar.z < 0.0f, player1) << "on the bar's half of its side";
            EXPECT_LE(std::abs(bar.z) + 0.5f * w(), models::kFieldHalfZ + kTolerance);
            const Vec3 tray = game->BoardScene().GetBearPos(player1, k);
            // The tray is not centred on x = 0, so the distance is taken from its own centre line.
            EXPECT_LE(std::abs(tray.x - models::kTrayCentreX) + 0.5f * w(),
                      models::kTrayHalfX + kTolerance);
            EXPECT_EQ(tray.z < 0.0f, player1) << "in the tray of its side";
            // Together with the next check this keeps the whole checker between the tray's inner
            // end and the field's outer edge.
            EXPECT_GE(std::abs(tray.z) - 0.5f * w(), models::kTrayInnerZ - kTolerance);
            EXPECT_LE(std::abs(tray.z) + 0.5f * w(), models::kFieldHalfZ + kTolerance);
        }
    }
}

TEST_F(LayoutTest, StartingArrangement) {
    // Each entry is {point, slot}, and its index is the checker's number. White has five checkers
    // on 5, five on 12, three on 7 and two on 23; counting point p as p + 1 pips, that is 30 + 65
    // + 24 + 48 = 167.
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
    // Black mirrors white entry by entry: point p becomes 23 - p with the same slot, so 5 turns
    // into 18 and 12 into 11.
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
    // The arrays are compared in order, so giving the same places to differently numbered checkers
    // fails too.
    EXPECT_EQ(game->BoardScene().Layout().checkersWhiteDefaultIndex, white);
    EXPECT_EQ(game->BoardScene().Layout().checkersBlackDefaultIndex, black);
    for (int i = 0; i < 15; ++i) {
        // The stored default positions must agree with what GetPosition gives for the same point
        // and slot, or a checker would start away from the slot it is listed in.
        ExpectNear(game->BoardScene().Layout().defaultPosWhite[i],
                   game->BoardScene().GetPosition(white[i][0], white[i][1]));
        ExpectNear(game->BoardScene().Layout().defaultPosBlack[i],
                   game->BoardScene().GetPosition(black[i][0], black[i][1]));
        EXPECT_EQ(game->BoardScene()
                      .Layout()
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
