// The turn feedback, display only: used dice dimmed and the mark of a double through all
// four of its moves, the notice of a throw without a legal move, and the plates beside the
// trays with each side's pips, framed for the side to move.
#include <algorithm>
#include <cmath>
#include <string>

#include "MatchFixture.h"
#include "TestPositions.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/MeshRenderer.h"
#include "engine/Scene.h"
#include "game/LanguageHelper.h"

namespace bg::testing {
namespace {

class FeedbackTest : public MatchFixture {
protected:
    // The die no longer wears its side's colours, and is drawn as solid as before.
    bool Dimmed(int die) const {
        const DiceCup& cupAndDice = game->BoardScene().cupAndDice;
        const engine::Material& body =
            cupAndDice.dice[die]->GetComponent<engine::MeshRenderer>()->materials[0];
        const int side = cupAndDice.Staging().diceSide[static_cast<std::size_t>(die)];
        const engine::Material& worn = cupAndDice.Staging().diceMats[side][0];
        EXPECT_EQ(body.transparent, worn.transparent) << "die " << die << " stays solid";
        return body.color != worn.color;
    }
    std::string Dimming() const {
        return std::string(Dimmed(0) ? "dim" : "lit") + "/" + (Dimmed(1) ? "dim" : "lit");
    }
    // Plays a listed move that uses one die, and lets a frame show it.
    void PlayOneDie() {
        const std::size_t left = game->Match().diceLeft.size();
        for (const Move& move : game->Match().validMoves) {
            if (move.diceValuesLeft.size() + 1 == left) {
                ASSERT_GE(PlayMove(move), 0);
                Step();
                return;
            }
        }
        FAIL() << "no move of one die";
    }
    // The contrast between a die's body and its pips, as drawn now.
    double FaceContrast(int die) const {
        const auto& materials = game->BoardScene()
                                    .cupAndDice.dice[die]
                                    ->GetComponent<engine::MeshRenderer>()
                                    ->materials;
        const auto luminance = [](engine::Color c) {
            const auto linear = [](float v) {
                return v <= 0.04045f ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
        };
        const double a = luminance(materials.at(0).color);
        const double b = luminance(materials.at(1).color);
        return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
    }
    static std::string LabelOf(const engine::SceneObject* node, int child) {
        return node->Child(child)->GetComponent<engine::Label>()->text;
    }
};

TEST_F(FeedbackTest, UsedDiceDimAndADoubleIsMarkedWhileItsFirstTwoMovesAreLeft) {
    StartQuietMatch(Game::GameType::TwoPlayer);
    for (engine::SceneObject* die : game->BoardScene().cupAndDice.dice) {
        die->SetActive(true);
    }
    GiveDice(6, 3);
    Step();
    EXPECT_EQ(Dimming(), "lit/lit");
    EXPECT_FALSE(game->Hud().feedback.doublesMark->ActiveSelf());
    ASSERT_GE(PlayMove(FindMove(12, 6)), 0);
    Step();
    EXPECT_EQ(Dimming(), "dim/lit") << "the 6 is played";
    PlayOneDie();
    EXPECT_EQ(Dimming(), "dim/dim") << "the turn is over";
    for (const int die : {0, 1}) {
        EXPECT_GE(FaceContrast(die), 3.0) << "the value of used die " << die << " still reads";
    }

    StopMatchSequencesAndHideCup();
    GameTestAccess::Match(*game).boardRep.player1Turn = true;
    GiveDice(2, 2);
    Step();
    // Two rounds of the two dice: the first with the mark, the second without.
    const char* expected[] = {"dim/lit", "lit/lit", "dim/lit", "dim/dim"};
    const bool marked[] = {true, false, false, false};
    EXPECT_EQ(Dimming(), "lit/lit");
    EXPECT_TRUE(game->Hud().feedback.doublesMark->IsShown());
    // Under the dice, on screen, covering neither, on windows of every shape.
    for (const engine::Vec2 window : {engine::Vec2(1024, 768), engine::Vec2(390, 844),
                                      engine::Vec2(844, 390), engine::Vec2(1920, 1080)}) {
        SCOPED_TRACE(::testing::Message() << window.x << "x" << window.y);
        app.GetEngine().SetScreenSize(static_cast<int>(window.x), static_cast<int>(window.y), 1.0f);
        Step();
        const engine::ScreenRect mark = app.ScreenRectOf(*game->Hud().feedback.doublesMark);
        EXPECT_LT(mark.y + mark.height, window.y);
        for (const engine::SceneObject* die : game->BoardScene().cupAndDice.dice) {
            const engine::Bounds bounds = die->GetComponent<engine::MeshRenderer>()->WorldBounds();
            float dieTop = 1e9f;
            float dieBottom = -1e9f;
            float dieLeft = 1e9f;
            float dieRight = -1e9f;
            for (int i = 0; i < 8; ++i) {
                const engine::Vec3 corner{(i & 1) ? bounds.max.x : bounds.min.x,
                                          (i & 2) ? bounds.max.y : bounds.min.y,
                                          (i & 4) ? bounds.max.z : bounds.min.z};
                const engine::Vec3 at = app.ScreenPointOf(corner);
                dieTop = std::min(dieTop, at.y);
                dieBottom = std::max(dieBottom, at.y);
                dieLeft = std::min(dieLeft, at.x);
                dieRight = std::max(dieRight, at.x);
            }
            const bool apart = mark.y >= dieBottom || mark.y + mark.height <= dieTop ||
                               mark.x >= dieRight || mark.x + mark.width <= dieLeft;
            EXPECT_TRUE(apart) << "the mark covers " << die->Name();
            EXPECT_GT(mark.y, 0.5f * (dieTop + dieBottom)) << "under " << die->Name();
        }
    }
    for (int move = 0; move < 4; ++move) {
        SCOPED_TRACE(move);
        PlayOneDie();
        EXPECT_EQ(Dimming(), expected[move]);
        EXPECT_EQ(game->Hud().feedback.doublesMark->IsShown(), marked[move]);
    }
    for (const int die : {0, 1}) {
        EXPECT_GE(FaceContrast(die), 3.0) << "the value of used die " << die << " still reads";
    }
    EXPECT_EQ(game->Match().diceValues, (std::array<int, 2>{2, 2})) << "display only";
}

// A double that bears off the last two checkers wins with two of its values unplayed:
// the mark goes with the match.
TEST_F(FeedbackTest, TheDoublesMarkLeavesWithTheLastCheckerBorneOff) {
    StartQuietMatch(Game::GameType::TwoPlayer);
    for (engine::SceneObject* die : game->BoardScene().cupAndDice.dice) {
        die->SetActive(true);
    }
    Arrange(Position({{0, 1}, {1, 1}, {20, -3}}, true));
    GiveDice(6, 6);
    Step();
    EXPECT_TRUE(game->Hud().feedback.doublesMark->IsShown());
    PlayOneDie();
    PlayOneDie();
    StepUntil([this] { return game->Match().Over(); }, 300);
    ASSERT_TRUE(game->Match().Over());
    Step();
    EXPECT_FALSE(game->Hud().feedback.doublesMark->IsShown());
}

TEST_F(FeedbackTest, AThrowWithoutALegalMoveIsNoticedUntilTheNextThrow) {
    StartQuietMatch(Game::GameType::TwoPlayer);
    for (engine::SceneObject* die : game->BoardScene().cupAndDice.dice) {
        die->SetActive(true);
    }
    Arrange(ClosedBoard());
    GiveDice(3, 4);
    Step();
    EXPECT_TRUE(game->Hud().feedback.noMoveNotice->IsShown());
    EXPECT_EQ(LabelOf(game->Hud().feedback.noMoveNotice, 0), texts.GetTextValue("no legal move"));
    EXPECT_EQ(Dimming(), "dim/dim") << "both values are forfeited";
    // About 2 s, while the dice stay where they fell, to be read; then they slide off and
    // the next throw comes 1.25 s later, as after any turn.
    const DiceCup& cupAndDice = game->BoardScene().cupAndDice;
    const engine::Vec3 fell = cupAndDice.dice[0]->transform.Position();
    int hidden = 1;  // the frame above
    while (game->Hud().feedback.noMoveNotice->IsShown() && hidden < 300) {
        Step();
        ++hidden;
        if (game->Hud().feedback.noMoveNotice->IsShown()) {
            ASSERT_TRUE(cupAndDice.dice[0]->IsShown() && cupAndDice.dice[1]->IsShown());
            ASSERT_EQ(cupAndDice.dice[0]->transform.Position(), fell) << "frame " << hidden;
        }
    }
    EXPECT_NEAR(hidden, 2 * kFramesPerSecond, 1);
    const int flipped =
        hidden + StepUntil([this] { return !game->Match().boardRep.player1Turn; }, 300);
    EXPECT_NEAR(flipped, 13 * kFramesPerSecond / 4, 1);
}

TEST_F(FeedbackTest, PlatesBesideTheTraysShowThePipsAndLightTheSideToMove) {
    StartMatch(Game::GameType::TwoPlayer, 5);
    Step();
    const auto& plates = game->Hud().feedback.pipPlates;
    for (int side = 0; side < 2; ++side) {
        ASSERT_TRUE(plates[side]->IsShown());
        EXPECT_EQ(LabelOf(plates[side]->Child(0), 0), "167");
        EXPECT_EQ(LabelOf(plates[side]->Child(0), 1), "Pips");
        EXPECT_FALSE(plates[side]->GetComponent<engine::Image>()->raycastTarget)
            << "the arrow and markers under a plate stay tappable";
        EXPECT_FALSE(plates[side]->Child(0)->GetComponent<engine::Image>()->raycastTarget);
    }
    const auto lit = [&](int side) {
        return plates[side]->GetComponent<engine::Image>()->color ==
               game->Hud().feedback.pipPlateColors[1];
    };
    EXPECT_TRUE(lit(0));
    EXPECT_FALSE(lit(1));

    StopMatchSequencesAndHideCup();
    GiveDice(6, 5);
    ASSERT_GE(PlayMove(FindMove(23, 12)), 0);  // 6 and 5 on one checker
    Step();
    EXPECT_EQ(LabelOf(plates[0]->Child(0), 0), "156");
    ASSERT_GE(StepUntil([this] { return !game->Match().boardRep.player1Turn; }, 300), 0);
    Step();
    EXPECT_FALSE(lit(0));
    EXPECT_TRUE(lit(1));

    // The plate of the near side stands lower on screen than the far side's.
    const engine::ScreenRect near = app.ScreenRectOf(*plates[0]);
    const engine::ScreenRect far = app.ScreenRectOf(*plates[1]);
    EXPECT_GT(near.y, far.y + far.height);

    game->Controller().BackButtonPressed();
    EXPECT_FALSE(plates[0]->IsShown());
    EXPECT_FALSE(plates[1]->IsShown());
}

}  // namespace
}  // namespace bg::testing
