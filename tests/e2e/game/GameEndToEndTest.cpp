// The backgammon program end to end, driven through its automation interface as a person
// plays it: headless for the interface's own contract, in real windows under Xvfb (clicked
// with xdotool) for a newcomer's first match, and two windows with a local server for a
// private online match by join code.
#include <gtest/gtest.h>

#include <algorithm>

#include "AutomatedGame.h"
#include "LocalServer.h"
#include "OnlineMatch.h"
#include "Picture.h"
#include "XvfbServer.h"

namespace bg::e2e {
namespace {

constexpr int kMaxTurns = 600;
// Until the opening roll has given either side the first turn. Every tie throws again
// (about 6.6 s of game time each), so a short wait fails the occasional match with several
// ties, or one where the computer starts and is still moving.
constexpr const char* kOpeningDecided = "until myturn,waiting 120";
// Until the player's first turn: the same, and the computer's first turn when it starts.
constexpr const char* kOwnFirstTurn = "until myturn 120";

// Headless preferences start empty: the newcomer's consent form comes first.
std::unique_ptr<AutomatedGame> HeadlessGame(const std::string& name) {
    auto game =
        std::make_unique<AutomatedGame>(GameOptions{.display = "", .workDir = TestWorkDir(name)});
    game->Ok("until shown ConsentNoAdsButton 5");
    game->Ok("press ConsentNoAdsButton");
    game->Ok("until menu 5");
    return game;
}

nlohmann::json WithoutClock(nlohmann::json state) {
    state.erase("time");
    return state;
}

// The board fills the middle of the view: the centre differs from the frame's edge.
void ExpectBoardInView(const Picture& picture, const std::string& what) {
    const int w = picture.Width();
    const int h = picture.Height();
    const auto edge = picture.MeanAround(1, h / 2, 1);
    EXPECT_GT(picture.ShareDifferentFrom(edge, w / 3, h / 3, 2 * w / 3, 2 * h / 3), 0.5)
        << what << ": no board in the middle of the view";
}

// The checker under a checker marker: bright for white, dark for black.
double CheckerBrightness(const Picture& picture, const nlohmann::json& state) {
    const auto& marker = state["markers"]["checkers"].at(0)["screen"];
    return picture.BrightnessAround(static_cast<int>(marker["x"].get<double>()),
                                    static_cast<int>(marker["y"].get<double>()), 1);
}

// Plays one action of a person through the automation taps: returns false when the
// match is over.
bool TapOnce(AutomatedGame& game) {
    const nlohmann::json waited = game.Command("until myturn,ended 120");
    if (waited.contains("error")) {
        throw std::runtime_error("the match stalled: " + waited.dump());
    }
    if (waited["met"] == "ended") {
        return false;
    }
    const auto choice = ChooseTap(game.State());
    if (!choice) {
        throw std::runtime_error("no marker to tap: " + game.State().dump());
    }
    game.Ok(choice->Command());
    return true;
}

// ---- The interface's contract, headless --------------------------------------------------

TEST(AutomationHeadless, RefusesWhatCannotBeDoneAndChangesNothing) {
    auto owned = HeadlessGame("refuse");
    AutomatedGame& game = *owned;
    const nlohmann::json before = WithoutClock(game.State());
    struct Case {
        const char* command;
        const char* error;
    };
    const Case cases[] = {
        {"jump", "unknown command"},
        {"press PlayButton", "no button 'PlayButton' is shown"},        // hidden in the menu
        {"press OptionButton3", "no button 'OptionButton3' is shown"},  // two-player choice
        {"press KeyA", "no button 'KeyA' is shown"},                    // keypad shrunk to nothing
        {"press NoSuchButton", "no button"},
        {"press", "usage: press NAME"},
        {"type NameInput1 Ann", "no input field 'NameInput1' is shown"},
        {"type OptionButton0 x", "no input field"},
        {"tap checker 5", "no such marker"},
        {"tap checker 24", "not a point"},
        {"tap destination bar", "not a point"},
        {"tap arrow", "no such marker"},
        {"tap", "usage: tap"},
        {"wait -1", "usage: wait"},
        {"wait soon", "usage: wait"},
        {"until sunrise 1", "unknown condition 'sunrise'"},
        {"until myturn,sunrise 1", "unknown condition 'sunrise'"},
        {"until myturn", "usage: until"},
        {"until myturn soon", "not a number of seconds"},
        {"until shown PlayButton", "not a number of seconds"},
        {"until sunrise PlayButton 1", "unknown condition"},
        {"until myturn 0.5", "timed out waiting for myturn"},
        {"screenshot /tmp/x.png", "screenshots need the window"},
    };
    for (const Case& c : cases) {
        const nlohmann::json answer = game.Command(c.command);
        ASSERT_TRUE(answer.contains("error")) << c.command << " -> " << answer.dump();
        EXPECT_NE(answer["error"].get<std::string>().find(c.error), std::string::npos)
            << c.command << " -> " << answer.dump();
    }
    EXPECT_EQ(WithoutClock(game.State()), before);
    EXPECT_EQ(game.Ok("quit"), nlohmann::json({{"ok", true}}));
}

TEST(AutomationHeadless, WaitAndUntilCountTheGameClock) {
    auto owned = HeadlessGame("clock");
    AutomatedGame& game = *owned;
    const double start = game.State()["time"].get<double>();
    game.Ok("wait 2.5");
    EXPECT_NEAR(game.State()["time"].get<double>() - start, 2.5,
                3.0 / 60.0);  // and the frames of the answers
    const nlohmann::json met = game.Ok("until menu,playing 3");
    EXPECT_EQ(met["met"], "menu");
    EXPECT_EQ(met["seconds"], 0.0);
}

TEST(AutomationHeadless, PlaysAWholeMatchAgainstTheComputerByTappingMarkers) {
    auto owned = HeadlessGame("headless-match");
    AutomatedGame& game = *owned;
    game.Ok("press OptionButton0");
    EXPECT_EQ(game.Ok("type NameInput1 Ann Lee")["text"], "Ann Lee");
    game.Ok("press PlayButton");
    game.Ok(kOpeningDecided);
    const nlohmann::json opening = game.State();
    EXPECT_EQ(opening["names"], nlohmann::json::array({"Ann Lee", "Computer"}));
    EXPECT_EQ(opening["screen"], "match");
    int taps = 0;
    while (TapOnce(game)) {
        ASSERT_LT(++taps, kMaxTurns * 2);
    }
    const nlohmann::json end = game.State();
    EXPECT_EQ(end["screen"], "match-over");
    const auto off = end["board"]["off"];
    EXPECT_TRUE(off[0] == 15 || off[1] == 15) << end["board"].dump();
    EXPECT_EQ(end["endText"], off[0] == 15 ? "Ann Lee wins" : "Computer wins");
    EXPECT_TRUE(end["trophy"].get<bool>());
    game.Ok("press BackButton");
    game.Ok("until menu 10");
}

TEST(AutomationHeadless, ChoosesTheStrongComputerAndTakesAHint) {
    auto owned = HeadlessGame("strong-hint");
    AutomatedGame& game = *owned;
    EXPECT_EQ(game.State()["computerLevel"], "normal");
    EXPECT_TRUE(game.State()["strongAvailable"].get<bool>());
    game.Ok("press OptionButton0");
    game.Ok("press LevelStrongButton");
    EXPECT_EQ(game.State()["computerLevel"], "strong");
    game.Ok("press PlayButton");
    game.Ok(kOwnFirstTurn);
    nlohmann::json state = game.State();
    EXPECT_EQ(state["names"][1], "Strong computer");
    EXPECT_TRUE(state["hint"].is_null());
    game.Ok("press HintButton");
    // The strong player thinks in slices of each frame, so how much game time the hint
    // takes depends on the machine: wait until it has selected its checker.
    game.Ok("until choosing 10");
    state = game.State();
    ASSERT_TRUE(state["hint"].is_object()) << state.dump();
    const nlohmann::json& moves = state["validMoves"];
    EXPECT_NE(std::find(moves.begin(), moves.end(), state["hint"]), moves.end());
    // The hinted destination can be tapped like any other.
    const nlohmann::json hint = state["hint"];
    const int to = hint["moveToPosition"].get<int>();
    game.Ok(hint["moveType"] == 1 ? std::string("tap arrow")
                                  : "tap destination " + std::to_string(to));
    EXPECT_TRUE(game.State()["hint"].is_null());
}

// ---- A newcomer's first match in a real window ------------------------------------------

TEST(FirstMatchInAWindow, NewcomerPlaysAWholeMatchByClicking) {
    const int width = 320;
    const int height = 180;
    XvfbServer display(width, height);
    AutomatedGame game({.display = display.Display(),
                        .width = width,
                        .height = height,
                        .workDir = TestWorkDir("first-match")});

    // First start: the consent form, then the menu.
    game.Ok("until shown ConsentAllowAdsButton 10");
    game.ClickButton("ConsentAllowAdsButton");
    game.Ok("until menu 10");
    game.Ok("wait 1");  // the house ad loads meanwhile
    const Picture menu(game.Screenshot("menu"));
    ExpectDrawn(menu, "the menu");

    game.ClickButton("OptionButton0");
    game.Ok("until shown NameInput1 5");
    game.ClickButton("NameInput1");
    game.TypeText("Ann");
    game.Key("Return");
    game.Ok("until shown PlayButton 5");
    game.ClickButton("PlayButton");

    // The ad before the match, closed by its button.
    game.Ok("until shown HouseAdCloseButton 10");
    EXPECT_EQ(game.State()["screen"], "ad");
    game.ClickButton("HouseAdCloseButton");
    game.Ok("until playing 10");
    EXPECT_TRUE(game.State()["firstRoll"].get<bool>());
    game.Ok(kOpeningDecided);
    EXPECT_EQ(game.State()["names"], nlohmann::json::array({"Ann", "Computer"}));

    bool shotMidMatch = false;
    int clicks = 0;
    for (;;) {
        ASSERT_LT(++clicks, kMaxTurns * 3) << "the match does not end";
        const nlohmann::json waited = game.Command("until myturn,ended 120");
        ASSERT_FALSE(waited.contains("error")) << waited.dump() << "\n" << game.State().dump();
        if (waited["met"] == "ended") {
            break;
        }
        const nlohmann::json state = game.State();
        EXPECT_FALSE(state["waiting"].get<bool>()) << "markers during the computer's turn";
        if (!shotMidMatch && state["board"]["off"][0] == 0 && clicks > 20 &&
            !state["markers"]["checkers"].empty() && state["markers"]["destinations"].empty()) {
            shotMidMatch = true;
            const Picture mid(game.Screenshot("mid-match"));
            ExpectDrawn(mid, "the match");
            ExpectBoardInView(mid, "the match");
            EXPECT_GT(CheckerBrightness(mid, state), 150.0) << "a white checker under its marker";
        }
        const auto choice = ChooseTap(state);
        ASSERT_TRUE(choice.has_value()) << state.dump();
        game.Click(choice->x, choice->y);
        // The click lands in a coming frame: a selection, or the checker on its way.
        const std::string next = choice->kind == "checker" ? "choosing" : "myturn,ended";
        game.Command(next == "choosing" ? "until choosing 2" : "wait 0.1");
    }
    EXPECT_TRUE(shotMidMatch);

    const nlohmann::json end = game.State();
    EXPECT_EQ(end["screen"], "match-over");
    EXPECT_TRUE(end["trophy"].get<bool>());
    EXPECT_EQ(end["endText"], end["board"]["off"][0] == 15 ? "Ann wins" : "Computer wins");
    game.Ok("wait 1");
    const Picture over(game.Screenshot("end"));
    ExpectDrawn(over, "the end screen");
    // The end text is drawn in gold in the upper half.
    EXPECT_GT(over.Share([](int r, int g, int b) { return r > 200 && g > 170 && b < 160; }, 0, 0,
                         width, height / 2),
              0.0003);

    // Escape is the back button: it leaves the match, and closes the ad at the return.
    game.Key("Escape");
    game.Ok("until screen returning 2");
    game.Ok("until shown HouseAdCloseButton 15");
    game.Key("Escape");
    game.Ok("until menu 15");
    game.Ok("quit");
}

// ---- Private online matches with a local server -----------------------------------------

TEST(OnlineHeadless, PrivateGameByJoinCodePlayedToTheEnd) {
    LocalServer server;
    const std::string dir = TestWorkDir("online-headless");
    AutomatedGame host({.display = "", .server = server.Address(), .workDir = dir + "/host"});
    AutomatedGame guest({.display = "", .server = server.Address(), .workDir = dir + "/guest"});
    PlayPrivateGameToTheEnd(host, guest);
}

TEST(OnlineInTwoWindows, EachWindowShowsItsOwnSideOfAPrivateGame) {
    const int width = 320;
    const int height = 180;
    const std::string dir = TestWorkDir("online");
    LocalServer server;
    XvfbServer hostDisplay(width, height);
    XvfbServer guestDisplay(width, height);
    // On the real clock, as two devices run side by side.
    const GameOptions common{
        .width = width, .height = height, .server = server.Address(), .noAds = true, .step = ""};
    GameOptions hostOptions = common;
    hostOptions.display = hostDisplay.Display();
    hostOptions.workDir = dir + "/host";
    GameOptions guestOptions = common;
    guestOptions.display = guestDisplay.Display();
    guestOptions.workDir = dir + "/guest";
    AutomatedGame host(hostOptions);
    AutomatedGame guest(guestOptions);
    StartPrivateGame(host, guest);

    // Each side plays its first turn; at its first markers its window is photographed.
    bool shot[2] = {false, false};
    AutomatedGame* const games[2] = {&host, &guest};
    int mover = 0;
    for (int actions = 0; !(shot[0] && shot[1]); ++actions) {
        ASSERT_LT(actions, 200) << "no turn for both sides";
        AutomatedGame& game = *games[mover];
        const nlohmann::json waited = game.Command("until myturn,waiting,ended 30");
        ASSERT_FALSE(waited.contains("error")) << waited.dump();
        ASSERT_NE(waited["met"], "ended");
        if (waited["met"] == "waiting") {
            mover = 1 - mover;
            continue;
        }
        const nlohmann::json state = game.State();
        if (!shot[mover] && state["markers"]["destinations"].empty()) {
            shot[mover] = true;
            EXPECT_EQ(Position(state), Position(games[1 - mover]->State()));
            EXPECT_EQ(state["board"]["player1Turn"].get<bool>(), mover == 0);
            const Picture picture(game.Screenshot("own-side"));
            ExpectDrawn(picture, "an online match");
            ExpectBoardInView(picture, "an online match");
            // Each window looks at its own checkers: white for the host, black for the guest.
            const double brightness = CheckerBrightness(picture, state);
            if (mover == 0) {
                EXPECT_GT(brightness, 150.0) << "the host's own checker";
            } else {
                EXPECT_LT(brightness, 90.0) << "the guest's own checker";
            }
        }
        const auto choice = ChooseTap(state);
        ASSERT_TRUE(choice.has_value()) << state.dump();
        game.Ok(choice->Command());
    }
    // The guest leaves; the host is told. Its last checker may still be on its way, and the
    // back button shows only once it has landed.
    guest.Ok("until shown BackButton 30");
    guest.Ok("press BackButton");
    host.Ok("until ended 30");
    EXPECT_NE(host.State()["endText"].get<std::string>().find("Guido"), std::string::npos);
    for (AutomatedGame* game : {&host, &guest}) {
        game->Ok("quit");
    }
}

}  // namespace
}  // namespace bg::e2e
