// The rhythm of a match: the change of turn frame by frame, the opening roll, a throw with no
// legal move, the computer's pauses, and throws received from the other device.
#include <map>
#include <random>
#include <string>

#include "MatchFixture.h"
#include "TestPositions.h"
#include "engine/Label.h"
#include "engine/Random.h"
#include "engine/Scene.h"

namespace bg::testing {
namespace {

// Frames after t = 0 at 60 Hz.
constexpr int Frames(double seconds) {
    return static_cast<int>(seconds * 60.0 + 0.5);
}

class TurnsTest : public MatchFixture {};

// The change of turn at both paces: the normal one to the frame, the fast one in half the
// time (within a frame, as each wait resumes on the first frame after its time).
class PacedTurnsTest : public MatchFixture, public ::testing::WithParamInterface<AnimationSpeed> {};

TEST_P(PacedTurnsTest, ChangeOfTurnTimeline) {
    const bool fast = GetParam() == AnimationSpeed::Fast;
    StartQuietMatch(Game::GameType::TwoPlayer, GetParam());
    game->BoardScene().cupAndDice.dice[0]->SetActive(true);
    game->BoardScene().cupAndDice.dice[1]->SetActive(true);
    GiveDice(3, 1);
    // The last move of the turn: 5 -> 1 with both dice.
    const Move* last = nullptr;
    for (const Move& move : game->Match().validMoves) {
        if (move.checkerIndex == 5 && move.diceValuesLeft.empty()) {
            last = &move;
            break;
        }
    }
    ASSERT_NE(last, nullptr);
    ASSERT_GE(PlayMove(*last), 0);  // t = 0: the move is applied and the turn ends

    std::map<std::string, int> seen;
    auto note = [&seen](const std::string& event, bool happened, int frame) {
        if (happened && seen.count(event) == 0) {
            seen[event] = frame;
        }
    };
    const int cupPlays = PlaysOf("cup");
    for (int frame = 1; frame <= Frames(4.5); ++frame) {
        Step();
        note("dice slide off", game->BoardScene().cupAndDice.Staging().dicePosValue.Running(),
             frame);
        note("dice hidden",
             !game->BoardScene().cupAndDice.dice[0]->ActiveSelf() &&
                 !game->BoardScene().cupAndDice.dice[1]->ActiveSelf(),
             frame);
        note("turn flipped", !game->Match().boardRep.player1Turn, frame);
        note("plate pops up", game->Hud().nameBack2->transform.localScale.x > 0.0f, frame);
        note("cup placed", game->BoardScene().cupAndDice.cup->ActiveSelf(), frame);
        note("cup lands", PlaysOf("cup") > cupPlays, frame);
        note("dice shown",
             seen.count("dice hidden") != 0 && game->BoardScene().cupAndDice.dice[0]->ActiveSelf(),
             frame);
        note("cup leaves",
             game->BoardScene().cupAndDice.cup->ActiveSelf() &&
                 !game->BoardScene().cupAndDice.Staging().cupOn,
             frame);
        note("moves listed",
             !game->BoardScene().markers.State().checkerHighlights.empty() ||
                 game->Match().validMoves.empty(),
             frame);
        note("plate full", game->Hud().nameBack2->transform.localScale.x == 1.0f, frame);
        note("plate shrinks",
             seen.count("plate full") != 0 && game->Hud().nameBack2->transform.localScale.x < 1.0f,
             frame);
    }
    // `normalSeconds` at this pace, plus frames that follow the event by design.
    auto expectAt = [&](const char* event, double normalSeconds, int laterFrames = 0) {
        const int expected = Frames(normalSeconds * (fast ? 0.5 : 1.0)) + laterFrames;
        EXPECT_NEAR(seen[event], expected, fast ? 1 : 0) << event;
    };
    expectAt("dice slide off", 1.0);
    expectAt("dice hidden", 1.75);
    expectAt("turn flipped", 2.25);
    // The plate's tween starts with the throw and first grows in the next frame.
    expectAt("plate pops up", 2.25, 1);
    expectAt("cup placed", 2.75);
    expectAt("cup lands", 3.25);
    expectAt("dice shown", 3.5);
    expectAt("cup leaves", 3.7);
    expectAt("moves listed", 3.7);
    expectAt("plate shrinks", 4.25, 1);
    // Player 2's dice come from its own side of the board.
    EXPECT_LT(game->BoardScene().cupAndDice.dice[0]->transform.Position().x, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(BothPaces, PacedTurnsTest,
                         ::testing::Values(AnimationSpeed::Normal, AnimationSpeed::Fast),
                         [](const ::testing::TestParamInfo<AnimationSpeed>& info) {
                             return info.param == AnimationSpeed::Fast ? "Fast" : "Normal";
                         });

// The rest of the match flow at the fast pace: the opening, the hops, the computer's pause,
// the view switch and the return to the menu, each in half its normal time.
TEST_F(TurnsTest, FastPaceHalvesTheOpeningHopsPausesViewSwitchAndReturn) {
    ASSERT_TRUE(app.PressButton(*game->Menus().optionButtons[0]));
    ASSERT_TRUE(app.PressButton(*game->Menus().speedChoice->FindDescendant("SpeedFastButton")));
    ASSERT_TRUE(app.PressButton(*game->Menus().playButton));
    EXPECT_EQ(StepUntil([this] { return game->BoardScene().cupAndDice.Staging().cupOn; }, 200),
              kFramesToFirstThrow / 2);

    StopMatchSequencesAndHideCup();
    Board board;
    board.player1Turn = false;
    Arrange(board);
    GiveDice(6, 5);  // the computer's throw: its pause, then a hop of 0.2 s per point
    EXPECT_EQ(StepUntil([this] { return Travelling(); }, 300), Frames(0.5));
    const int flown = StepUntil([this] { return !Travelling(); }, 600);
    const int points =
        game->Match().currentMove.moveToPosition - game->Match().currentMove.checkerIndex;
    // Each hop within a frame of 0.2 s (the progress sums frame by frame), and its landing.
    EXPECT_NEAR(flown, points * (Frames(0.2) + 1), points);

    StopMatchSequencesAndHideCup();
    GameTestAccess::Match(*game).boardRep.player1Turn = true;
    GiveDice(6, 5);
    Step();  // the game buttons come in the next frame
    ASSERT_TRUE(viewButton->ActiveSelf());
    ASSERT_TRUE(app.PressButton(*viewButton));
    EXPECT_NEAR(StepUntil([this] { return viewButton->ActiveSelf(); }, 120), Frames(0.375), 1);

    ASSERT_TRUE(app.PressButton(*backButton));
    EXPECT_EQ(StepUntil([this] { return !game->IsPlaying(); }, 400), Frames(1.75));
}

TEST_F(TurnsTest, OpeningRollTieThrowsAgain) {
    // A seed whose first two throws are equal: both opening dice tie.
    std::uint32_t seed = 1;
    for (;; ++seed) {
        engine::Random random;
        random.Seed(seed);
        if (random.Range(1, 7) == random.Range(1, 7)) {
            break;
        }
    }
    StartMatch(Game::GameType::TwoPlayer, seed);
    EXPECT_TRUE(game->Match().boardRep.player1Turn);
    // Player 1's die, on its half and raised towards the near side.
    ASSERT_GE(
        StepUntil([this] { return game->BoardScene().cupAndDice.dice[0]->ActiveSelf(); }, 120), 0);
    EXPECT_FALSE(game->BoardScene().cupAndDice.dice[1]->ActiveSelf());
    EXPECT_NEAR(game->BoardScene().cupAndDice.dice[0]->transform.Position().z, -0.05f, 1e-6f);
    EXPECT_GT(game->BoardScene().cupAndDice.dice[0]->transform.Position().x, 0.0f);
    const int first = game->Match().diceValues[0];

    // Player 2 throws while player 1's die stays.
    ASSERT_GE(StepUntil([this] { return !game->Match().boardRep.player1Turn; }, 300), 0);
    EXPECT_TRUE(game->BoardScene().cupAndDice.dice[0]->ActiveSelf());
    ASSERT_GE(
        StepUntil([this] { return game->BoardScene().cupAndDice.dice[1]->ActiveSelf(); }, 120), 0);
    EXPECT_LT(game->BoardScene().cupAndDice.dice[1]->transform.Position().x, 0.0f);
    EXPECT_EQ(game->Match().diceValues[1], first);

    // The tie clears both dice and player 1 throws again, still in the opening roll.
    ASSERT_GE(
        StepUntil([this] { return !game->BoardScene().cupAndDice.dice[0]->ActiveSelf(); }, 300), 0);
    EXPECT_EQ(game->Match().firstRollValue, (std::array<int, 2>{first, first}));
    EXPECT_FALSE(game->BoardScene().cupAndDice.dice[1]->ActiveSelf());
    ASSERT_GE(StepUntil([this] { return game->Match().boardRep.player1Turn; }, 300), 0);
    EXPECT_TRUE(game->Match().firstRoll);
    EXPECT_TRUE(game->Match().validMoves.empty() ||
                game->BoardScene().markers.State().checkerHighlights.empty());

    // Eventually the higher die starts and plays both opening values.
    ASSERT_GE(StepUntil([this] { return !game->Match().firstRoll; }, 60 * 60), 0);
    const auto values = game->Match().firstRollValue;
    EXPECT_NE(values[0], values[1]);
    EXPECT_EQ(game->Match().boardRep.player1Turn, values[0] > values[1]);
    EXPECT_EQ(game->Match().diceValues, values);
    EXPECT_EQ(game->Match().validMoves,
              game->Match().boardRep.GetValidMoves({values[0], values[1]}));
    EXPECT_TRUE(game->BoardScene().cupAndDice.dice[0]->ActiveSelf() &&
                game->BoardScene().cupAndDice.dice[1]->ActiveSelf());
}

TEST_F(TurnsTest, ThrowWithoutLegalMovePassesTheTurn) {
    StartQuietMatch(Game::GameType::TwoPlayer);
    Arrange(ClosedBoard());
    GiveDice(3, 4);
    EXPECT_TRUE(game->Match().validMoves.empty());
    EXPECT_TRUE(game->BoardScene().markers.State().checkerHighlights.empty());
    EXPECT_TRUE(game->BoardScene().markers.State().pointHighlights.empty());
    EXPECT_FALSE(backButton->ActiveSelf());
    // The throw stays for its notice's 2 s, then its dice clear as after any turn.
    const int flipped = StepUntil([this] { return !game->Match().boardRep.player1Turn; }, 300);
    EXPECT_EQ(flipped, Frames(3.25));
    EXPECT_TRUE(game->BoardScene().cupAndDice.Staging().cupOn);  // the next throw has begun
}

TEST_F(TurnsTest, ComputerPausesOneSecondBeforeEachMoveOfADouble) {
    StartQuietMatch(Game::GameType::OnePlayer);
    Board board;
    board.player1Turn = false;
    Arrange(board);
    GiveDice(3, 3);
    ASSERT_FALSE(game->Match().validMoves.empty());
    EXPECT_EQ(game->Match().validMoves.front().diceValuesLeft.size(), 3u);  // four values to play
    EXPECT_EQ(game->Match().diceValues, (std::array<int, 2>{3, 3}));
    EXPECT_TRUE(game->BoardScene().markers.State().checkerHighlights.empty());

    std::vector<int> waits;
    int movesDone = 0;
    const auto id = game->onMoveFinished.Subscribe([&movesDone] { ++movesDone; });
    for (int move = 0; move < 4; ++move) {
        waits.push_back(StepUntil([this] { return Travelling(); }, 300));
        ASSERT_GE(StepUntil([&] { return movesDone == move + 1; }, 600), 0);
        EXPECT_TRUE(RegistryConsistent());
    }
    game->onMoveFinished.Unsubscribe(id);
    EXPECT_EQ(waits, (std::vector<int>{60, 60, 60, 60}));
    EXPECT_EQ(game->Match().boardRep.PipCount(1), board.PipCount(1) - 12);
}

// Leaving a match stops its throw, its change of turn, the computer's move and any flight:
// nothing of it happens on the way back to the menu or after.
TEST_F(TurnsTest, LeavingStopsTheMatch) {
    enum class When { DuringAThrow, DuringTheComputersPause, DuringAFlight };
    for (When when : {When::DuringAThrow, When::DuringTheComputersPause, When::DuringAFlight}) {
        SCOPED_TRACE(static_cast<int>(when));
        StartMatch(Game::GameType::OnePlayer, 7);
        if (when != When::DuringAThrow) {
            StopMatchSequencesAndHideCup();
            Board board;
            board.player1Turn = when != When::DuringTheComputersPause;
            Arrange(board);
            GiveDice(6, 5);
            if (when == When::DuringAFlight) {
                game->MoveSelected(game->Match().validMoves.front());
                Step(10);
                ASSERT_TRUE(Travelling());
            } else {
                Step(30);  // half of the computer's pause
            }
        }
        const Board before = game->Match().boardRep;
        const int cupPlays = PlaysOf("cup");
        game->Controller().BackButtonPressed();
        ASSERT_GE(StepUntil([this] { return !game->IsPlaying(); }, 10 * kFramesPerSecond), 0);
        Step(5 * kFramesPerSecond);
        EXPECT_EQ(game->Match().boardRep.points, before.points);
        EXPECT_EQ(game->Match().boardRep.player1Turn, before.player1Turn);
        EXPECT_LE(PlaysOf("cup"), cupPlays + 1);  // at most the landing of a cup already on its way
        EXPECT_FALSE(Travelling());
        EXPECT_FALSE(GameTestAccess::MatchSequencesRunning(*game));
        EXPECT_EQ(app.GetScene().Sequences().RunningCount(), 0u);
    }
}

TEST_F(TurnsTest, LocalMatchesNeverTouchTheOnlineSession) {
    RecordingMessenger messenger;
    ConnectTo(messenger);
    for (Game::GameType type : {Game::GameType::OnePlayer, Game::GameType::TwoPlayer}) {
        StartMatch(type, 3);
        std::mt19937 taps(3);
        for (int frame = 0; frame < 60 * kFramesPerSecond; ++frame) {
            TapRandomMarker(taps);
            StepScene();
        }
        game->Controller().BackButtonPressed();
        ASSERT_GE(StepUntil([this] { return !game->IsPlaying(); }, 10 * kFramesPerSecond), 0);
    }
    EXPECT_TRUE(messenger.sent.empty());
    EXPECT_EQ(messenger.asked, 0);
}

class OnlineTurnsTest : public MatchFixture {
protected:
    void StartOnline(bool host) {
        messenger.server = host;
        ConnectTo(messenger);
        StartQuietMatch(Game::GameType::TwoPlayer);
        // The match as it starts online: the joining device keeps its own side as the mover
        // until the host's first throw arrives.
        GameTestAccess::Match(*game) = Match(MatchSetup::Online(host, false, "Host", "Guest"));
        messenger.sent.clear();
    }
    RecordingMessenger messenger;
};

// The other device away: who is awaited and the seconds of its seat's grace left, counting
// down; gone when it is back, or when the grace ran out and it has left.
TEST_F(OnlineTurnsTest, TheAwayNoticeCountsDownUntilTheOtherDeviceIsBackOrGone) {
    StartOnline(true);
    game->Controller().SetPlayerName(2, "Guest");
    auto shown = [this] {
        return game->Hud().feedback.awayNotice->IsShown()
                   ? game->Hud().feedback.awayNotice->Child(0)->GetComponent<engine::Label>()->text
                   : std::string();
    };
    game->Hud().backButton->SetActive(false);  // the opening: no back button yet
    game->Controller().OpponentAway(60.0);
    EXPECT_EQ(shown(), "Waiting for Guest to come back\n60 s");
    EXPECT_TRUE(game->Hud().backButton->IsShown()) << "the player may leave meanwhile";
    Step(Frames(1.5));
    EXPECT_EQ(shown(), "Waiting for Guest to come back\n59 s");
    Step(Frames(70.0));
    EXPECT_EQ(shown(), "Waiting for Guest to come back\n0 s") << "until the relay says";
    game->Controller().OpponentBack();
    EXPECT_EQ(shown(), "");

    game->Controller().OpponentAway(5.0);
    EXPECT_EQ(shown(), "Waiting for Guest to come back\n5 s");
    game->Controller().LeaveGame(2);  // the grace ran out: the opponent-left end as before
    Step();
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(game->Hud().endText->text, "Guest left the game");
    game->Controller().OpponentAway(60.0);  // too late: the match is over
    EXPECT_EQ(shown(), "");
}

TEST_F(OnlineTurnsTest, HostThrowsTheDealtDieAndIgnoresItsOwnThrows) {
    StartOnline(true);
    game->Controller().StartFirstDiceRoll();
    EXPECT_EQ(messenger.sent, std::vector<std::string>{"request dice"});
    // The cup comes on and stays while the deal is on its way; no die is shown without it.
    Step(Frames(3.0));
    EXPECT_TRUE(game->BoardScene().cupAndDice.cup->IsShown());
    EXPECT_FALSE(game->BoardScene().cupAndDice.dice[0]->IsShown());
    game->Controller().DiceDealt(4, 2);  // the opening takes the mover's own die of the deal
    EXPECT_EQ(messenger.sent.back(), "dice 1---4----1");
    game->Controller().DiceDealt(6, 6);  // no throw waits for it
    EXPECT_EQ(messenger.sent.size(), 2u);
    ASSERT_GE(StepUntil([this] { return game->BoardScene().cupAndDice.dice[0]->IsShown(); }, 2), 0);
    EXPECT_EQ(game->Match().diceValues[0], 4);
    Step(Frames(0.5));
    game->Controller().DoMultiplayerDice(DiceFrom("1---4----1"));  // its own role
    EXPECT_TRUE(game->Match().boardRep.player1Turn);
    EXPECT_EQ(game->Match().firstRollValue[0], 4);
    GameTestAccess::StopMatchSequences(*game);
}

TEST_F(OnlineTurnsTest, JoiningDeviceStagesReceivedThrows) {
    StartOnline(false);
    GameTestAccess::Match(*game).diceValues = {0, 2};
    messenger.opponentDeals = {{5, 1}};
    game->Controller().DoMultiplayerDice(DiceFrom("1---5----1"));
    EXPECT_TRUE(game->Match().boardRep.player1Turn);
    EXPECT_TRUE(messenger.sent.empty());  // nothing asked or sent
    // A second throw while the board shows the other device's side is ignored: it takes
    // no deal either.
    messenger.opponentDeals = {{6, 1}};
    game->Controller().DoMultiplayerDice(DiceFrom("1---6----1"));
    EXPECT_EQ(messenger.opponentDeals.size(), 1u);
    ASSERT_GE(StepUntil([this] { return game->BoardScene().cupAndDice.dice[0]->IsShown(); }, 300),
              0);
    EXPECT_EQ(game->Match().diceValues, (std::array<int, 2>{5, 2}));  // -1 keeps die 1
    // After staging player 1's die this device throws player 2's from its own deal.
    ASSERT_GE(StepUntil([this] { return !messenger.sent.empty(); }, 300), 0);
    EXPECT_EQ(messenger.sent, std::vector<std::string>{"request dice"});
    EXPECT_FALSE(game->Match().boardRep.player1Turn);
    game->Controller().DiceDealt(3, 6);
    EXPECT_EQ(messenger.sent.back(), "dice 2----1---6");
    ASSERT_GE(StepUntil([this] { return game->BoardScene().cupAndDice.dice[1]->IsShown(); }, 300),
              0);
    EXPECT_EQ(game->Match().diceValues, (std::array<int, 2>{5, 6}));
    GameTestAccess::StopMatchSequences(*game);
}

// The other device's throw is played only with the dice of the first deal it asked for since
// its previous throw; anything else breaks the rules, and nothing of it is staged.
TEST_F(OnlineTurnsTest, ThrowsThatAreNotTheSendersDealBreakTheRules) {
    using Deals = std::vector<std::array<int, 2>>;
    const struct {
        const char* what;
        bool firstRoll;
        Deals deals;
        const char* text;
        bool played;
    } cases[] = {
        {"its deal", false, {{5, 2}}, "1---5---2", true},
        {"a die other than dealt", false, {{5, 2}}, "1---6---2", false},
        {"the dice swapped", false, {{5, 2}}, "1---2---5", false},
        {"no deal asked for", false, {}, "1---5---2", false},
        {"opening: die 0 of its deal", true, {{3, 6}}, "1---3----1", true},
        {"opening: die 1 of its deal", true, {{3, 6}}, "1---6----1", false},
        {"opening: the other die not as dealt", true, {{3, 6}}, "1---3---5", false},
    };
    StartOnline(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameTestAccess::StopMatchSequences(*game);
        GameTestAccess::Match(*game).boardRep.player1Turn = false;
        GameTestAccess::Match(*game).phase = MatchPhase::AwaitingRemoteThrow;
        GameTestAccess::Match(*game).firstRoll = c.firstRoll;
        messenger.sent.clear();
        messenger.opponentDeals = c.deals;
        const std::size_t errors = log.Count(platform::LogLevel::Error);
        game->Controller().DoMultiplayerDice(DiceFrom(c.text));
        EXPECT_EQ(game->Match().boardRep.player1Turn, c.played);
        EXPECT_EQ(GameTestAccess::MatchSequencesRunning(*game), c.played);
        if (c.played) {
            EXPECT_TRUE(messenger.sent.empty());
        } else {
            EXPECT_EQ(messenger.sent, std::vector<std::string>{"broke the rules"});
            EXPECT_EQ(log.Count(platform::LogLevel::Error), errors + 1);
        }
    }
    EXPECT_TRUE(log.Contains("is not its deal"));
    GameTestAccess::StopMatchSequences(*game);
}

// While this device's own turn is still being shown the other device's throw is held; a
// second throw for that turn is ignored (and takes no deal), so one cannot replace the other.
TEST_F(OnlineTurnsTest, OneHeldThrowATurn) {
    StartOnline(false);
    // This device's turn is over, its change of turn still being shown.
    GameTestAccess::Match(*game).firstRoll = false;
    GameTestAccess::Match(*game).phase = MatchPhase::TurnOver;
    messenger.opponentDeals = {{5, 2}, {6, 6}};
    game->Controller().DoMultiplayerDice(DiceFrom("1---5---2"));
    game->Controller().DoMultiplayerDice(DiceFrom("1---6---6"));
    EXPECT_EQ(game->Match().held.pendingDice, (std::array<int, 2>{5, 2}));
    EXPECT_EQ(messenger.opponentDeals.size(), 1u);
    EXPECT_FALSE(game->Match().boardRep.player1Turn);
    EXPECT_TRUE(messenger.sent.empty());
    EXPECT_TRUE(log.Contains("Ignoring a second dice message"));
}

TEST_F(OnlineTurnsTest, MalformedThrowsAreLoggedAndIgnored) {
    StartOnline(false);
    // Texts not of the dice message's form never reach Game (MessageTextTest).
    const char* malformed[] = {"1---7----1", "1---0----1", "1----1----1", "1---6---9"};
    for (const char* text : malformed) {
        SCOPED_TRACE(text);
        game->Controller().DoMultiplayerDice(DiceFrom(text));
        EXPECT_FALSE(game->Match().boardRep.player1Turn);
        EXPECT_FALSE(GameTestAccess::MatchSequencesRunning(*game));
    }
    EXPECT_TRUE(log.Contains("Ignoring malformed dice message"));
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0);
    // Outside the opening roll both dice must be thrown. A malformed throw takes no deal.
    GameTestAccess::Match(*game).firstRoll = false;
    messenger.opponentDeals = {{5, 2}};
    game->Controller().DoMultiplayerDice(DiceFrom("1---5----1"));
    EXPECT_FALSE(game->Match().boardRep.player1Turn);
    game->Controller().DoMultiplayerDice(DiceFrom("1---5---2"));
    EXPECT_TRUE(game->Match().boardRep.player1Turn);
    GameTestAccess::StopMatchSequences(*game);
}

TEST_F(OnlineTurnsTest, LeftMatchTakesNoMoreThrows) {
    StartOnline(false);
    GameTestAccess::StopMatchSequences(*game);
    ASSERT_TRUE(GameTestAccess::Match(*game).Leave(LeaveReason::OpponentLeft));
    game->Controller().DoMultiplayerDice(DiceFrom("1---5----1"));
    EXPECT_FALSE(game->Match().boardRep.player1Turn);
    EXPECT_FALSE(GameTestAccess::MatchSequencesRunning(*game));
}

}  // namespace
}  // namespace bg::testing
