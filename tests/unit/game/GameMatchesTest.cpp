// Whole matches from StartGame to the trophy, every human move chosen by tapping a random
// marker: each ends with one winner, a consistent registry after every move, no error and
// nothing left running. The scene alone is stepped (nothing drawn) in frames of 1/5 s so that
// hundreds of matches take seconds even under the sanitizers; the timings themselves are
// checked at 60 Hz frame by frame elsewhere.
#include <random>

#include "MatchFixture.h"
#include "engine/Scene.h"

namespace bg::testing {
namespace {

constexpr int kOnePlayerMatches = 200;
constexpr int kTwoPlayerMatches = 50;
constexpr float kFrameSeconds = 1.0f / 5.0f;
constexpr int kMaxFramesPerMatch = 5 * 60 * 60;  // an hour of play

class WholeMatchTest : public MatchFixture {
protected:
    WholeMatchTest() { app.SetFrameSeconds(kFrameSeconds); }

    // Plays one match to its end; returns the number of moves made.
    int PlayMatch(Game::GameType type, std::uint32_t seed) {
        std::mt19937 taps(seed);
        int moves = 0;
        const auto id = game->onMoveFinished.Subscribe([this, &moves] {
            ++moves;
            EXPECT_TRUE(RegistryConsistent()) << "after move " << moves;
        });
        StartMatch(type, seed);
        int frames = 0;
        while (!game->Controller().IsGameFinished() && frames < kMaxFramesPerMatch &&
               !HasFailure()) {
            TapRandomMarker(taps);
            StepScene();
            ++frames;
        }
        game->onMoveFinished.Unsubscribe(id);
        EXPECT_TRUE(game->Controller().IsGameFinished()) << "match " << seed << " did not end";
        return moves;
    }

    void ExpectCleanEnd(std::uint32_t seed) {
        const Board& board = game->Match().boardRep;
        EXPECT_TRUE((board.bearCount[0] == 15) != (board.bearCount[1] == 15))
            << "match " << seed << " has not exactly one winner";
        EXPECT_TRUE(RegistryConsistent());
        EXPECT_TRUE(game->Hud().trophy->IsShown());
        const int cupPlays = PlaysOf("cup");
        StepScene(5 * 5);
        EXPECT_FALSE(GameTestAccess::MatchSequencesRunning(*game)) << "match " << seed;
        EXPECT_EQ(app.GetScene().Sequences().RunningCount(), 0u) << "match " << seed;
        EXPECT_EQ(PlaysOf("cup"), cupPlays) << "a throw after the end of match " << seed;
        EXPECT_EQ(log.Count(platform::LogLevel::Error), 0) << "match " << seed;
    }

    // Leaves the finished match with the back button and waits for the menu.
    void ReturnToMenu() {
        ASSERT_TRUE(app.TapObject(*backButton));
        ASSERT_GE(StepUntil([this] { return !game->IsPlaying(); }, 100), 0);
        EXPECT_FALSE(game->Hud().trophy->IsShown());
    }
};

TEST_F(WholeMatchTest, OnePlayerMatchesEndWithOneWinner) {
    for (std::uint32_t seed = 1; seed <= kOnePlayerMatches && !HasFailure(); ++seed) {
        EXPECT_GT(PlayMatch(Game::GameType::OnePlayer, seed), 0);
        ExpectCleanEnd(seed);
        ReturnToMenu();
    }
}

TEST_F(WholeMatchTest, TwoPlayerMatchesEndWithOneWinner) {
    for (std::uint32_t seed = 1001; seed <= 1000 + kTwoPlayerMatches && !HasFailure(); ++seed) {
        EXPECT_GT(PlayMatch(Game::GameType::TwoPlayer, seed), 0);
        ExpectCleanEnd(seed);
        ReturnToMenu();
    }
}

}  // namespace
}  // namespace bg::testing
