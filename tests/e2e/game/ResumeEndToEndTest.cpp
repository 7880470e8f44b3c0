// The real program killed (SIGKILL) at the moments a phone ends an app, and started again on
// the same state folder: it goes straight back into the match saved before the kill (the
// board, the dice, whose turn, the names, the speed), which then plays on to its end; killed
// during an ad, before a match exists, it starts at the menu. Headless, on the game's clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "AutomatedGame.h"
#include "game/save/SaveEnvelope.h"
#include "game/save/SavedMatch.h"

namespace bg::e2e {
namespace {

constexpr int kMaxTaps = 1200;

GameOptions KeptState(const std::string& workDir) {
    return GameOptions{.display = "", .workDir = workDir, .keepState = true};
}

// The match the run saved last, read from its state folder as the next start reads it.
std::optional<SavedMatch> SavedMatchIn(const std::string& workDir) {
    std::ifstream in(workDir + "/state/backgammon/match", std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    const OpenedEnvelope opened = SaveEnvelope::Open(text.str());
    EXPECT_TRUE(opened.ok) << opened.problem;
    return opened.ok ? std::optional(SavedMatchText::Parse(opened.payload)) : std::nullopt;
}

// What the automation shows of the match equals the saved one.
void ExpectShows(const nlohmann::json& state, const SavedMatch& saved) {
    const Match& match = saved.match;
    EXPECT_EQ(state["screen"], "match");
    EXPECT_EQ(state["board"]["points"], nlohmann::json(match.boardRep.points));
    EXPECT_EQ(state["board"]["bar"], nlohmann::json(match.boardRep.checkersOnBar));
    EXPECT_EQ(state["board"]["off"], nlohmann::json(match.boardRep.bearCount));
    EXPECT_EQ(state["board"]["player1Turn"], match.boardRep.player1Turn);
    EXPECT_EQ(state["firstRoll"], match.firstRoll);
    EXPECT_EQ(state["dice"], nlohmann::json(match.diceValues));
    EXPECT_EQ(state["diceLeft"], nlohmann::json(match.diceLeft));
    EXPECT_EQ(state["gameOption"], static_cast<int>(match.setup.gameOption));
    EXPECT_EQ(state["names"],
              nlohmann::json({match.setup.players[0].name, match.setup.players[1].name}));
    EXPECT_EQ(state["animationSpeed"], saved.speed == AnimationSpeed::Fast ? "fast" : "normal");
}

// Taps as a person until `reached` holds of the state; false when the match ended first.
bool TapUntil(AutomatedGame& game, const std::function<bool(const nlohmann::json&)>& reached) {
    for (int taps = 0; taps < kMaxTaps; ++taps) {
        const nlohmann::json waited = game.Ok("until myturn,choosing,ended 120");
        const nlohmann::json state = game.State();
        if (reached(state)) {
            return true;
        }
        if (waited["met"] == "ended") {
            return false;
        }
        const auto choice = ChooseTap(state);
        if (!choice) {
            ADD_FAILURE() << "no marker to tap: " << state.dump();
            return false;
        }
        game.Ok(choice->Command());
    }
    return false;
}

void StartLocalMatch(AutomatedGame& game, bool twoHere, const std::string& speedButton) {
    game.Ok("until shown ConsentNoAdsButton 5");
    game.Ok("press ConsentNoAdsButton");
    game.Ok("until menu 5");
    if (twoHere) {
        game.Ok("press OptionButton1");
        game.Ok("press OptionButton3");
        game.Ok("type NameInput2 Ben");
    } else {
        game.Ok("press OptionButton0");
    }
    game.Ok("type NameInput1 Ann");
    game.Ok("press " + speedButton);
    game.Ok("press PlayButton");
    game.Ok("until playing 10");
}

TEST(ResumeAfterKill, EachKillPointComesBackToTheMatchSavedBeforeIt) {
    const struct {
        const char* when;
        bool twoHere;
        const char* speed;
        std::function<void(AutomatedGame&)> play;
    } cases[] = {
        {"during a flight", false, "SpeedNormalButton",
         [](AutomatedGame& game) {
             game.Ok("until myturn 120");
             ASSERT_TRUE(TapUntil(game, [](const nlohmann::json& state) {
                 return !state["markers"]["destinations"].empty() ||
                        !state["markers"]["arrow"].is_null();
             }));
             const auto choice = ChooseTap(game.State());
             ASSERT_TRUE(choice);
             game.Ok(choice->Command());  // the checker leaves: killed on its way
             game.Ok("wait 0.2");
         }},
        {"between two moves of a double", true, "SpeedFastButton",
         [](AutomatedGame& game) {
             ASSERT_TRUE(TapUntil(game, [](const nlohmann::json& state) {
                 return state["myTurn"] == true && state["dice"][0] == state["dice"][1] &&
                        state["diceLeft"].size() == 3 && state["markers"]["destinations"].empty();
             }));
         }},
        {"during the computer's turn", false, "SpeedNormalButton",
         [](AutomatedGame& game) {
             // Tapping the person's turns until the computer is to move after the opening.
             for (int taps = 0; taps < kMaxTaps; ++taps) {
                 const nlohmann::json waited = game.Ok("until myturn,choosing,waiting,ended 120");
                 ASSERT_NE(waited["met"], "ended");
                 if (waited["met"] == "waiting") {
                     break;
                 }
                 const auto choice = ChooseTap(game.State());
                 ASSERT_TRUE(choice);
                 game.Ok(choice->Command());
             }
             game.Ok("wait 0.5");  // in the computer's pause before its move
             ASSERT_EQ(game.State()["myTurn"], false);
         }},
        {"during the opening roll", true, "SpeedNormalButton",
         [](AutomatedGame& game) { game.Ok("wait 4.6"); }},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        const std::string workDir = TestWorkDir("resume-" + std::to_string(++index));
        {
            AutomatedGame game(KeptState(workDir));
            StartLocalMatch(game, c.twoHere, c.speed);
            c.play(game);
            if (::testing::Test::HasFatalFailure()) {
                return;
            }
            game.Kill();
        }
        const std::optional<SavedMatch> saved = SavedMatchIn(workDir);
        ASSERT_TRUE(saved.has_value());

        AutomatedGame again(KeptState(workDir));
        again.Ok("until playing 5");
        ExpectShows(again.State(), *saved);
        EXPECT_EQ(again.State()["trophy"], false);
        // It plays on, to its end.
        EXPECT_FALSE(TapUntil(again, [](const nlohmann::json&) { return false; }));
        EXPECT_EQ(again.State()["screen"], "match-over");
        EXPECT_FALSE(SavedMatchIn(workDir).has_value()) << "a won match is not gone back into";
    }
}

TEST(ResumeAfterKill, KilledDuringTheAdBeforeAMatchItStartsAtTheMenu) {
    const std::string workDir = TestWorkDir("resume-ad");
    {
        AutomatedGame game(KeptState(workDir));
        game.Ok("until shown ConsentAllowAdsButton 5");
        game.Ok("press ConsentAllowAdsButton");
        game.Ok("until menu 5");
        game.Ok("wait 1");  // the house ad loads
        game.Ok("press OptionButton0");
        game.Ok("press PlayButton");
        game.Ok("until screen ad 10");
        game.Kill();
    }
    EXPECT_FALSE(SavedMatchIn(workDir).has_value());
    AutomatedGame again(KeptState(workDir));
    again.Ok("until menu 5");
    EXPECT_EQ(again.State()["playing"], false);
}

TEST(ResumeAfterKill, ADamagedSaveIsSetAsideAndTheGameStartsAtTheMenu) {
    const std::string workDir = TestWorkDir("resume-damaged");
    const std::string folder = workDir + "/state/backgammon";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/match") << "backgammon-save 1 400 0123abcd\nbackgammon-match 1\n";
    {
        AutomatedGame game(KeptState(workDir));
        game.Ok("until shown ConsentNoAdsButton 5");
        EXPECT_EQ(game.State()["playing"], false);
        game.Exit();
        EXPECT_NE(game.StderrTail().find("The saved match is not used (cut short"),
                  std::string::npos)
            << game.StderrTail();
    }
    EXPECT_TRUE(std::filesystem::exists(folder + "/match.unusable-1"));
    EXPECT_FALSE(std::filesystem::exists(folder + "/match"));
}

}  // namespace
}  // namespace bg::e2e
