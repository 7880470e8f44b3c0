// A killed online game started again rejoins its match: the real program killed (SIGKILL) at
// the moments of a turn where a phone's app ends, and started again on the same state folder,
// goes back into the match it kept and takes its seat back within the grace; the match then
// plays to its end with both boards equal at every change of mover and every deal verified
// against the relay's seed. A copy of the kept match with a forged seat secret is refused and
// changes nothing; a game started again after the grace has run out says it could not rejoin,
// and the other device's match has ended as when a player leaves. Headless, on the game's
// clock, against the real server.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "AutomatedGame.h"
#include "LocalServer.h"
#include "OnlineMatch.h"
#include "game/online/OnlineMatchText.h"
#include "game/save/SaveEnvelope.h"

namespace bg::e2e {
namespace {

constexpr double kSliceSeconds = 0.1;
constexpr int kMaxSlices = 40000;
constexpr int kHost = 0;
constexpr int kGuest = 1;

// An online game keeping what a device keeps (preferences, the match) in its own folder.
std::unique_ptr<AutomatedGame> KeptGame(const std::string& workDir, const std::string& server) {
    return std::make_unique<AutomatedGame>(
        GameOptions{.display = "", .server = server, .workDir = workDir, .keepState = true});
}

std::unique_ptr<AutomatedGame> FirstStart(const std::string& workDir, const std::string& server) {
    auto game = KeptGame(workDir, server);
    game->Ok("until shown ConsentNoAdsButton 5");
    game->Ok("press ConsentNoAdsButton");
    return game;
}

std::string KeptPath(const std::string& workDir) {
    return workDir + "/state/backgammon/online-match";
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The online match a game's folder keeps, as its next start reads it.
std::optional<KeptOnlineMatch> KeptMatchIn(const std::string& workDir) {
    if (!std::filesystem::exists(KeptPath(workDir))) {
        return std::nullopt;
    }
    const OpenedEnvelope opened = SaveEnvelope::Open(ReadFile(KeptPath(workDir)));
    EXPECT_TRUE(opened.ok) << opened.problem;
    return opened.ok ? std::optional(OnlineMatchText::Parse(opened.payload)) : std::nullopt;
}

// Plays both games as PlayToTheEnd does until `stop` holds of a game that its markers or
// cube panel ask to act, before it acts: that game (kHost, kGuest), or -1 once both ended.
int PlayUntil(AutomatedGame& host, AutomatedGame& guest,
              const std::function<bool(int, const nlohmann::json&)>& stop,
              const CubeChooser& cube = RollAndTake) {
    AutomatedGame* const games[2] = {&host, &guest};
    const std::string until = "until myturn,cube,ended " + std::to_string(kSliceSeconds);
    for (int slice = 0; slice < kMaxSlices; ++slice) {
        for (AutomatedGame* game : games) {
            game->Send(until);
        }
        nlohmann::json answers[2] = {host.Receive(until), guest.Receive(until)};
        bool ended = true;
        for (int g = 0; g < 2; ++g) {
            ended = ended && answers[g].value("met", "") == "ended";
            if (answers[g].contains("error") || answers[g]["met"] == "ended") {
                continue;
            }
            const nlohmann::json state = games[g]->State();
            if (stop(g, state)) {
                return g;
            }
            if (answers[g]["met"] == "cube") {
                games[g]->Ok("press " + cube(state));
            } else if (const auto choice = ChooseTap(state)) {
                games[g]->Ok(choice->Command());
            }
        }
        if (ended) {
            return -1;
        }
    }
    throw std::runtime_error("the match neither ended nor reached the point");
}

// Runs both games side by side a frame or so at a time, `mover` tapping its markers as a
// person does, until `reached` holds of `watched`.
void StepBothUntil(AutomatedGame& host, AutomatedGame& guest, AutomatedGame& mover,
                   AutomatedGame& watched,
                   const std::function<bool(const nlohmann::json&)>& reached) {
    for (int step = 0; step < 20000; ++step) {
        if (reached(watched.State())) {
            return;
        }
        if (const auto choice = ChooseTap(mover.State())) {
            mover.Ok(choice->Command());
        }
        host.Send("wait 0.02");
        guest.Send("wait 0.02");
        host.Receive("wait 0.02");
        guest.Receive("wait 0.02");
    }
    throw std::runtime_error("not reached: " + watched.State().dump());
}

bool MyTurn(const nlohmann::json& state) {
    return state["myTurn"].get<bool>();
}

std::string Phase(const nlohmann::json& state) {
    return state["match"]["phase"];
}

// The cube panel's choice: the host doubles whenever it may, the guest takes or throws.
std::string HostDoubles(const nlohmann::json& state) {
    for (const nlohmann::json& button : state["buttons"]) {
        if (button["name"] == "DoubleButton" && state["isServer"].get<bool>()) {
            return "DoubleButton";
        }
    }
    return RollAndTake(state);
}

bool GuestAskedToAnswer(int g, const nlohmann::json& state) {
    return g == kGuest && state["match"]["cube"]["offeredBy"] == 0;
}

// Runs `game` until it shows the other device away.
void AwaitAway(AutomatedGame& game) {
    for (int slice = 0; slice < 2000 && game.State()["away"] == ""; ++slice) {
        game.Ok("wait 0.05");
    }
    ASSERT_NE(game.State()["away"], "");
}

// Both games play the rest of the match: equal at every change of mover, equal at the end,
// and every deal verified on both.
void PlayOnToTheVerifiedEnd(AutomatedGame& host, AutomatedGame& guest) {
    // First the game that came back takes its seat back and catches up with what it missed,
    // and the other with what it sent since (nobody moves meanwhile): the two then agree.
    // Until then one may be a move ahead, as a move it resent is on its way or in flight.
    const auto agree = [&] {
        const nlohmann::json hostState = host.State();
        const nlohmann::json guestState = guest.State();
        return hostState["away"] == "" && guestState["away"] == "" &&
               Phase(hostState) != "moving" && Phase(guestState) != "moving" &&
               Position(hostState) == Position(guestState) &&
               MatchPosition(hostState) == MatchPosition(guestState);
    };
    for (int slice = 0; slice < 2000 && !agree(); ++slice) {
        host.Send("wait 0.05");
        guest.Send("wait 0.05");
        host.Receive("wait 0.05");
        guest.Receive("wait 0.05");
    }
    ASSERT_TRUE(agree()) << "host " << host.State().dump() << "\nguest " << guest.State().dump();
    const MatchRecord rest = PlayToTheEnd(host, guest, ChooseTap, kSliceSeconds, kMaxSlices);
    EXPECT_EQ(rest.disagreements, std::vector<std::string>{});
    ASSERT_TRUE(rest.ended) << "the match does not end: host " << host.State().dump() << "\nguest "
                            << guest.State().dump() << "\nthe host's log " << host.StderrTail()
                            << "\nthe guest's log " << guest.StderrTail();
    const nlohmann::json hostEnd = host.State();
    const nlohmann::json guestEnd = guest.State();
    EXPECT_EQ(Position(hostEnd), Position(guestEnd));
    EXPECT_EQ(MatchPosition(hostEnd), MatchPosition(guestEnd));
    EXPECT_EQ(hostEnd["endText"], guestEnd["endText"]);
    EXPECT_TRUE(hostEnd["trophy"].get<bool>() && guestEnd["trophy"].get<bool>());
    for (AutomatedGame* game : {&host, &guest}) {
        game->Ok("until verified 30");
    }
}

struct KillPoint {
    const char* when;
    int killed;                    // kHost or kGuest
    int length = 1;                // the match's length
    const char* screen = "match";  // the screen the game started again shows
    // Plays from the match's start to the moment of the kill (the killed game then dies).
    std::function<void(AutomatedGame& host, AutomatedGame& guest)> reach;
    // What the killed game's kept match must show at that moment.
    std::function<bool(const KeptOnlineMatch&)> kept;
};

TEST(RejoinAfterKill, EachKillPointRejoinsTheMatchWhichPlaysToItsVerifiedEnd) {
    const auto guestsTurn = [](int g, const nlohmann::json& state) {
        return g == kGuest && MyTurn(state) && !state["firstRoll"].get<bool>();
    };
    const KillPoint points[] = {
        {"the guest during the opening, its checkers flying in", kGuest, 1, "match",
         [](AutomatedGame&, AutomatedGame& guest) { guest.Ok("wait 0.5"); },
         [](const KeptOnlineMatch& kept) { return kept.game.kept.match.firstRoll; }},
        {"the guest during its own checker's flight", kGuest, 1, "match",
         [&](AutomatedGame& host, AutomatedGame& guest) {
             ASSERT_EQ(PlayUntil(host, guest, guestsTurn), kGuest);
             for (int tap = 0; tap < 2; ++tap) {  // a checker, then its destination
                 guest.Ok(ChooseTap(guest.State())->Command());
             }
             ASSERT_EQ(Phase(guest.State()), "moving");
         },
         [](const KeptOnlineMatch& kept) {
             return kept.game.kept.match.phase == MatchPhase::Moving;
         }},
        {"the host with its throw's deal asked for", kHost, 1, "match",
         [&](AutomatedGame& host, AutomatedGame& guest) {
             ASSERT_EQ(PlayUntil(host, guest, guestsTurn), kGuest);
             // The guest plays its turn; the host's throw begins and asks for its deal.
             StepBothUntil(host, guest, guest, host, [](const nlohmann::json& state) {
                 return Phase(state) == "throw" && state["board"]["player1Turn"].get<bool>();
             });
             host.Ok("wait 0.02");  // its request goes out in the next frame
         },
         [](const KeptOnlineMatch& kept) {
             const SavedOnlineMatch& game = kept.game;
             return game.kept.match.phase == MatchPhase::Throw &&
                    (game.diceAwaited || game.diceInHand[0] != kDieNotThrown);
         }},
        {"the host while the guest moves", kHost, 1, "match",
         [&](AutomatedGame& host, AutomatedGame& guest) {
             ASSERT_EQ(PlayUntil(host, guest, guestsTurn), kGuest);
         },
         [](const KeptOnlineMatch& kept) { return !kept.game.kept.match.boardRep.player1Turn; }},
        {"the guest while the host's double awaits its answer", kGuest, 3, "cube",
         [&](AutomatedGame& host, AutomatedGame& guest) {
             ASSERT_EQ(PlayUntil(host, guest, GuestAskedToAnswer, HostDoubles), kGuest);
         },
         [](const KeptOnlineMatch& kept) {
             return kept.game.kept.match.phase == MatchPhase::CubeOffered;
         }},
        {"the host on the card between two games", kHost, 3, "game-over",
         [&](AutomatedGame& host, AutomatedGame& guest) {
             // The host doubles at once and the guest passes: the first game is over.
             ASSERT_EQ(PlayUntil(host, guest, GuestAskedToAnswer, HostDoubles), kGuest);
             guest.Ok("press PassButton");
             for (int slice = 0; slice < 200 && Phase(host.State()) != "game-over"; ++slice) {
                 host.Ok("wait 0.05");
             }
             ASSERT_EQ(Phase(host.State()), "game-over");
             host.Ok("wait 0.05");  // its acknowledgement of the pass leaves, the card kept
         },
         [](const KeptOnlineMatch& kept) {
             const Match& match = kept.game.kept.match;
             return match.phase == MatchPhase::GameOver && match.score.Score()[0] == 1;
         }},
    };
    int index = 0;
    for (const KillPoint& point : points) {
        SCOPED_TRACE(point.when);
        LocalServer server;
        const std::string dirs[2] = {TestWorkDir("rejoin-host-" + std::to_string(index)),
                                     TestWorkDir("rejoin-guest-" + std::to_string(index))};
        ++index;
        std::unique_ptr<AutomatedGame> games[2] = {FirstStart(dirs[0], server.Address()),
                                                   FirstStart(dirs[1], server.Address())};
        StartPrivateGame(*games[0], *games[1], point.length, point.length);
        point.reach(*games[0], *games[1]);
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
        const int killed = point.killed;
        games[killed]->Kill();
        // The other device shows the killed one away (the relay has noticed the loss), as
        // when a phone's app is started again some time after it ended.
        ASSERT_NO_FATAL_FAILURE(AwaitAway(*games[1 - killed]));
        const std::optional<KeptOnlineMatch> kept = KeptMatchIn(dirs[killed]);
        ASSERT_TRUE(kept.has_value());
        EXPECT_TRUE(point.kept(*kept)) << OnlineMatchText::Write(*kept);

        games[killed] = KeptGame(dirs[killed], server.Address());
        AutomatedGame& again = *games[killed];
        again.Ok("until playing 5");
        const nlohmann::json back = again.State();
        EXPECT_EQ(back["screen"], point.screen);
        EXPECT_EQ(back["board"]["points"], nlohmann::json(kept->game.kept.match.boardRep.points));
        EXPECT_EQ(back["isServer"], killed == kHost);
        EXPECT_EQ(back["names"], nlohmann::json({"Hosta", "Guido"}));
        PlayOnToTheVerifiedEnd(*games[0], *games[1]);
        EXPECT_EQ(games[1 - killed]->State()["away"], "");
        EXPECT_FALSE(std::filesystem::exists(KeptPath(dirs[killed])))
            << "a match that is over is not gone back into";
    }
}

// Starts a private match and plays a few turns; the guest is then killed.
struct KilledGuest {
    explicit KilledGuest(const LocalServer& server)
        : host(FirstStart(hostDir, server.Address())),
          guest(FirstStart(guestDir, server.Address())) {
        StartPrivateGame(*host, *guest);
        PlayToTheEnd(*host, *guest, ChooseTap, kSliceSeconds, kMaxSlices, 3);
        guest->Kill();
    }
    // The host until it shows the guest awaited.
    void HostAwaits() { AwaitAway(*host); }
    std::string hostDir = TestWorkDir("rejoin-kg-host");
    std::string guestDir = TestWorkDir("rejoin-kg-guest");
    std::unique_ptr<AutomatedGame> host;
    std::unique_ptr<AutomatedGame> guest;
};

TEST(RejoinAfterKill, AForgedSeatSecretIsRefusedAndTheSeatStaysWithItsGame) {
    LocalServer server;
    KilledGuest match(server);
    ASSERT_NO_FATAL_FAILURE(match.HostAwaits());
    // Another game started on a copy of the guest's folder whose seat secret is not the
    // relay's: the relay refuses it, and it says it could not rejoin.
    const std::string forgedDir = TestWorkDir("rejoin-forged");
    std::filesystem::copy(match.guestDir, forgedDir, std::filesystem::copy_options::recursive);
    std::optional<KeptOnlineMatch> forged = KeptMatchIn(forgedDir);
    ASSERT_TRUE(forged.has_value());
    std::string& secret = forged->session.seat.transport.seatSecret;
    secret[0] = static_cast<char>(secret[0] ^ 1);
    std::ofstream(KeptPath(forgedDir), std::ios::binary | std::ios::trunc)
        << SaveEnvelope::Seal(OnlineMatchText::Write(*forged));
    {
        auto thief = KeptGame(forgedDir, server.Address());
        AwaitOnline(*thief, "ended");
        EXPECT_EQ(thief->State()["endText"], "Could not rejoin the match");
        EXPECT_FALSE(std::filesystem::exists(KeptPath(forgedDir)));
    }
    // The host still awaits the guest, which takes its seat back with its own secret.
    EXPECT_NE(match.host->State()["away"], "");
    EXPECT_EQ(match.host->State()["gameFinished"], false);
    match.guest = KeptGame(match.guestDir, server.Address());
    match.guest->Ok("until playing 5");
    PlayOnToTheVerifiedEnd(*match.host, *match.guest);
}

TEST(RejoinAfterKill, AfterTheGraceTheOtherSideHasEndedAndTheRestartedGameCannotRejoin) {
    LocalServer server(ServerOptions{.testClock = true});
    KilledGuest match(server);
    ASSERT_NO_FATAL_FAILURE(match.HostAwaits());
    server.AdvanceClock(61);  // the grace runs out on the relay's clock
    AwaitOnline(*match.host, "ended");
    EXPECT_EQ(match.host->State()["endText"], "Guido left the game");

    match.guest = KeptGame(match.guestDir, server.Address());
    AwaitOnline(*match.guest, "ended");
    EXPECT_EQ(match.guest->State()["endText"], "Could not rejoin the match");
    EXPECT_FALSE(std::filesystem::exists(KeptPath(match.guestDir)));
    match.guest->Ok("press BackButton");
    match.guest->Ok("until menu 30");
    // Started once more, it is at the menu: nothing is kept to go back into.
    match.guest = KeptGame(match.guestDir, server.Address());
    match.guest->Ok("until menu 10");
    EXPECT_EQ(match.guest->State()["playing"], false);
}

}  // namespace
}  // namespace bg::e2e
