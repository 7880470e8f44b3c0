// A match survives the app: a run killed at any moment of a match here (nothing more saved)
// and started again on the same saves goes straight back into the last saved match, with its
// board, dice, turn, names, level and speed, and plays on to its end; leaving or winning
// leaves nothing to go back into, and a pause keeps the match. Taking moves back with the
// undo button, and playing the same match again from its end screen.
#include <functional>
#include <memory>
#include <random>

#include "MatchFixture.h"
#include "backends/shared/MemorySaveStore.h"
#include "engine/Label.h"
#include "game/save/MatchKeeper.h"

namespace bg::testing {
namespace {

// One run of the game on `saves`; the fixture's helpers, for a test that runs several.
class GameRun : public MatchFixture {
public:
    // Building a GameRun is starting the app: the constructor alone brings up the game on the
    // given saves. The test framework never runs it, so no SetUp is called.
    explicit GameRun(platform::SaveStore& saves) : MatchFixture(&saves) {}
    // Test declares this as pure virtual; without a body the class would be abstract and could not
    // be created by hand.
    void TestBody() override {}

    using MatchFixture::app;
    using MatchFixture::game;
    using MatchFixture::log;
    using MatchFixture::PlayMove;
    using MatchFixture::RegistryConsistent;
    using MatchFixture::StartMatch;
    using MatchFixture::Step;
    using MatchFixture::StepUntil;
    using MatchFixture::TapRandomMarker;
};

// Holds the run in a pointer and does not derive from MatchFixture, so that one test can end a run
// and start another on the same store. References into a run, such as its views, are void after
// KillAndStartAgain and have to be fetched again.
class ResumeTest : public ::testing::Test {
protected:
    // The process ends at once: what was saved stays, nothing more is written.
    void KillAndStartAgain() {
        // The old run is destroyed before the new one is built. Assigning the new one directly
        // would build it while the old still lives on the same saves.
        run.reset();
        run = std::make_unique<GameRun>(saves);
    }
    // Reads the store with a keeper of its own, so it shows what a new run would find and not what
    // the running game remembers. Empty when there is no match to go back into.
    std::optional<SavedMatch> Saved() { return MatchKeeper(saves).Load(); }
    const bg::Match& Playing() const { return run->game->Match(); }
    // The phase alone is not enough: it can be Choose while a checker still flies or while another
    // screen is up, and then the person cannot tap a move.
    bool PersonChoosing() const {
        return Playing().phase == MatchPhase::Choose &&
               Playing().MoverKind() == PlayerKind::Person &&
               !run->game->BoardScene().Flight().Travelling() &&
               run->game->Menus().Shown() == Screen::MatchChoosing;
    }
    // Taps random markers until `reached` holds; false when it did not within a match's play.
    bool PlayUntil(const std::function<bool()>& reached, std::uint32_t seed) {
        std::mt19937 taps(seed);
        // Twenty minutes of play at 60 frames a second, 72,000 frames.
        for (int frame = 0; frame < 60 * 60 * 20; ++frame) {
            // Asked before the check for the end, so that a test can wait for the win itself: a
            // won match is over too and would otherwise count as not reached.
            if (reached()) {
                return true;
            }
            if (Playing().Over()) {
                return false;
            }
            run->TapRandomMarker(taps);
            run->Step();
        }
        return false;
    }

    // Declared before the run, which keeps a reference to it: the store is built first and
    // destroyed last.
    platform::MemorySaveStore saves;
    std::unique_ptr<GameRun> run = std::make_unique<GameRun>(saves);
};

TEST_F(ResumeTest, AKilledRunGoesBackIntoTheLastSavedMatchAndPlaysItToTheEnd) {
    using Game::GameType::OnePlayer;
    using Game::GameType::TwoPlayer;
    // Each case names a moment at which the run is killed, with the condition that recognises it.
    // Together they cover the throw, the flight, the choice and the passing of the turn.
    const struct {
        const char* when;
        Game::GameType type;
        AnimationSpeed speed;
        std::function<bool(const GameRun&)> reached;
    } cases[] = {
        {"as the first throw begins", OnePlayer, AnimationSpeed::Normal,
         [](const GameRun& r) { return r.game->IsPlaying(); }},
        {"during the opening roll", TwoPlayer, AnimationSpeed::Fast,
         [](const GameRun& r) {
             // Side 1 is the second to throw in the opening roll, so one opening throw is already
             // known when the run is killed.
             return r.game->Match().firstRoll && r.game->Match().MoverSide() == 1 &&
                    r.game->BoardScene().cupAndDice.Staging().cupOn;
         }},
        {"during a flight", OnePlayer, AnimationSpeed::Normal,
         [](const GameRun& r) { return r.game->BoardScene().Flight().Travelling(); }},
        {"between two moves of a double", TwoPlayer, AnimationSpeed::Normal,
         [](const GameRun& r) {
             const bg::Match& m = r.game->Match();
             // A double gives four moves; three dice left means that exactly one has been played.
             return m.phase == MatchPhase::Choose && m.diceValues[0] == m.diceValues[1] &&
                    m.diceLeft.size() == 3 && !r.game->BoardScene().Flight().Travelling();
         }},
        {"during the computer's turn", OnePlayer, AnimationSpeed::Fast,
         [](const GameRun& r) {
             return r.game->Match().MoverKind() == PlayerKind::Computer &&
                    r.game->Match().phase == MatchPhase::Choose && r.game->Match().turn > 2;
         }},
        {"while the turn passes", TwoPlayer, AnimationSpeed::Normal,
         [](const GameRun& r) {
             return r.game->Match().phase == MatchPhase::TurnOver && !r.game->Match().firstRoll;
         }},
    };
    std::uint32_t seed = 40;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        // The seed rises by one for each case, from 41 on, and serves both the match and the taps,
        // so a failing case can be repeated alone.
        run->StartMatch(c.type, ++seed, c.speed);
        ASSERT_TRUE(PlayUntil([&] { return c.reached(*run); }, seed));
        // Read before the kill, as the state to be found again. The new run is compared with this
        // and not with what the old one showed at the last moment.
        const std::optional<SavedMatch> saved = Saved();
        ASSERT_TRUE(saved.has_value());
        EXPECT_EQ(saved->speed, c.speed);

        KillAndStartAgain();
        run->Step();  // the first frame: straight back into the match
        EXPECT_TRUE(run->game->IsPlaying());
        EXPECT_EQ(Playing(), saved->match);
        EXPECT_EQ(run->game->Menus().Pace().speed, c.speed);
        EXPECT_TRUE(run->RegistryConsistent());
        for (int side = 0; side < 2; ++side) {
            // Plates are numbered from 1 and the players of the setup from 0.
            EXPECT_EQ(GameTestAccess::PlateName(*run->game, side + 1),
                      saved->match.setup.players[static_cast<std::size_t>(side)].name);
        }
        if (Playing().phase != MatchPhase::Throw) {  // else the throw due begins
            EXPECT_FALSE(run->game->BoardScene().cupAndDice.Staging().cupOn);
            EXPECT_FALSE(run->game->BoardScene().cupAndDice.cup->IsShown());
        }
        // In the opening roll the dice are thrown one by one, so both are certain to lie on the
        // board only after it.
        if (Playing().phase == MatchPhase::Choose && !Playing().firstRoll) {
            EXPECT_TRUE(run->game->BoardScene().cupAndDice.dice[0]->IsShown() &&
                        run->game->BoardScene().cupAndDice.dice[1]->IsShown());
        }
        if (Playing().MoverKind() == PlayerKind::Person && Playing().phase == MatchPhase::Choose) {
            EXPECT_TRUE(PersonChoosing());
            EXPECT_FALSE(run->game->BoardScene().markers.State().checkerHighlights.empty());
        }
        // It plays on from there, the computer too, to a winner.
        ASSERT_TRUE(PlayUntil([&] { return Playing().phase == MatchPhase::Won; }, seed));
        EXPECT_TRUE(run->RegistryConsistent());
        // Otherwise the next start would lead back into a match that has its winner.
        EXPECT_FALSE(Saved().has_value()) << "a won match is not gone back into";
        EXPECT_EQ(run->log.Count(platform::LogLevel::Error), 0);
        // Back to the menu, because the next case starts its match in this same run.
        ASSERT_TRUE(run->app.TapObject(*run->game->Hud().backButton));
        ASSERT_GE(run->StepUntil([&] { return !run->game->IsPlaying(); }, 600), 0);
    }
}

// Two moments at which no checker can be moved. The new run has to bring back the screen with its
// question or result, and not the board alone.
TEST_F(ResumeTest, AMatchToPointsGoesBackIntoADoubleAwaitedOrTheCardBetweenGames) {
    const struct {
        const char* when;
        bool pass;  // the double is passed before the kill: the card between the games shows
    } cases[] = {{"while a double awaits its answer", false}, {"on the card between games", true}};
    std::uint32_t seed = 60;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        // A double is offered only in a match to points, so the length is chosen anew for each
        // case before the match starts.
        run->game->Views().menus.MatchLengthPressed(3);
        run->StartMatch(Game::GameType::TwoPlayer, ++seed);
        const MatchPlayView& panel = run->game->MatchPlay();
        ASSERT_TRUE(
            PlayUntil([&] { return run->game->Menus().Shown() == Screen::CubeChoice; }, seed));
        ASSERT_TRUE(run->app.PressButton(*panel.doubleButton));
        if (c.pass) {
            ASSERT_TRUE(run->app.PressButton(*panel.passButton));
            ASSERT_EQ(Playing().phase, MatchPhase::GameOver);
        } else {
            ASSERT_EQ(Playing().phase, MatchPhase::CubeOffered);
        }
        // A copy: the panel belongs to the run that is about to be destroyed.
        const std::string caption = panel.cubeCaption->text;
        const std::optional<SavedMatch> saved = Saved();
        ASSERT_TRUE(saved.has_value());
        // The offer or the pass was saved as soon as the button was pressed, with no frame in
        // between.
        ASSERT_EQ(saved->match, Playing());

        KillAndStartAgain();
        run->Step();
        EXPECT_EQ(Playing(), saved->match);
        EXPECT_TRUE(run->RegistryConsistent());
        // The panel of the new run; the earlier reference no longer leads anywhere.
        const MatchPlayView& again = run->game->MatchPlay();
        if (c.pass) {
            EXPECT_EQ(run->game->Menus().Shown(), Screen::GameOverCard);
            // A pass gives up the game at the value before the double, which is 1.
            EXPECT_NE(run->game->Hud().endText->text.find("wins 1 point"), std::string::npos)
                << run->game->Hud().endText->text;
            // The next game follows from its opening.
            ASSERT_GE(run->StepUntil(
                          [&] {
                              return Playing().game == 2 && Playing().firstRoll &&
                                     run->game->BoardScene().cupAndDice.Staging().cupOn;
                          },
                          60 * 10),
                      0);
            EXPECT_TRUE(run->RegistryConsistent());
            ASSERT_TRUE(PlayUntil([&] { return PersonChoosing(); }, seed));
        } else {
            EXPECT_EQ(run->game->Menus().Shown(), Screen::CubeChoice);
            EXPECT_TRUE(again.takeButton->IsShown() && again.passButton->IsShown());
            EXPECT_EQ(again.cubeCaption->text, caption);
            ASSERT_TRUE(run->app.PressButton(*again.takeButton));
            // The answer takes effect in the new run as it would have in the old: the cube goes
            // from 1 to 2 and play continues.
            EXPECT_EQ(Playing().cube.Value(), 2);
            ASSERT_GE(run->StepUntil([&] { return PersonChoosing(); }, 60 * 10), 0);
        }
        EXPECT_EQ(run->log.Count(platform::LogLevel::Error), 0);
        ASSERT_TRUE(run->app.TapObject(*run->game->Hud().backButton));
        ASSERT_GE(run->StepUntil([&] { return !run->game->IsPlaying(); }, 600), 0);
    }
}

TEST_F(ResumeTest, LeavingLeavesNothingAndAPauseKeepsTheMatch) {
    run->StartMatch(Game::GameType::TwoPlayer, 3);
    // A match is saved from its start, before a single move.
    ASSERT_TRUE(Saved().has_value());
    run->app.Pause();
    run->Step(30);
    run->app.Resume();
    EXPECT_TRUE(run->game->IsPlaying());
    EXPECT_FALSE(run->game->Match().Over());
    ASSERT_TRUE(Saved().has_value());
    ASSERT_TRUE(PlayUntil([&] { return PersonChoosing(); }, 3));
    ASSERT_TRUE(run->app.TapObject(*run->game->Hud().backButton));
    // The save goes with the tap, not when the menu has come up, so a run killed while the board
    // is being cleared does not return to the match either.
    EXPECT_FALSE(Saved().has_value());
    KillAndStartAgain();
    run->Step();
    EXPECT_FALSE(run->game->IsPlaying());
    EXPECT_EQ(run->game->Menus().Shown(), Screen::Menu);
}

TEST_F(ResumeTest, AnUnusableSaveIsSetAsideAndTheGameStartsAtTheMenu) {
    // The document does not hold a match that can be loaded. It must cost the player no more than
    // that match: one error in the log and the menu as usual.
    saves.documents[MatchKeeper::kDocument] = "backgammon-save 1 5 00000000\nhello";
    KillAndStartAgain();
    run->Step();
    EXPECT_FALSE(run->game->IsPlaying());
    EXPECT_EQ(run->log.Count(platform::LogLevel::Error), 1);
    // The bad document is moved away and kept, so the next start does not meet it again.
    EXPECT_TRUE(saves.documents.empty());
    EXPECT_EQ(saves.setAside.size(), 1u);
}

// ---- Undo -------------------------------------------------------------------------------------

class UndoTest : public ResumeTest {
protected:
    bool UndoShown() const { return run->game->Hud().undoButton->IsShown(); }
    // A failed ASSERT in these helpers leaves only the helper; the test goes on and its own checks
    // follow.
    void PressUndo() {
        ASSERT_TRUE(run->app.PressButton(*run->game->Hud().undoButton));
        run->Step(30);  // the checker flies back
    }
    // The first listed move for the person to move.
    void PlayFirstMove() {
        // Taking the first of the list makes a turn repeatable: from an equal match the same move
        // is played again.
        ASSERT_TRUE(PersonChoosing());
        ASSERT_GE(run->PlayMove(Playing().validMoves.front()), 0);
    }
};

TEST_F(UndoTest, EachMoveOfTheTurnComesBackOneByOneAndTheTurnStartsAgain) {
    run->StartMatch(Game::GameType::TwoPlayer, 11);
    ASSERT_TRUE(PlayUntil([&] { return PersonChoosing() && Playing().turn >= 2; }, 11));
    // Copies of the whole match are kept, not of the board alone, so dice, phase and history are
    // compared as well.
    const bg::Match startOfTurn = Playing();
    EXPECT_FALSE(UndoShown()) << "nothing moved yet";
    std::vector<bg::Match> before;
    // The turn number ends the loop when the other person comes to choose, who is a person too in
    // this match.
    while (PersonChoosing() && Playing().turn == startOfTurn.turn) {
        before.push_back(Playing());
        PlayFirstMove();
        run->Step();
    }
    ASSERT_FALSE(before.empty());
    // The last move ends the turn: the undo button stays while the turn has not passed.
    ASSERT_EQ(Playing().phase, MatchPhase::TurnOver);
    EXPECT_TRUE(UndoShown());
    // Walked backwards, since undo takes the latest move first. With two moves, before holds A and
    // B: the first undo must give B and the second A, the start of the turn.
    for (auto expected = before.rbegin(); expected != before.rend(); ++expected) {
        PressUndo();
        EXPECT_EQ(Playing(), *expected);
        EXPECT_TRUE(run->RegistryConsistent());
        EXPECT_TRUE(PersonChoosing());
        EXPECT_EQ(Saved()->match, Playing()) << "the undone match is the one kept";
    }
    EXPECT_EQ(Playing(), startOfTurn);
    EXPECT_FALSE(UndoShown());
    // Played again the same way, the turn ends as it did; once it has passed, no undo.
    for (const bg::Match& step : before) {
        // Equality at every step shows that undoing left nothing behind that would change how the
        // turn is played.
        ASSERT_EQ(Playing(), step);
        PlayFirstMove();
        run->Step();
    }
    ASSERT_GE(run->StepUntil([&] { return Playing().phase != MatchPhase::TurnOver; }, 300), 0);
    EXPECT_FALSE(UndoShown());
    EXPECT_FALSE(Playing().CanUndo());
}

TEST_F(UndoTest, NeverTheComputersMovesAndTheHintWorksAfterAnUndo) {
    run->StartMatch(Game::GameType::OnePlayer, 5);
    // With two dice left the person should still be choosing after one move, so the undo happens
    // within the turn.
    ASSERT_TRUE(PlayUntil([&] { return PersonChoosing() && Playing().diceLeft.size() >= 2; }, 5));
    PlayFirstMove();
    run->Step();
    ASSERT_TRUE(PersonChoosing());
    PressUndo();
    // Without the strong computer there is no hint to ask for, and this part is passed over.
    if (run->game->Computer().State().strongAvailable) {
        ASSERT_TRUE(run->app.PressButton(*run->game->Hud().hintButton));
        // The hint thinks in slices of each frame: the frames it takes follow the machine's
        // speed, so the cap (ten minutes of frames) only ends a failure.
        ASSERT_GE(
            run->StepUntil([&] { return run->game->BoardScene().markers.State().hintedMove >= 0; },
                           10 * 60 * 60),
            0);
        // The hint is an index into the list as it stands after the undo, so it has to lie within
        // it.
        EXPECT_LT(run->game->BoardScene().markers.State().hintedMove,
                  static_cast<int>(Playing().validMoves.size()));
    }
    // The computer has made a move and is choosing the next, so the latest entry of the history is
    // its own. That is the moment at which an undo would take back one of its moves.
    ASSERT_TRUE(PlayUntil(
        [&] {
            return Playing().MoverKind() == PlayerKind::Computer && !Playing().history.empty() &&
                   Playing().history.back().side == 1 && Playing().phase == MatchPhase::Choose;
        },
        5));
    EXPECT_FALSE(UndoShown());
    const bg::Match computersTurn = Playing();
    // Calls the handler directly, past the hidden button, to show that the rule does not rest on
    // the button being out of sight.
    run->game->Buttons().UndoButtonPressed();  // even if it were reached: nothing happens
    EXPECT_EQ(Playing(), computersTurn);
}

TEST_F(UndoTest, PlayAgainStartsTheSameMatchAfresh) {
    run->StartMatch(Game::GameType::OnePlayer, 21);
    // A copy, as the match it comes from is replaced by the new one.
    const MatchSetup setup = Playing().setup;
    ASSERT_TRUE(PlayUntil([&] { return Playing().phase == MatchPhase::Won; }, 21));
    ASSERT_TRUE(run->game->Hud().playAgainButton->IsShown());
    ASSERT_TRUE(run->app.PressButton(*run->game->Hud().playAgainButton));
    run->Step();
    EXPECT_TRUE(run->game->IsPlaying());
    EXPECT_EQ(Playing().setup, setup);
    // The new match begins with its opening roll and keeps only the setup of the old one.
    EXPECT_EQ(Playing().phase, MatchPhase::Throw);
    EXPECT_TRUE(Playing().firstRoll);
    EXPECT_FALSE(run->game->Hud().endScreen->IsShown());
    // Winning had removed the save; the new match is kept from its first frame on.
    EXPECT_EQ(Saved()->match, Playing());
    ASSERT_GE(
        run->StepUntil([&] { return run->game->BoardScene().cupAndDice.Staging().cupOn; }, 300), 0);
    EXPECT_TRUE(run->RegistryConsistent());
}

}  // namespace
}  // namespace bg::testing
