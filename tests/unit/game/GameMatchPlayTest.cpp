// Match play in the game: the cube panel before a throw (shown only when the cube may be
// turned), a double taken (the cube to the taker's end of the bar) or passed (the card, then
// the next game from its opening), the Crawford game without the panel, the computer's own
// double, and whole matches to 5 points against both levels of the computer, the person's
// taps and cube choices at random, ending with the score and the saved match file.
#include <random>

#include "MatchFixture.h"
#include "backends/headless/HeadlessSystemServices.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "game/models/ScenePoses.h"
#include "rules/match/MatchFile.h"

namespace bg::testing {
namespace {

constexpr float kFrameSeconds = 1.0f / 5.0f;
constexpr int kMaxFrames = 5 * 60 * 60;  // an hour of play

class MatchPlayTest : public MatchFixture {
protected:
    MatchPlayTest() { app.SetFrameSeconds(kFrameSeconds); }

    const Match& M() const { return game->Match(); }
    bool PanelShows(const engine::SceneObject* button) const {
        return game->Menus().Shown() == Screen::CubeChoice && button->IsShown();
    }

    // Plays the people's moves (the first listed each time) until the cube panel shows.
    void PlayUntilPanel() {
        std::mt19937 taps(7);
        const int frames = StepUntil(
            [&] {
                if (game->Menus().Shown() == Screen::CubeChoice) {
                    return true;
                }
                TapRandomMarker(taps);
                return false;
            },
            kMaxFrames);
        ASSERT_GE(frames, 0) << "the cube panel never showed";
    }

    void Press(engine::SceneObject* button) { ASSERT_TRUE(app.PressButton(*button)); }
    // Side `side`'s score in its pip plate.
    const std::string& ScoreLine(int side) const {
        const engine::SceneObject& plate = *game->Hud().feedback.pipPlates[side];
        return plate.Child(0)->Child(2)->GetComponent<engine::Label>()->text;
    }

    const MatchPlayView& refs() const { return game->MatchPlay(); }
};

TEST_F(MatchPlayTest, TheSingleGameNeverShowsTheCube) {
    game->Views().menus.MatchLengthPressed(1);
    StartMatch(Game::GameType::TwoPlayer, 3);
    std::mt19937 taps(3);
    for (int frame = 0; frame < 3000 && !game->Controller().IsGameFinished(); ++frame) {
        TapRandomMarker(taps);
        StepScene();
        ASSERT_NE(game->Menus().Shown(), Screen::CubeChoice);
        ASSERT_FALSE(refs().cube->IsShown());
        ASSERT_EQ(ScoreLine(0), "");
    }
}

TEST_F(MatchPlayTest, ATakenDoubleGivesTheTakerTheCubeAndAPassEndsTheGame) {
    game->Views().menus.MatchLengthPressed(3);
    StartMatch(Game::GameType::TwoPlayer, 5);
    PlayUntilPanel();
    const int doubler = M().MoverSide();
    EXPECT_TRUE(PanelShows(refs().doubleButton));
    EXPECT_TRUE(PanelShows(refs().rollButton));
    EXPECT_FALSE(refs().takeButton->IsShown());
    EXPECT_EQ(ScoreLine(0), "0/3");
    EXPECT_TRUE(refs().cube->IsShown());
    Press(refs().doubleButton);
    ASSERT_TRUE(PanelShows(refs().takeButton));
    EXPECT_TRUE(PanelShows(refs().passButton));
    EXPECT_NE(refs().cubeCaption->text.find("doubles to 2"), std::string::npos)
        << refs().cubeCaption->text;
    Press(refs().takeButton);
    EXPECT_EQ(M().cube.Value(), 2);
    EXPECT_EQ(M().cube.Owner(), 1 - doubler);
    StepScene(10);  // the cube glides to the taker's end of the bar
    const float z = refs().cube->transform.Position().z;
    EXPECT_NEAR(std::abs(z), models::kCubeOwnedZ, 0.005f);
    EXPECT_EQ(z < 0.0f, 1 - doubler == 0) << "player 1's end is -z";

    // The taker redoubles at its next turn and the first player passes: 2 points.
    PlayUntilPanel();
    ASSERT_EQ(M().MoverSide(), 1 - doubler);
    Press(refs().doubleButton);
    Press(refs().passButton);
    StepScene();
    EXPECT_EQ(game->Menus().Shown(), Screen::GameOverCard);
    EXPECT_EQ(M().score.Points(1 - doubler), 2);
    // The card's two lines: "NAME wins 2 points:" over "2-0 to 3".
    const std::string card = game->Hud().endText->text + " " + refs().endScore->text;
    EXPECT_TRUE(card.ends_with(" wins 2 points: 2-0 to 3")) << card;

    // The next game from its opening: the Crawford game, without the cube.
    ASSERT_GE(
        StepUntil([&] { return M().game == 2 && game->BoardScene().cupAndDice.Staging().cupOn; },
                  100),
        0);
    EXPECT_TRUE(M().firstRoll);
    EXPECT_TRUE(M().score.IsCrawfordGame());
    EXPECT_FALSE(refs().cube->IsShown());
    EXPECT_EQ(M().cube.Value(), 1);
    EXPECT_TRUE(RegistryConsistent());
    std::mt19937 taps(1);
    for (int frame = 0; frame < 600 && M().game == 2 && !game->Controller().IsGameFinished();
         ++frame) {
        TapRandomMarker(taps);
        StepScene();
        ASSERT_NE(game->Menus().Shown(), Screen::CubeChoice) << "a cube in the Crawford game";
    }
}

TEST_F(MatchPlayTest, TheComputerDoublesAFarAheadRaceAndTheCardFollowsAPass) {
    game->Views().menus.MatchLengthPressed(5);
    StartQuietMatch(Game::GameType::OnePlayer);
    // The computer (player 2) 30 pips from home against 90, about to throw.
    Board race = Board();
    race.points.fill(0);
    race.points[3] = 15;    // player 1: 4 x 15 = 60 ... with 15 more on its 6 point below
    race.points[23] = -10;  // player 2: 1 pip each
    race.bearCount = {0, 5};
    race.points[3] = 10;
    race.points[5] = 5;
    race.player1Turn = false;
    Arrange(race);
    Match& match = GameTestAccess::Match(*game);
    match.phase = MatchPhase::Throw;
    GameTestAccess::BeginTurn(*game);
    ASSERT_GE(StepUntil([&] { return PanelShows(refs().passButton); }, 20), 0);
    EXPECT_EQ(M().cube.OfferedBy(), 1);
    Press(refs().passButton);
    EXPECT_EQ(M().score.Score(), (std::array<int, 2>{0, 1}));
    EXPECT_EQ(game->Menus().Shown(), Screen::GameOverCard);
}

// Whole matches against the computer: the person's markers and cube choices at random.
class WholeMatchPlayTest : public MatchPlayTest {
protected:
    void PlayMatchToFive(ComputerLevel level, std::uint32_t seed) {
        game->Views().menus.ComputerLevelPressed(level);
        game->Views().menus.MatchLengthPressed(5);
        StartMatch(Game::GameType::OnePlayer, seed);
        std::mt19937 taps(seed);
        int frames = 0;
        while (!game->Controller().IsGameFinished() && frames++ < kMaxFrames && !HasFailure()) {
            if (game->Menus().Shown() == Screen::CubeChoice) {
                // A double now and then, a take or a pass alike: games at several cube
                // values, and the Crawford game and the games after it.
                if (refs().doubleButton->IsShown()) {
                    app.PressButton(taps() % 6 == 0 ? *refs().doubleButton : *refs().rollButton);
                } else if (refs().takeButton->IsShown()) {
                    app.PressButton(taps() % 2 == 0 ? *refs().passButton : *refs().takeButton);
                }
            }
            TapRandomMarker(taps);
            StepScene();
        }
        ASSERT_TRUE(game->Controller().IsGameFinished()) << "match " << seed << " did not end";
        const Match& match = M();
        ASSERT_EQ(match.phase, MatchPhase::Won) << "match " << seed;
        EXPECT_GE(match.score.Points(match.winner), 5);
        EXPECT_LT(match.score.Points(1 - match.winner), 5);
        EXPECT_EQ(game->Menus().Shown(), Screen::MatchWon);
        EXPECT_EQ(game->MatchPlay().endScore->text,
                  std::to_string(match.score.Points(match.winner)) + "-" +
                      std::to_string(match.score.Points(1 - match.winner)) + " to 5");
        EXPECT_EQ(log.Count(platform::LogLevel::Error), 0) << "match " << seed;

        // The saved file reads back to the same games and score.
        Press(game->MatchPlay().exportButton);
        auto& system = static_cast<platform::HeadlessSystemServices&>(app.System());
        ASSERT_FALSE(system.handedDocuments.empty());
        const MatchRecord read = ReadMatchFile(system.handedDocuments.back().text);
        EXPECT_EQ(read.length, 5);
        ASSERT_EQ(static_cast<int>(read.games.size()), match.game);
        const GameRecord& last = read.games.back();
        ASSERT_TRUE(last.result.has_value());
        EXPECT_EQ(last.result->winner, match.winner);
        EXPECT_EQ(last.scoreBefore[match.winner] + last.result->points,
                  match.score.Points(match.winner));
        EXPECT_NE(game->MatchPlay().exportNotice->text.find("backgammon-match.mat"),
                  std::string::npos);

        ASSERT_TRUE(app.TapObject(*backButton));
        ASSERT_GE(StepUntil([this] { return !game->IsPlaying(); }, 100), 0);
    }
};

TEST_F(WholeMatchPlayTest, MatchesToFiveAgainstTheNormalComputer) {
    for (std::uint32_t seed = 1; seed <= 4 && !HasFailure(); ++seed) {
        PlayMatchToFive(ComputerLevel::Normal, seed);
    }
}

TEST_F(WholeMatchPlayTest, MatchesToFiveAgainstTheStrongComputer) {
    ASSERT_TRUE(game->Computer().State().strongAvailable);
    for (std::uint32_t seed = 11; seed <= 12 && !HasFailure(); ++seed) {
        PlayMatchToFive(ComputerLevel::Strong, seed);
    }
}

}  // namespace
}  // namespace bg::testing
