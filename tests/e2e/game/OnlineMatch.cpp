/*
 * Drives two games through a private match by text commands and JSON answers. A match is first set
 * up until both games report that they are playing, then played in short slices: both games run,
 * both answers are collected, and only then is each one acted on. Index 0 is the host and 1 the
 * guest throughout. Disagreements are gathered in the record rather than thrown, so the callers
 * decide how a test fails; the last two functions do so with gtest checks.
 */
#include "OnlineMatch.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace bg::e2e {

std::unique_ptr<AutomatedGame> OnlineGame(const std::string& name, const std::string& server) {
    auto game = std::make_unique<AutomatedGame>(
        GameOptions{.display = "", .server = server, .workDir = TestWorkDir(name)});
    game->Ok("until shown ConsentNoAdsButton 5");
    game->Ok("press ConsentNoAdsButton");
    return game;
}

void AwaitOnline(AutomatedGame& game, const std::string& condition) {
    // On the fast clock the limit is 20000 slices of 0.05, or 1000 seconds of game time; otherwise
    // it is a single wait of 60.
    const bool fastClock = game.Options().display.empty() && !game.Options().realtime;
    for (int i = 0; i < (fastClock ? 20000 : 1); ++i) {
        if (!game.Command("until " + condition + (fastClock ? " 0.05" : " 60")).contains("error")) {
            return;
        }
    }
    throw std::runtime_error("no " + condition + ": " + game.State().dump());
}

void StartPrivateGame(AutomatedGame& host, AutomatedGame& guest, int hostLength, int guestLength) {
    for (AutomatedGame* game : {&host, &guest}) {
        game->Ok("until menu 10");
        game->Ok("press OptionButton1");
        game->Ok("press OptionButton4");
        game->Ok("press LengthButton" + std::to_string(game == &host ? hostLength : guestLength));
    }
    host.Ok("type NameInput1 Hosta");
    host.Ok("press PlayButton");  // no code: a new private game
    AwaitOnline(host, "joincode");
    const std::string code = host.State()["joinCode"];
    // Checked before the keypad is used, so that a malformed code is reported as such and not as a
    // failed join.
    if (code.size() != 6) {
        throw std::runtime_error("the join code is " + code);
    }
    guest.Ok("type NameInput1 Guido");
    guest.Ok("press JoinCodeInput");  // opens the keypad
    for (char c : code) {
        guest.Ok(std::string("press Key") + c);
    }
    guest.Ok("press KeyClose");
    guest.Ok("press PlayButton");
    // Headless games only move while a command runs: both run side by side until both play.
    AutomatedGame* const games[2] = {&host, &guest};
    // Both flags are set anew in every round, so the loop ends only when both games answer without
    // an error in the same round. The limit is 20000 rounds of 0.1, or 2000 seconds of game time
    // each.
    bool playing[2] = {false, false};
    for (int i = 0; i < 20000 && !(playing[0] && playing[1]); ++i) {
        for (AutomatedGame* game : games) {
            game->Send("until playing 0.1");
        }
        for (int g = 0; g < 2; ++g) {
            playing[g] = !games[g]->Receive("until playing 0.1").contains("error");
        }
    }
    if (!(playing[0] && playing[1])) {
        throw std::runtime_error("the match did not start: host " + host.State().dump() +
                                 "\nguest " + guest.State().dump());
    }
    // The sides matter later: PlayPrivateGameToTheEnd takes off[0] for the host's checkers.
    if (!host.State()["isServer"].get<bool>() || guest.State()["isServer"].get<bool>()) {
        throw std::runtime_error("the host does not host the match");
    }
}

nlohmann::json Position(const nlohmann::json& state) {
    const nlohmann::json& board = state["board"];
    // The three parts form one array, so a single comparison covers them all. The state must hold
    // these keys, since operator[] on a const json does not add missing ones.
    return nlohmann::json{board["points"], board["bar"], board["off"]};
}

nlohmann::json MatchPosition(const nlohmann::json& state) {
    const nlohmann::json& match = state["match"];
    return nlohmann::json{match["length"], match["score"], match["game"], match["cube"]["value"],
                          match["cube"]["owner"]};
}

std::string RollAndTake(const nlohmann::json& state) {
    for (const nlohmann::json& button : state["buttons"]) {
        if (button["name"] == "TakeButton") {
            return "TakeButton";
        }
    }
    return "RollButton";
}

MatchRecord PlayToTheEnd(AutomatedGame& host, AutomatedGame& guest, const TapChooser& choose,
                         double sliceSeconds, int maxSlices, int stopAtChange,
                         const CubeChooser& cube) {
    MatchRecord record;
    AutomatedGame* const games[2] = {&host, &guest};
    const std::string until = "until myturn,cube,ended " + std::to_string(sliceSeconds);
    const std::string wait = "wait " + std::to_string(sliceSeconds);
    std::vector<std::string> taps;
    // Once set, a flag stays set. It changes only in the last pass of a slice, so the send and
    // receive passes choose the same command text for a game.
    bool ended[2] = {false, false};
    int lastMover = -1;
    for (int slice = 0; slice < maxSlices && !(ended[0] && ended[1]); ++slice) {
        for (int g = 0; g < 2; ++g) {
            // A game at its end still gets a wait, because a headless game moves only while a
            // command runs and the other may not have finished.
            games[g]->Send(ended[g] ? wait : until);
        }
        nlohmann::json answers[2];
        for (int g = 0; g < 2; ++g) {
            answers[g] = games[g]->Receive(ended[g] ? wait : until);
        }
        for (int g = 0; g < 2; ++g) {
            // An error here usually means that the slice ran out with nothing to do, as when the
            // other side is moving; the next slice asks again.
            if (ended[g] || answers[g].contains("error")) {
                continue;
            }
            if (answers[g]["met"] == "ended") {
                ended[g] = true;
                continue;
            }
            const nlohmann::json state = games[g]->State();
            // Handled before the change of mover, so a cube decision does not count as one. If the
            // guest moved last, the host doubles and the guest takes, the change is counted once,
            // at the host's first tap.
            if (answers[g]["met"] == "cube") {
                const std::string button = cube(state);
                taps.push_back((g == 0 ? "host " : "guest ") + button);
                games[g]->Ok("press " + button);
                continue;
            }
            // Starting from -1 makes the first tap of the match change number 1. A side that moves
            // last in one game and first in the next causes no change.
            if (g != lastMover) {
                lastMover = g;
                ++record.moverChanges;
                const nlohmann::json theirs = games[1 - g]->State();
                if (Position(state) != Position(theirs) ||
                    MatchPosition(state) != MatchPosition(theirs)) {
                    record.disagreements.push_back(
                        "the devices disagree at change " + std::to_string(record.moverChanges) +
                        ": " + Position(state).dump() + " " + MatchPosition(state).dump() +
                        " against " + Position(theirs).dump() + " " + MatchPosition(theirs).dump() +
                        "; the last taps: " + nlohmann::json(taps).dump());
                }
                // Cleared after the comparison, so a report holds just the taps and cube presses
                // since the previous change.
                taps.clear();
                // The count is at least 1 here, so a stopAtChange of 0 never stops play. The
                // return comes before the new mover taps and leaves ended false.
                if (record.moverChanges == stopAtChange) {
                    return record;
                }
            }
            const auto choice = choose(state);
            if (!choice) {
                throw std::runtime_error("no marker to tap: " + state.dump());
            }
            taps.push_back((g == 0 ? "host " : "guest ") + state["dice"].dump() + " " +
                           choice->Command());
            games[g]->Ok(choice->Command());
        }
    }
    // False when the slices ran out first; that is not thrown, so callers must check it.
    record.ended = ended[0] && ended[1];
    return record;
}

void PlayToTheVerifiedEnd(AutomatedGame& host, AutomatedGame& guest) {
    const MatchRecord record = PlayToTheEnd(host, guest, ChooseTap, 0.1, 40000);
    EXPECT_EQ(record.disagreements, std::vector<std::string>{});
    ASSERT_TRUE(record.ended) << "the match does not end: " << host.State().dump();
    const nlohmann::json hostEnd = host.State();
    const nlohmann::json guestEnd = guest.State();
    EXPECT_EQ(Position(hostEnd), Position(guestEnd));
    EXPECT_EQ(hostEnd["endText"], guestEnd["endText"]);
    EXPECT_TRUE(hostEnd["trophy"].get<bool>() && guestEnd["trophy"].get<bool>());
    // The relay dealt every die; both check them all against its revealed seed.
    for (AutomatedGame* game : {&host, &guest}) {
        game->Ok("until verified 30");
    }
}

void PlayPrivateGameToTheEnd(AutomatedGame& host, AutomatedGame& guest) {
    // These games must still be on the consent screen; one from OnlineGame is already past it.
    for (AutomatedGame* game : {&host, &guest}) {
        game->Ok("until shown ConsentNoAdsButton 5");
        game->Ok("press ConsentNoAdsButton");
    }
    StartPrivateGame(host, guest);
    PlayToTheVerifiedEnd(host, guest);
    // A failed ASSERT returns only from the function it stands in, so without this check the end
    // of an unfinished match would be examined.
    if (::testing::Test::HasFatalFailure()) {
        return;
    }
    const nlohmann::json hostEnd = host.State();
    // The default cube chooser never doubles, so no game ends by a pass and the winner must have
    // borne off all 15 checkers.
    const auto off = hostEnd["board"]["off"];
    ASSERT_TRUE(off[0] == 15 || off[1] == 15) << hostEnd["board"].dump();
    EXPECT_EQ(hostEnd["endText"], off[0] == 15 ? "Hosta wins" : "Guido wins");
}

}  // namespace bg::e2e
