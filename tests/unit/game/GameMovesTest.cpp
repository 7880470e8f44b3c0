// Markers, taps and the travel of checkers: the bar marker, selecting and deselecting, one
// destination marker per move, the arrow, hops and touch-downs, the lift over the bar, hits,
// the trays, the end of a match and moves received from the other device.
#include <algorithm>

#include "MatchFixture.h"
#include "TestPositions.h"
#include "engine/BoxCollider.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "game/BearArrow.h"
#include "game/CheckerHighlight.h"
#include "game/LanguageHelper.h"
#include "game/PointHighlight.h"

namespace bg::testing {
namespace {

using engine::Vec3;

// Positions come out of summed float steps, so they are compared by distance, in board units, and
// not for equality.
constexpr float kTolerance = 1e-5f;
constexpr int kHopFrames = 24;  // 0.4 s of flight; the landing follows in the next frame

bool Near(Vec3 a, Vec3 b) {
    return glm::distance(a, b) < kTolerance;
}

// Both sides are people in this match, so markers appear for whichever side the arranged position
// puts on turn. A test arranges a position, gives the dice, which builds the move list and its
// markers, and then taps markers or hands a move of the list straight to the game.
class MovesTest : public MatchFixture {
protected:
    void SetUp() override { StartQuietMatch(Game::GameType::TwoPlayer); }

    // Returns a reference, so a missing marker can't be reported as null: the failure is recorded
    // and the first marker stands in, which lets the test run on to its end. The list must
    // therefore hold at least one checker marker.
    engine::SceneObject& MarkerOn(int point) {
        for (CheckerHighlight* marker : game->BoardScene().markers.State().checkerHighlights) {
            if (marker->pointIndex == point) {
                return marker->Object();
            }
        }
        ADD_FAILURE() << "no marker on point " << point;
        return game->BoardScene().markers.State().checkerHighlights.front()->Object();
    }

    // Per hop of the travelling checker: where it landed and how high it rose.
    struct Hop {
        // Taken in the frame in which the bounce sound is counted, when the checker has touched
        // down.
        Vec3 landing;
        // Height above the higher end of the hop, so that climbing onto a higher place does not
        // count as lift. A hop from height 0 to 0.1 that peaks at 0.15 has a lift of 0.05.
        float lift;
    };
    // Plays the move frame by frame, for at most 600 frames (ten seconds), and recognises a
    // landing by its bounce sound: once more bounces have played than the count at the start plus
    // the hops already recorded, a hop has ended. One landing is recorded per frame at most, which
    // suffices because a hop takes far longer than a frame.
    std::vector<Hop> TravelHops(const Move& move) {
        std::vector<Hop> hops;
        bool finished = false;
        const auto id = game->onMoveFinished.Subscribe([&finished] { finished = true; });
        const int bounces = PlaysOf("bounce");
        game->MoveSelected(move);
        // Read after MoveSelected, so that checker2Move is the checker of this move and not that
        // of an earlier one.
        float baseY = game->BoardScene().Flight().checker2Move->transform.Position().y;
        float top = baseY;
        for (int frame = 0; frame < 600 && !finished; ++frame) {
            Step();
            // The landing frame is included, so the top is never below either end of the hop and
            // the lift never comes out negative.
            top = std::max(top, game->BoardScene().Flight().checker2Move->transform.Position().y);
            if (PlaysOf("bounce") > bounces + static_cast<int>(hops.size())) {
                const Vec3 at = game->BoardScene().Flight().checker2Move->transform.Position();
                hops.push_back({at, top - std::max(baseY, at.y)});
                // The next hop is measured from where this one landed; keeping the old top would
                // carry the lift over the bar into the hops after it.
                baseY = at.y;
                top = baseY;
            }
        }
        // The handler holds a reference to the local flag, so it must be gone before this method
        // returns.
        game->onMoveFinished.Unsubscribe(id);
        return hops;
    }
};

TEST_F(MovesTest, BarMarkerIsSelectedUntappableAndShowsTheEntries) {
    // Positive counts are player 1's checkers and negative ones player 2's; the last pair is the
    // checkers on the bar. Those not placed count as borne off: player 1 has 14 on the points and
    // one on the bar, player 2 has three on the points and twelve in the tray.
    Arrange(Position({{5, 5}, {12, 5}, {7, 4}, {20, -1}, {0, -2}}, true, {1, 0}));
    GiveDice(4, 6);
    ASSERT_EQ(game->BoardScene().markers.State().checkerHighlights.size(), 1u);
    CheckerHighlight& bar = *game->BoardScene().markers.State().checkerHighlights[0];
    // The bar has no point of its own; its marker carries -1.
    EXPECT_EQ(bar.pointIndex, -1);
    EXPECT_TRUE(bar.selected);
    // A checker on the bar must enter before another may move, so there is nothing to choose: the
    // marker is selected from the start and its collider is off, which keeps a tap from
    // deselecting it.
    EXPECT_FALSE(bar.Object().GetComponent<engine::BoxCollider>()->IsEnabled());
    Vec3 expected = game->BoardScene().GetBarPos(true, 0);
    // GetBarPos gives the middle of the checker's place; the marker lies on its upper face, half a
    // checker height higher.
    expected.y += 0.5f * game->BoardScene().Layout().checkerSizeY;
    EXPECT_TRUE(Near(bar.Object().transform.Position(), expected));
    EXPECT_EQ(game->BoardScene().markers.State().pointHighlights.size(),
              game->Match().validMoves.size());  // 20 (hit) and 18

    // With the collider off this tap finds nothing, so the selection stays as it is and no flight
    // begins.
    TapNow(bar.Object());
    EXPECT_EQ(game->BoardScene().markers.State().checkerHighlights.size(), 1u);
    EXPECT_FALSE(Travelling());

    // Entering hits the blot on 20: one direct flight, the blot to player 2's bar.
    engine::SceneObject* blot = game->BoardScene().Layout().allCheckers[20][0];
    PointHighlight* entry = nullptr;
    for (PointHighlight* marker : game->BoardScene().markers.State().pointHighlights) {
        // Player 1 enters on 24 minus the die: the 4 leads to 20, where the blot stands, and the 6
        // to 18. The marker is found by its move's destination, so the order of the list does not
        // matter.
        entry = marker->move->moveToPosition == 20 ? marker : entry;
    }
    ASSERT_NE(entry, nullptr);
    TapNow(entry->Object());
    EXPECT_TRUE(game->BoardScene().Flight().offBar);
    // The markers go as soon as the move is chosen, so a second move cannot be tapped during the
    // flight.
    EXPECT_TRUE(game->BoardScene().markers.State().checkerHighlights.empty() &&
                game->BoardScene().markers.State().pointHighlights.empty());
    const int frames = StepUntil([this] { return !Travelling(); }, 200);
    EXPECT_EQ(frames, 62);  // one second of flight (float steps), then the landing frame
    // The same scene object has changed places in the registry: the blot is moved to the bar and
    // no new checker is made for it.
    EXPECT_EQ(game->BoardScene().Layout().barCheckers[1][0], blot);
    EXPECT_TRUE(Near(blot->transform.Position(), game->BoardScene().GetBarPos(false, 0)));
    EXPECT_TRUE(RegistryConsistent());
}

// Player 1's checker on the bar may enter only with the 1 (every other point of its entry
// is closed), and then the 3 has no move: one legal move, played for the person only when
// the setting asks for it.
TEST_F(MovesTest, AnOnlyLegalMovePlaysItselfWhenTheSettingAsks) {
    for (const bool play : {false, true}) {
        SCOPED_TRACE(play ? "forced moves played" : "forced moves left to the person");
        // The pass that leaves the move to the person ends with its markers still on the board;
        // they must not be counted in the next one.
        GameTestAccess::DestroyHighlights(*game);
        game->Views().menus.ForcedMovesChosen(play);
        // The 1 enters on 24 - 1 = 23, which is open. The 3 would enter on 21, which is closed,
        // and once the checker stands on 23 the 3 leads to 20, closed as well.
        Arrange(
            Position({{18, -2}, {19, -2}, {20, -2}, {21, -2}, {22, -2}, {10, -3}}, true, {1, 0}));
        GiveDice(1, 3);
        ASSERT_EQ(game->Match().validMoves.size(), 1u);
        // Markers are shown exactly when the move is left to the person.
        EXPECT_EQ(game->BoardScene().markers.State().checkerHighlights.empty(), play);
        // The result is not asserted, because with the setting off the wait is meant to run out:
        // three seconds pass and the checker must still be on the bar.
        StepUntil([this] { return game->Match().boardRep.checkersOnBar[0] == 0; }, 180);
        EXPECT_EQ(game->Match().boardRep.checkersOnBar[0], play ? 0 : 1);
    }
    // A throw with a choice is always the person's.
    GameTestAccess::DestroyHighlights(*game);
    // The move that played itself is followed by more of the match; stopping it keeps that from
    // acting on the position arranged next.
    GameTestAccess::StopMatchSequences(*game);
    Arrange(Position({{5, 5}, {12, 5}, {7, 4}, {20, -1}, {0, -2}}, true, {1, 0}));
    GiveDice(4, 6);
    EXPECT_FALSE(game->BoardScene().markers.State().checkerHighlights.empty());
}

TEST_F(MovesTest, SelectHidesOthersAndDeselectRestoresThem) {
    GiveDice(3, 1);
    std::vector<int> marked;
    for (CheckerHighlight* marker : game->BoardScene().markers.State().checkerHighlights) {
        marked.push_back(marker->pointIndex);
        // Places on a point count from 0, so the top checker of five is at place 4. The marker
        // lies half a checker height above it.
        Vec3 top = game->BoardScene().GetPosition(
            marker->pointIndex, std::abs(game->Match().boardRep.points[marker->pointIndex]) - 1);
        top.y += 0.5f * game->BoardScene().Layout().checkerSizeY;
        EXPECT_TRUE(Near(marker->Object().transform.Position(), top));
    }
    // One marker per point, in rising order, however many moves start there: with a 3 and a 1 all
    // four of player 1's starting points have a legal move.
    EXPECT_EQ(marked, (std::vector<int>{5, 7, 12, 23}));

    TapNow(MarkerOn(5));
    // Selecting hides the other three markers without destroying them, so the list keeps its size
    // and deselecting can show them again.
    EXPECT_EQ(game->BoardScene().markers.State().selectedCheckerIndex, 5);
    EXPECT_EQ(ShownCheckerMarkers().size(), 1u);
    EXPECT_EQ(
        game->BoardScene().markers.State().checkerHighlights[0]->Object().transform.localScale,
        Vec3(1.1f, 1.0f, 1.1f));
    // One destination marker per move of that checker: 5->2, 5->4 and twice 5->1.
    std::vector<int> destinations;
    for (PointHighlight* marker : game->BoardScene().markers.State().pointHighlights) {
        destinations.push_back(marker->move->moveToPosition);
        EXPECT_EQ(marker->move->checkerIndex, 5);
    }
    // The single dice come first, then the sum in both orders: 5 to 1 goes by way of 2 or of 4.
    // These are two moves, as the point touched on the way may matter.
    EXPECT_EQ(destinations, (std::vector<int>{2, 4, 1, 1}));
    // The two markers for point 1 lie in exactly the same spot, yet each holds its own move of the
    // list.
    EXPECT_TRUE(
        Near(game->BoardScene().markers.State().pointHighlights[2]->Object().transform.Position(),
             game->BoardScene().markers.State().pointHighlights[3]->Object().transform.Position()));
    EXPECT_NE(game->BoardScene().markers.State().pointHighlights[2]->move,
              game->BoardScene().markers.State().pointHighlights[3]->move);
    // The near half of the board has negative z and the far half positive z, so the sign tells
    // which way a destination marker faces.
    EXPECT_NEAR(
        game->BoardScene().markers.State().pointHighlights[0]->Object().transform.Position().z,
        -0.2245f, kTolerance);

    // A second tap on the selected checker takes the selection back: the index returns to -1 and
    // the destination markers are removed.
    TapNow(MarkerOn(5));
    EXPECT_EQ(game->BoardScene().markers.State().selectedCheckerIndex, -1);
    EXPECT_EQ(ShownCheckerMarkers().size(), 4u);
    EXPECT_TRUE(game->BoardScene().markers.State().pointHighlights.empty());
    EXPECT_FALSE(game->BoardScene().markers.State().checkerHighlights[0]->selected);

    // Another checker: its destinations on the far half face the other way.
    TapNow(MarkerOn(23));
    for (PointHighlight* marker : game->BoardScene().markers.State().pointHighlights) {
        // From 23 the destinations are 22, 20 and 19, all of them on the far half.
        EXPECT_NEAR(marker->Object().transform.Position().z, 0.2245f, kTolerance);
    }
}

// Bearing off has no destination point, so one arrow stands for all such moves of the selected
// checker, and it carries the last of them in the list. Run for both players, because the arrow
// and the tray lie on mirrored sides.
TEST_F(MovesTest, ArrowCarriesTheLastBearOffMoveOfTheList) {
    for (bool player1 : {true, false}) {
        SCOPED_TRACE(player1 ? "player 1" : "player 2");
        // Two checkers are left on the last point and the other 13 are borne off, so bearing off
        // is allowed and one more checker does not yet end the match.
        Arrange(player1 ? Position({{0, 2}, {12, -1}}, true) : Position({{23, -2}, {5, 1}}, false));
        GiveDice(1, 2);
        // Both dice bear off the same checker; the list has the 1 first, then the 2.
        ASSERT_EQ(game->Match().validMoves.size(), 2u);
        TapNow(game->BoardScene().markers.State().checkerHighlights[0]->Object());
        ASSERT_TRUE(ArrowShown());
        EXPECT_TRUE(game->BoardScene().markers.State().pointHighlights.empty());
        // The addresses are compared: the arrow points into the match's move list, so it can be
        // used only as long as that list stands.
        EXPECT_EQ(game->BoardScene().markers.bearArrow->move, &game->Match().validMoves[1]);
        const Vec3 arrow = game->BoardScene().markers.bearArrow->refPos;
        EXPECT_NEAR(arrow.z,
                    player1 ? game->BoardScene().markers.State().bearArrowPos.z
                            : -game->BoardScene().markers.State().bearArrowPos.z,
                    kTolerance);
        Step(10);
        // The arrow slides from its resting place towards smaller x and never beyond it the other
        // way.
        EXPECT_LE(game->BoardScene().markers.bearArrow->Object().transform.Position().x, arrow.x);

        // Read before the tap, which adds to the count. With 13 borne off the next tray place,
        // counted from 0, is number 13, and that is where the checker must land.
        const int borne = game->Match().boardRep.bearCount[player1 ? 0 : 1];
        TapNow(game->BoardScene().markers.bearArrow->Object());
        EXPECT_FALSE(ArrowShown());
        // The arrow's move used the 2, the later entry of the list, so the 1 is what remains.
        EXPECT_EQ(game->Match().currentMove.diceValuesLeft, std::vector<int>{1});
        ASSERT_GE(StepUntil([this] { return !Travelling(); }, 200), 0);
        EXPECT_TRUE(RegistryConsistent());
        // If the move was not a bear-off, the zero vector is compared instead, which makes the
        // check fail rather than accept a checker lying elsewhere.
        EXPECT_TRUE(Near(game->Match().currentMove.moveType == MoveType::Bear
                             ? game->BoardScene().Flight().checker2Move->transform.Position()
                             : Vec3(0.0f),
                         game->BoardScene().GetBearPos(player1, borne)));
        // The remaining 1 is offered again.
        ASSERT_EQ(game->Match().validMoves.size(), 1u);
        EXPECT_EQ(game->Match().validMoves[0].moveType, MoveType::Bear);
        // The markers for the remaining 1 are on the board and must not reach the other player's
        // position.
        GameTestAccess::DestroyHighlights(*game);
    }
}

TEST_F(MovesTest, CombinedMoveHopsPointByPointAndTouchesDownBeyondTheRow) {
    // 12 -> 7 with 3 and 2 passes 11 (five checkers), 10, 9, 8 (empty) and ends on 7.
    GiveDice(3, 2);
    const Move& move = FindMove(12, 7);
    const float w = game->BoardScene().Layout().checkerSizeX;
    const int bounces = PlaysOf("bounce");
    const std::vector<Hop> hops = TravelHops(move);
    ASSERT_EQ(hops.size(), 5u);
    EXPECT_EQ(PlaysOf("bounce"), bounces + 5);
    // On a point that holds checkers the touch-down is one checker width past the end of the row:
    // 11 holds five, the last at place 4. Empty points are touched at place 0. Only the final hop
    // takes a place in the row, here place 3, behind the three checkers already on 7.
    const Vec3 expected[] = {
        game->BoardScene().GetPosition(11, 4) + Vec3(0, 0, w),
        game->BoardScene().GetPosition(10, 0), game->BoardScene().GetPosition(9, 0),
        game->BoardScene().GetPosition(8, 0), game->BoardScene().GetPosition(7, 3)};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(Near(hops[i].landing, expected[i]));
        EXPECT_NEAR(hops[i].lift, 0.0f, kTolerance);  // 12 -> 11 crosses the far end only
    }
    EXPECT_TRUE(RegistryConsistent());
}

TEST_F(MovesTest, HopsTakePointByPointTime) {
    GiveDice(3, 2);
    // Five points, five hops of 0.4 s, each followed by its landing frame.
    EXPECT_EQ(PlayMove(FindMove(12, 7)), 5 * (kHopFrames + 1));
}

// The hops land on 8, 7 and 6, so the second is the one that matters. Point 7 holds seven
// checkers, but the touch-down is measured from place 5 and not from place 6: the row grows no
// longer than six.
TEST_F(MovesTest, TouchDownOnAPointWithSixOrMore) {
    Arrange(Position({{9, 1}, {7, 7}, {2, -1}}, true));
    GiveDice(2, 1);
    const std::vector<Hop> hops = TravelHops(FindMove(9, 6));
    ASSERT_EQ(hops.size(), 3u);
    EXPECT_TRUE(Near(hops[1].landing, game->BoardScene().GetPosition(7, 5) +
                                          Vec3(0, 0, game->BoardScene().Layout().checkerSizeX)));
}

// The bar lies between points 5 and 6 and between 17 and 18. Each crossing is tried in both
// directions, and so is the step between 11 and 12, which changes sides at the far end and must
// stay flat.
TEST_F(MovesTest, OnlyTheFourBarCrossingsLift) {
    struct Case {
        bool player1;
        int from, to, die;
        // Counted from 0: on the way from 7 to 4 the hops are 7 to 6, 6 to 5 and 5 to 4, so the
        // crossing is hop 1.
        int liftedHop;  // -1: none
    };
    const Case cases[] = {
        {true, 7, 4, 3, 1},      // 6 -> 5
        {true, 19, 16, 3, 1},    // 18 -> 17
        {true, 13, 10, 3, -1},   // 12 -> 11 is the board's far end
        {false, 4, 7, 3, 1},     // 5 -> 6
        {false, 16, 19, 3, 1},   // 17 -> 18
        {false, 10, 13, 3, -1},  // 11 -> 12
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to);
        // One checker makes the move while the opponent's only one stands on a point that no
        // tested path touches, so nothing is hit and no row bends the path.
        Arrange(Position({{c.from, c.player1 ? 1 : -1}, {c.player1 ? 0 : 23, c.player1 ? -1 : 1}},
                         c.player1));
        // The 6 only fills the throw; the tested move uses the other die alone.
        GiveDice(c.die, 6);
        const std::vector<Hop> hops = TravelHops(FindMove(c.from, c.to));
        ASSERT_EQ(hops.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(hops[i].lift, i == c.liftedHop ? 0.05f : 0.0f, 1e-4f) << "hop " << i;
        }
        // The 6 is still to be played after the move, so its markers are cleared before the next
        // position is arranged.
        GameTestAccess::DestroyHighlights(*game);
    }
}

// One checker of player 2 is on the bar already, so the hit one belongs at place 1. It sets off
// only with the last hop, when the travelling checker is on its way to the point, and both arrive
// together.
TEST_F(MovesTest, HitCheckerFliesToTheNextBarPlaceWithTheFinalHop) {
    Arrange(Position({{10, 1}, {7, -1}, {20, -1}}, true, {0, 1}));
    GiveDice(3, 5);
    // Kept by its address, since after the hit the registry lists another checker at this place.
    engine::SceneObject* blot = game->BoardScene().Layout().allCheckers[7][0];
    const Vec3 blotStart = blot->transform.Position();
    const Move& hit = FindMove(10, 7);
    ASSERT_TRUE(hit.isHit);
    game->MoveSelected(hit);
    Step(2 * (kHopFrames + 1));  // two hops: the blot has not moved
    EXPECT_TRUE(Near(blot->transform.Position(), blotStart));
    // The last hop is about to run, and the flag says that it takes the hit checker along.
    EXPECT_TRUE(game->BoardScene().Flight().moveBarChecker);
    Step(kHopFrames / 2);  // halfway through the final hop both are halfway
    const Vec3 mid = blot->transform.Position();
    const Vec3 bar = game->BoardScene().GetBarPos(false, 1);
    // Halfway in time is also halfway along x, while the height is above both ends: the checker
    // flies in an arc and does not slide.
    EXPECT_NEAR(mid.x, (blotStart.x + bar.x) / 2, 1e-4f);
    EXPECT_GT(mid.y, std::max(blotStart.y, bar.y));
    ASSERT_GE(StepUntil([this] { return !Travelling(); }, 100), 0);
    EXPECT_EQ(game->BoardScene().Layout().barCheckers[1][1], blot);
    // The mover has taken the place the hit checker left, so point 7 still has one checker at
    // place 0.
    EXPECT_EQ(game->BoardScene().Layout().allCheckers[7][0],
              game->BoardScene().Flight().checker2Move);
    EXPECT_EQ(game->Match().boardRep.checkersOnBar[1], 2);
    EXPECT_TRUE(RegistryConsistent());
}

TEST_F(MovesTest, FifteenthBearOffEndsTheMatch) {
    // The names are put on the plates alone, and the end text must still read "Ada wins", so it is
    // taken from there. The plates start at full size to make sure that the end of the match is
    // what shrinks them to nothing.
    for (engine::SceneObject* plate : {game->Hud().nameBack1, game->Hud().nameBack2}) {
        plate->Child(0)->GetComponent<engine::Label>()->text =
            plate == game->Hud().nameBack1 ? "Ada" : "Bo";
        plate->transform.localScale = {1.0f, 1.0f, 1.0f};
    }
    // Player 1 has a single checker left with 14 borne off; it stands on point 2, so the 3 bears
    // it off exactly and the 5 does too.
    Arrange(Position({{2, 1}, {12, -3}}, true));
    GiveDice(3, 5);
    TapNow(game->BoardScene().markers.State().checkerHighlights[0]->Object());
    TapNow(game->BoardScene().markers.bearArrow->Object());
    ASSERT_GE(StepUntil([this] { return game->Controller().IsGameFinished(); }, 200), 0);
    EXPECT_EQ(PlaysOf("finish"), 1);
    EXPECT_EQ(game->Hud().nameBack1->transform.localScale, Vec3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(game->Hud().nameBack2->transform.localScale, Vec3(0.0f, 0.0f, 1.0f));
    EXPECT_TRUE(game->Hud().trophy->IsShown());
    EXPECT_TRUE(backButton->ActiveSelf());
    EXPECT_TRUE(game->Hud().endScreen->IsShown());
    const auto* label = game->Hud().endText;
    EXPECT_EQ(label->text, "Ada wins");
    EXPECT_EQ(label->fontSize, 95.0f);
    EXPECT_TRUE(RegistryConsistent());
    // The trophy spins 85 degrees a second; no further throw ever starts.
    Step(60);
    // Sixty frames are one second.
    EXPECT_NEAR(glm::degrees(glm::angle(game->Hud().trophy->transform.localRotation)), 85.0f, 0.5f);
    // Ten more seconds leave ample time for a throw that was still due to show itself.
    Step(600);
    EXPECT_FALSE(game->BoardScene().cupAndDice.Staging().cupOn);
    EXPECT_EQ(PlaysOf("cup"), 0);
    EXPECT_FALSE(GameTestAccess::MatchSequencesRunning(*game));
}

// The checkers start from points, tray and bar, thus from different heights. Each must slide out
// at its own height; taking the height of the off-board position would pull it through the board
// or lift it off.
TEST_F(MovesTest, LeavingCheckersKeepTheirHeightWhileSlidingOff) {
    Arrange(Position({{5, 12}, {12, -13}}, true, {0, 1}));  // 3 in player 1's tray, 1 on the bar
    // The heights are noted before the back button is pressed, as the checkers begin to leave
    // afterwards.
    std::vector<std::pair<engine::SceneObject*, float>> starts;
    for (const auto* side :
         {&game->BoardScene().Layout().checkersWhite, &game->BoardScene().Layout().checkersBlack}) {
        for (engine::SceneObject* checker : *side) {
            starts.emplace_back(checker, checker->transform.Position().y);
        }
    }
    game->Controller().BackButtonPressed();
    // The last pair is done after 1.22 s, about 74 frames, so 90 cover it.
    Step(90);  // the last pair starts after 0.22 s and slides for 1 s
    for (auto [checker, y] : starts) {
        const bool white = std::find(game->BoardScene().Layout().checkersWhite.begin(),
                                     game->BoardScene().Layout().checkersWhite.end(),
                                     checker) != game->BoardScene().Layout().checkersWhite.end();
        // The two colours leave on opposite sides: black's z is white's with the sign turned. The
        // height of this position is not used in the check below.
        const Vec3 off = white ? game->BoardScene().Layout().offPos
                               : Vec3(0.0f, game->BoardScene().Layout().offPos.y,
                                      -game->BoardScene().Layout().offPos.z);
        EXPECT_TRUE(Near(checker->transform.Position(), {off.x, y, off.z})) << checker->Name();
    }
}

TEST_F(MovesTest, MarkersPulse) {
    GiveDice(3, 1);
    // Both start outside the range of the pulse, so the first frame replaces them.
    float smallest = 2.0f, largest = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        Step();
        const float s = game->BoardScene()
                            .markers.State()
                            .checkerHighlights[0]
                            ->Object()
                            .transform.localScale.x;
        smallest = std::min(smallest, s);
        largest = std::max(largest, s);
    }
    // One second of frames must reach both ends of the pulse. The tolerance is wide because a
    // frame need not fall exactly on the peak.
    EXPECT_NEAR(smallest, 1.0f, 0.01f);
    EXPECT_NEAR(largest, 1.2f, 0.01f);
    TapNow(MarkerOn(5));
    smallest = 2.0f, largest = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        Step();
        const float s =
            game->BoardScene().markers.State().pointHighlights[0]->Object().transform.localScale.x;
        smallest = std::min(smallest, s);
        largest = std::max(largest, s);
        // The selected marker holds still at 1.1 while its destinations pulse between 1.1 and 1.4;
        // the exact comparison shows that no pulse touches it.
        EXPECT_EQ(game->BoardScene()
                      .markers.State()
                      .checkerHighlights[0]
                      ->Object()
                      .transform.localScale.x,
                  1.1f);
    }
    EXPECT_NEAR(smallest, 1.1f, 0.01f);
    EXPECT_NEAR(largest, 1.4f, 0.01f);
}

// The online session as seen by Game: records what is sent.
class OnlineMovesTest : public MovesTest {
protected:
    // The quiet match is started first and its setup replaced afterwards, so the match already
    // runs when it becomes an online one. This device is the server and plays side 1, the host.
    void SetUp() override {
        MovesTest::SetUp();
        messenger.server = true;
        ConnectTo(messenger);
        GameTestAccess::Match(*game).setup = MatchSetup::Online(true, false, "Host", "Guest");
    }
    RecordingMessenger messenger;
};

TEST_F(OnlineMovesTest, OwnMoveIsSentAsItsIndexBeforeItTravels) {
    GiveDice(3, 1);  // the host's turn
    TapNow(MarkerOn(12));
    // A message holds the sender's mark and the place in the move list, counted from 0, so the
    // third move is sent as 2. Only the index travels, which works because both devices build the
    // same list from the same board and dice.
    TapNow(game->BoardScene().markers.State().pointHighlights[0]->Object());  // 12 -> 9, the third
                                                                              // move of the list
    EXPECT_EQ(messenger.sent, std::vector<std::string>{"move 1---2"});
    EXPECT_TRUE(Travelling());
    // The flight itself is of no interest here and is ended.
    GameTestAccess::StopMatchSequences(*game);
}

TEST_F(OnlineMovesTest, ReceivedMovesArePlayedWhenTheirListExists) {
    // Set before the dice are given, because the move list is built for the side on turn.
    GameTestAccess::Match(*game).boardRep.player1Turn =
        false;  // the joining device's turn, seen on the host
    GiveDice(3, 1);
    // The dice belong to the other device, so this one offers nothing to tap.
    EXPECT_TRUE(game->BoardScene().markers.State().checkerHighlights.empty());
    game->Controller().DoMultiplayerMove(MoveFrom("1---0"));  // its own mark
    // Three messages that must not move anything: one with this device's own mark, one with an
    // index past the end of the list, and one with index -1, where the fourth dash is the minus
    // sign.
    game->Controller().DoMultiplayerMove(MoveFrom("2---99"));
    game->Controller().DoMultiplayerMove(MoveFrom("2----1"));
    EXPECT_FALSE(Travelling());
    EXPECT_TRUE(log.Contains("Ignoring malformed move message"));

    // 18 -> 21 with the 3 leaves the 1; its move arrives while the first still travels.
    const Move first = game->Match().validMoves[0];
    game->Controller().DoMultiplayerMove(MoveFrom("2---0"));
    EXPECT_TRUE(Travelling());
    EXPECT_EQ(game->Match().currentMove, first);
    // Both messages arrive during the flight, when the list for the remaining die does not exist
    // yet, so they wait. Once it does, 77 is out of range and is passed over, and the 0 behind it
    // is played; a bad message does not block the next.
    game->Controller().DoMultiplayerMove(
        MoveFrom("2---77"));  // malformed: skipped when the list exists
    game->Controller().DoMultiplayerMove(MoveFrom("2---0"));
    // No dice left in the current move means that the second of the two moves has been taken up.
    ASSERT_GE(StepUntil([this] { return game->Match().currentMove.diceValuesLeft.empty(); }, 300),
              0);
    EXPECT_EQ(game->Match().currentMove.checkerIndex, 0);  // the first move listed for the 1
    ASSERT_GE(StepUntil([this] { return !Travelling(); }, 300), 0);
    EXPECT_TRUE(RegistryConsistent());
    // Moves that came from the other device are not sent back to it.
    EXPECT_TRUE(messenger.sent.empty());
    GameTestAccess::StopMatchSequences(*game);
}

// A won online match asks for the relay's seed; its end screen carries the mark once the
// deals have been checked. A match the other device left, or broke, never does.
TEST_F(OnlineMovesTest, WonMatchEndsTheDealingAndShowsTheMarkOnceVerified) {
    Arrange(Position({{2, 1}, {12, -3}}, true));
    GiveDice(3, 5);
    TapNow(game->BoardScene().markers.State().checkerHighlights[0]->Object());
    TapNow(game->BoardScene().markers.bearArrow->Object());
    ASSERT_GE(StepUntil([this] { return game->Controller().IsGameFinished(); }, 200), 0);
    // Bearing off sent the move as well, so only the last message is looked at.
    EXPECT_EQ(messenger.sent.back(), "end dealing");
    EXPECT_FALSE(game->Hud().diceVerifiedMark->IsShown());
    game->Controller().ShowDiceVerified();
    EXPECT_TRUE(game->Hud().diceVerifiedMark->IsShown());
    EXPECT_EQ(game->Hud().diceVerifiedMark->Child(0)->GetComponent<engine::Label>()->text,
              texts.GetTextValue("dice verified"));

    game->Controller()
        .ShowRulesBroken();  // the other device's break after the end still has its word
    // The match stays finished; only the text changes, and the mark is taken away. A verification
    // that arrives later does not bring it back.
    EXPECT_TRUE(game->Controller().IsGameFinished());
    EXPECT_EQ(game->Hud().endText->text, texts.GetTextValue("other device broke the rules"));
    EXPECT_FALSE(game->Hud().diceVerifiedMark->IsShown());
    game->Controller().ShowDiceVerified();
    EXPECT_FALSE(game->Hud().diceVerifiedMark->IsShown());
}

TEST_F(OnlineMovesTest, LeftMatchTakesNoMoreMoves) {
    GameTestAccess::Match(*game).boardRep.player1Turn = false;
    GiveDice(3, 1);
    // Index 0 is a valid move of this list, so it is the leaving alone that keeps it from being
    // played.
    GameTestAccess::StopMatchSequences(*game);
    ASSERT_TRUE(GameTestAccess::Match(*game).Leave(LeaveReason::OpponentLeft));
    game->Controller().DoMultiplayerMove(MoveFrom("2---0"));
    // A second of play, so that a move which was only put off would have begun.
    Step(60);
    EXPECT_FALSE(Travelling());
    // A default Board is the starting position, so no checker has moved.
    EXPECT_EQ(game->Match().boardRep.points, Board().points);
}

}  // namespace
}  // namespace bg::testing
