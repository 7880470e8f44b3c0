// The review of a finished match from its end screen: a single game against the computer,
// the person's markers tapped at random, reviewed for the person: each page sets the board to
// its mistake's position and says what was played, what was best and what it lost, as the
// review of the match's record by the strong evaluator has them; the last page gives the
// average and the rating word; closing goes back to the end screen and its board.
#include <cstdio>
#include <random>

#include "GameTestAccess.h"
#include "MatchFixture.h"
#include "engine/Label.h"
#include "game/match/MatchExport.h"
#include "rules/match/MatchFile.h"
#include "rules/strong/MatchReview.h"

namespace bg::testing {
namespace {

constexpr float kFrameSeconds = 1.0f / 5.0f;
constexpr int kMaxFrames = 5 * 60 * 60;  // an hour of play

class ReviewTest : public MatchFixture {
protected:
    ReviewTest() { app.SetFrameSeconds(kFrameSeconds); }

    const ReviewView& Review() const { return game->Views().review; }
    std::string Title() const { return Review().title->text; }
    std::string Body() const { return Review().body->text; }

    // The checkers the board view has on each point, signed as the rules count them.
    std::array<int, Board::kPointCount> ShownPoints() {
        std::array<int, Board::kPointCount> counts{};
        const BoardView::CheckerLayout& layout = GameTestAccess::Layout(*game);
        for (int p = 0; p < Board::kPointCount; ++p) {
            for (const engine::SceneObject* checker : layout.allCheckers[p]) {
                counts[p] += checker == nullptr ? 0 : 1;
            }
        }
        return counts;
    }
    static std::array<int, Board::kPointCount> Magnitudes(const Board& board) {
        std::array<int, Board::kPointCount> counts{};
        for (int p = 0; p < Board::kPointCount; ++p) {
            counts[p] = std::abs(board.points[p]);
        }
        return counts;
    }
};

TEST_F(ReviewTest, ShowsTheBiggestMistakesOnTheBoardThenTheRating) {
    game->Views().menus.ComputerLevelPressed(ComputerLevel::Normal);
    StartMatch(Game::GameType::OnePlayer, 3);
    std::mt19937 taps(3);
    ASSERT_GE(StepUntil(
                  [&] {
                      TapRandomMarker(taps);
                      return game->Menus().Shown() == Screen::MatchWon;
                  },
                  kMaxFrames),
              0);
    ASSERT_TRUE(game->Views().review.reviewButton->IsShown());
    const Board end = game->Match().boardRep;
    const MatchRecord record = RecordOf(game->Match());
    const SideReview expected =
        MatchReview::Review(record, *Evaluator::Load(BG_STRONG_WEIGHTS, BG_BEAROFF_DATABASE), 0);
    ASSERT_EQ(expected.biggest.size(), 3u) << "random taps make mistakes";

    ASSERT_TRUE(app.PressButton(*game->Views().review.reviewButton));
    EXPECT_EQ(game->Menus().Shown(), Screen::Review);
    EXPECT_EQ(Title(), texts.GetTextValue("reviewing"));
    // The review thinks in slices of each frame, so how many frames it takes depends on the
    // machine (the sanitizers slow it many times): bound it by the hour of play.
    ASSERT_GE(StepUntil([this] { return Title() != texts.GetTextValue("reviewing"); }, kMaxFrames),
              0);

    for (std::size_t page = 0; page < expected.biggest.size(); ++page) {
        const ReviewedDecision& mistake = expected.decisions[expected.biggest[page]];
        EXPECT_EQ(Title(),
                  texts.Format("review mistake", {std::to_string(page + 1), "3", record.names[0]}));
        char lost[16];
        std::snprintf(lost, sizeof lost, "%.2f", mistake.error);
        EXPECT_NE(Body().find(texts.Format("hint lost", {lost})), std::string::npos) << Body();
        if (mistake.kind == ReviewedDecision::Kind::Turn) {
            EXPECT_NE(Body().find(TurnText(mistake.played, 0)), std::string::npos) << Body();
            EXPECT_NE(Body().find(TurnText(mistake.best, 0)), std::string::npos) << Body();
        }
        EXPECT_EQ(ShownPoints(), Magnitudes(mistake.board)) << "page " << page;
        ASSERT_TRUE(game->Views().review.nextButton->IsShown());
        ASSERT_TRUE(app.PressButton(*game->Views().review.nextButton));
    }
    EXPECT_EQ(Title(), texts.GetTextValue("review"));
    EXPECT_NE(Body().find(texts.GetTextValue(expected.rating->key)), std::string::npos) << Body();
    EXPECT_FALSE(game->Views().review.nextButton->IsShown());
    EXPECT_EQ(ShownPoints(), Magnitudes(end));

    ASSERT_TRUE(app.PressButton(*game->Views().review.closeButton));
    EXPECT_EQ(game->Menus().Shown(), Screen::MatchWon);
    EXPECT_EQ(ShownPoints(), Magnitudes(end));
    EXPECT_FALSE(game->Views().review.panel->IsShown());
}

}  // namespace
}  // namespace bg::testing
