// Whole online matches between two real games in one process, through the real
// backgammon-server: the name exchange and start, private games by code, the ready
// handshake, emojis, malformed texts from the other side, an opponent that goes away, and
// many seeded matches with random legal choices in which both devices must agree on the
// board, the dice and the legal moves after every throw and every move.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "CheatingDevice.h"
#include "GameDevice.h"
#include "GameTestAccess.h"
#include "TestServer.h"
#include "backends/headless/LogCapture.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/SceneObject.h"
#include "game/LanguageHelper.h"
#include "online/AuthenticationService.h"

namespace bg::testing {
namespace {

std::string Repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += piece;
    }
    return out;
}

class OnlineMatchTest : public ::testing::Test {
protected:
    std::unique_ptr<GameDevice> Device(const std::string& name, float frameSeconds = 1.0f / 60.0f,
                                       unsigned seed = 1) {
        auto device = std::make_unique<GameDevice>(server.Address(), name, frameSeconds, seed);
        GameDevice* raw = device.get();
        EXPECT_TRUE(
            StepUntil({raw}, [&] { return Authentication::PlayerId(raw->services).has_value(); }));
        return device;
    }
    // Host searches (or creates a private game), then the client joins; both start.
    void Connect(GameDevice& host, GameDevice& client, bool isLan) {
        host.PlayOnline(isLan);
        ASSERT_TRUE(StepUntil({&host}, [&] {
            return host.Message() == host.texts.GetTextValue("waiting for another player") &&
                   (!isLan || !host.game.Menus().showJoinCode->text.empty());
        }));
        client.PlayOnline(isLan, isLan ? host.game.Menus().showJoinCode->text : "");
        ASSERT_TRUE(
            StepUntil({&host, &client}, [&] { return host.InMatch() && client.InMatch(); }));
    }
    static bool BothIdle(GameDevice& a, GameDevice& b) {
        return !a.game.IsPlaying() && !b.game.IsPlaying() &&
               !a.networkManager.Network()->IsListening() &&
               !b.networkManager.Network()->IsListening();
    }

    // The relay deals every match's dice from a fixed seed, so a failing run replays.
    TestServer server{
        "--limit-create 100000 --limit-join 100000 --limit-signin 100000 --limit-query 100000 "
        "--test-deal-seed online-match-tests"};
};

TEST_F(OnlineMatchTest, OpenSearchExchangesNamesAndStartsBothDevices) {
    const std::string longName = Repeat("\xc3\xa9", 31);  // 62 bytes of UTF-8
    auto host = Device("");
    auto client = Device("");
    host->PlayOnline(false);
    // Stored after play (the name field holds fewer letters); the host sends it on connect.
    host->app.Preferences().SetString("PlayerName1", longName);
    ASSERT_TRUE(StepUntil({host.get()}, [&] {
        return host->Message() == host->texts.GetTextValue("waiting for another player");
    }));
    EXPECT_FALSE(host->game.Menus().joinCodePanel->IsShown());

    client->PlayOnline(false);
    ASSERT_TRUE(StepUntil({host.get(), client.get()}, [&] {
        return client->Message() == client->texts.GetTextValue("connected");
    }));
    ASSERT_TRUE(StepUntil({host.get(), client.get()},
                          [&] { return host->InMatch() && client->InMatch(); }));
    EXPECT_TRUE(host->IsServer());
    EXPECT_FALSE(client->IsServer());
    EXPECT_EQ(host->PlateName(1), longName);
    EXPECT_EQ(client->PlateName(1), Repeat("\xc3\xa9", 30));
    for (GameDevice* device : {host.get(), client.get()}) {
        EXPECT_EQ(device->PlateName(2), device->texts.GetTextValue("player 2"));
    }
}

TEST_F(OnlineMatchTest, PrivateGameShowsTheCodeAndTheOtherDeviceJoinsWithIt) {
    auto host = Device("Ann");
    auto client = Device("Ben");
    host->PlayOnline(true);
    ASSERT_TRUE(
        StepUntil({host.get()}, [&] { return !host->game.Menus().showJoinCode->text.empty(); }));
    EXPECT_TRUE(host->game.Menus().joinCodePanel->IsShown());

    auto wrong = Device("Cy");
    wrong->PlayOnline(true, "ZZZZZZ");
    ASSERT_TRUE(StepUntil({wrong.get()}, [&] {
        return wrong->Message() == wrong->texts.GetTextValue("wrong code");
    }));

    client->PlayOnline(true, host->game.Menus().showJoinCode->text);
    ASSERT_TRUE(StepUntil({host.get(), client.get()},
                          [&] { return host->InMatch() && client->InMatch(); }));
    for (GameDevice* device : {host.get(), client.get()}) {
        EXPECT_EQ(device->PlateName(1), "Ann");
        EXPECT_EQ(device->PlateName(2), "Ben");
    }
}

TEST_F(OnlineMatchTest, EmojisTravelBothWaysAndBadNumbersAreIgnored) {
    auto host = Device("Ann");
    auto client = Device("Ben");
    Connect(*host, *client, false);
    auto picture = [](GameDevice& device, int bubble) {
        return device.game.Hud().emoji[bubble]->GetComponent<engine::Image>()->picture;
    };
    host->networkManager.SendEmoji(2);
    EXPECT_EQ(picture(*host, 1), host->game.Hud().emojiSprites[2]);
    ASSERT_TRUE(StepUntil({host.get(), client.get()}, [&] {
        return picture(*client, 0) == client->game.Hud().emojiSprites[2];
    }));
    client->networkManager.SendEmoji(0);
    ASSERT_TRUE(StepUntil({host.get(), client.get()},
                          [&] { return picture(*host, 0) == host->game.Hud().emojiSprites[0]; }));

    // Texts that are no emoji number, then a good one to know the bad ones have arrived.
    for (const char* bad : {"abc", "-1", "999", "", "1.5", "2---3"}) {
        client->networkManager.SendNetworkMessage(client->networkManager.emojiMsgId, bad);
    }
    client->networkManager.SendEmoji(1);
    ASSERT_TRUE(StepUntil({host.get(), client.get()},
                          [&] { return picture(*host, 0) == host->game.Hud().emojiSprites[1]; }));
}

TEST_F(OnlineMatchTest, MalformedMoveAndDiceTextsAreIgnored) {
    auto host = Device("Ann", 0.05f, 3);
    auto client = Device("Ben", 0.05f, 4);
    Connect(*host, *client, false);
    // Wait for the host's first real throw after the opening.
    ASSERT_TRUE(StepUntil({host.get(), client.get()}, [&] {
        client->ChooseRandomMove();
        return !host->game.Match().firstRoll &&
               host->game.Match().boardRep.player1Turn == host->IsServer() &&
               !host->game.BoardScene().markers.State().checkerHighlights.empty();
    }));
    const MatchSnapshot before = host->snapshots.back();
    const std::size_t count = host->snapshots.size();
    const char* moves[] = {"", "2", "2---", "2---x", "2----1", "2---999", "2---1---1", "x---0"};
    const char* dice[] = {"", "2---", "2---7---1", "2---0---3", "2---a---b", "2---3", "1---3---3"};
    for (const char* text : moves) {
        client->networkManager.SendNetworkMessage(client->networkManager.moveMsgId, text);
    }
    for (const char* text : dice) {
        client->networkManager.SendNetworkMessage(client->networkManager.diceMsgId, text);
    }
    client->networkManager.SendEmoji(1);  // arrives after every text above
    ASSERT_TRUE(StepUntil({host.get(), client.get()}, [&] {
        return host->game.Hud().emoji[0]->GetComponent<engine::Image>()->picture ==
               host->game.Hud().emojiSprites[1];
    }));
    EXPECT_EQ(host->snapshots.size(), count);
    EXPECT_EQ(host->snapshots.back(), before);
    EXPECT_TRUE(host->InMatch());
}

TEST_F(OnlineMatchTest, OpponentGoneMidMatchShowsItsPlateNameAndLeftTheGame) {
    auto host = Device("Ann", 0.05f, 5);
    auto client = Device("Ben", 0.05f, 6);
    Connect(*host, *client, false);
    ASSERT_TRUE(StepUntil({host.get(), client.get()}, [&] {
        host->ChooseRandomMove();
        client->ChooseRandomMove();
        return host->snapshots.size() > 6;
    }));
    // The client is cut off for good: nobody takes its seat back within the minute of grace
    // (both clocks move on together, in 5 s steps).
    client->network.Cut();
    for (int i = 0; i < 13 && (host->EndScreenText().empty() || client->EndScreenText().empty());
         ++i) {
        StepFrames({host.get(), client.get()}, 100);
        server.AdvanceClock(5);
    }
    ASSERT_TRUE(StepUntil({host.get(), client.get()}, [&] {
        return !host->EndScreenText().empty() && !client->EndScreenText().empty();
    }));
    const std::string left = host->texts.GetTextValue("left the game");
    EXPECT_NE(host->EndScreenText().find("Ben"), std::string::npos);
    EXPECT_NE(host->EndScreenText().find(left), std::string::npos);
    EXPECT_NE(client->EndScreenText().find("Ann"), std::string::npos);
    EXPECT_NE(client->EndScreenText().find(left), std::string::npos);
    EXPECT_EQ(host->EndScreenFontSize(), 60);
    EXPECT_EQ(client->EndScreenFontSize(), 60);
}

// A modified client that chooses its dice, or throws a deal it asked for a turn early (to
// know its next throw while it still moves), is caught by the other device at the first
// throw that is not its first deal of its turn, and one that has the seed revealed early at
// the next throw of the other: that device leaves and says the other broke the rules, the
// cheat sees its opponent leave. Asking for more deals but throwing the first
// is within the rules: the match runs to its end and every deal, the extra ones too, checks.
TEST_F(OnlineMatchTest, ACheatIsCaughtAndExtraDealsChangeNothing) {
    using Cheat = CheatingDevice::Cheat;
    const struct {
        Cheat cheat;
        const char* logged;  // by the honest device; empty: nothing is caught
    } cases[] = {
        {Cheat::LoadedDice, "is not its deal"},
        {Cheat::BestOfFive, "is not its deal"},
        {Cheat::EarlyReveal, "had the dice revealed during"},
        {Cheat::DealsAhead, "is not its deal"},
        {Cheat::ExtraDeals, ""},
    };
    unsigned seed = 61;
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.cheat));
        platform::LogCapture log;
        auto honest = Device("Ann", 0.25f, seed++);
        auto cheater = Device("Ben", 0.25f, seed++);
        CheatingDevice cheat(*cheater, c.cheat);
        Connect(*honest, *cheater, false);
        ASSERT_TRUE(StepUntil(
            {honest.get(), cheater.get()},
            [&] {
                honest->ChooseRandomMove();
                cheater->ChooseRandomMove();
                return !honest->EndScreenText().empty() && !cheater->EndScreenText().empty();
            },
            40000));
        if (*c.logged == '\0') {
            EXPECT_TRUE(StepUntil(
                {honest.get(), cheater.get()},
                [&] { return honest->DiceVerified() && cheater->DiceVerified(); }, 600));
            EXPECT_FALSE(log.Contains("broke the rules"));
            continue;
        }
        EXPECT_EQ(honest->EndScreenText(),
                  honest->texts.GetTextValue("other device broke the rules"));
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_NE(cheater->EndScreenText().find(cheater->texts.GetTextValue("left the game")),
                  std::string::npos);
        EXPECT_FALSE(honest->networkManager.Network()->IsListening());
    }
}

// The joining device is ready first: the host retries every 0.1 s until its own opening
// has ended. Going back on the host stops the retry: no opening roll follows. A host that
// finished an opening earlier in this run keeps serverReady for a private game and throws
// as soon as the ready message arrives, without a retry.
TEST_F(OnlineMatchTest, ReadyRetryStopsOnBackAndServerReadyOutlivesAMatch) {
    auto host = Device("Ann", 0.05f, 7);
    auto client = Device("Ben", 0.05f, 8);
    auto retryPending = [&] {
        return host->networkManager.clientReadyCoroutine &&
               host->networkManager.clientReadyCoroutine->Running();
    };
    // 20 s on the client alone: its opening is over and its ready message sent.
    auto stepClientThroughItsOpening = [&] { StepFrames({client.get()}, 400); };
    // The host handles what has arrived without a frame passing on its own clock.
    auto hostReceivesUntil = [&](const std::function<bool()>& done) {
        for (int i = 0; i < 1000000 && !done(); ++i) {
            host->services.Update(0);
        }
        return done();
    };
    auto goBack = [&] {
        host->game.Controller().BackButtonPressed();
        client->game.Controller().BackButtonPressed();
        ASSERT_TRUE(
            StepUntil({host.get(), client.get()}, [&] { return BothIdle(*host, *client); }));
    };

    Connect(*host, *client, false);
    stepClientThroughItsOpening();
    ASSERT_TRUE(hostReceivesUntil(retryPending));
    StepFrames({host.get()}, 10);  // retries while the host's opening goes on
    ASSERT_TRUE(retryPending());
    host->game.Controller().BackButtonPressed();
    EXPECT_FALSE(retryPending());
    const std::size_t thrown = host->snapshots.size();
    StepFrames({host.get(), client.get()}, 400);
    EXPECT_EQ(host->snapshots.size(), thrown);
    EXPECT_FALSE(host->networkManager.serverReady);
    client->game.Controller().BackButtonPressed();  // from its "left the game" screen
    ASSERT_TRUE(StepUntil({host.get(), client.get()}, [&] { return BothIdle(*host, *client); }));

    // A whole opening on the host: serverReady becomes true.
    Connect(*host, *client, false);
    ASSERT_TRUE(StepUntil({host.get(), client.get()}, [&] { return !host->snapshots.empty(); }));
    EXPECT_TRUE(host->networkManager.serverReady);
    goBack();

    // A private game: no search clears serverReady, so the ready message starts the roll
    // at once, without a retry.
    host->snapshots.clear();
    Connect(*host, *client, true);
    EXPECT_TRUE(host->networkManager.serverReady);
    stepClientThroughItsOpening();
    ASSERT_TRUE(
        hostReceivesUntil([&] { return GameTestAccess::MatchSequencesRunning(host->game); }));
    EXPECT_FALSE(retryPending());
    ASSERT_TRUE(StepUntil({host.get(), client.get()}, [&] { return !host->snapshots.empty(); }));
}

TEST_F(OnlineMatchTest, ManySeededMatchesStayInLockStep) {
    constexpr int kMatches = 50;
    constexpr float kFrameSeconds = 0.25f;
    auto a = Device("Ann", kFrameSeconds, 11);
    auto b = Device("Ben", kFrameSeconds, 12);
    int desyncs = 0;
    int moves = 0;
    for (int match = 0; match < kMatches; ++match) {
        GameDevice& host = match % 2 == 0 ? *a : *b;
        GameDevice& client = match % 2 == 0 ? *b : *a;
        host.snapshots.clear();
        client.snapshots.clear();
        Connect(host, client, match % 5 == 4);
        ASSERT_TRUE(StepUntil(
            {&host, &client},
            [&] {
                host.ChooseRandomMove();
                client.ChooseRandomMove();
                return host.game.Controller().IsGameFinished() &&
                       client.game.Controller().IsGameFinished() &&
                       host.snapshots.size() == client.snapshots.size();
            },
            400000))
            << "match " << match;
        for (std::size_t k = 0; k < host.snapshots.size(); ++k) {
            if (!(host.snapshots[k] == client.snapshots[k])) {
                ++desyncs;
                ADD_FAILURE() << "match " << match << " step " << k << "\n host   "
                              << host.snapshots[k].Describe() << "\n client "
                              << client.snapshots[k].Describe();
                break;
            }
        }
        moves += static_cast<int>(host.snapshots.size());
        // Every die of the match was the relay's: both check the deals against its seed.
        EXPECT_TRUE(StepUntil(
            {&host, &client}, [&] { return host.DiceVerified() && client.DiceVerified(); }, 600))
            << "match " << match;
        // The winner's end screen, never "left the game", on both; then both go back.
        const std::string left = host.texts.GetTextValue("left the game");
        EXPECT_EQ(host.EndScreenText().find(left), std::string::npos);
        EXPECT_EQ(client.EndScreenText().find(left), std::string::npos);
        host.game.Controller().BackButtonPressed();
        ASSERT_TRUE(StepUntil(
            {&host, &client}, [&] { return !client.InMatch(); }, 1000));
        EXPECT_EQ(client.EndScreenText().find(left), std::string::npos);
        client.game.Controller().BackButtonPressed();
        ASSERT_TRUE(StepUntil({&host, &client}, [&] { return BothIdle(host, client); }));
    }
    EXPECT_EQ(desyncs, 0);
    EXPECT_GT(moves, kMatches * 20);
}

// One device running at a slower frame rate than the other, or at the fast animation speed
// against the normal one: the quicker one takes the other's last move, changes turn and
// throws while that move is still in flight on the slower one, whose throws and moves must
// still be played in order and exactly once.
TEST_F(OnlineMatchTest, DevicesAtDifferentFrameRatesAndSpeedsStayInLockStep) {
    struct Pace {
        float hostFrame;
        float clientFrame;
        unsigned hostSeed;
        unsigned clientSeed;
        AnimationSpeed hostSpeed = AnimationSpeed::Normal;
        AnimationSpeed clientSpeed = AnimationSpeed::Normal;
    };
    // The first two meet the opening roll's race, the next two the slow host's final move of
    // a turn still in flight when the other device's throw arrives; the last two run one
    // device at half the other's animation times, whole matches, at the same frame rate.
    constexpr float k60 = 1.0f / 60.0f;
    const Pace kPaces[] = {{k60, 0.1f, 31, 32},
                           {0.1f, k60, 33, 34},
                           {k60, 0.1f, 39, 40},
                           {k60, 0.1f, 47, 48},
                           {k60, k60, 51, 52, AnimationSpeed::Fast, AnimationSpeed::Normal},
                           {k60, k60, 53, 54, AnimationSpeed::Normal, AnimationSpeed::Fast}};
    for (const Pace& pace : kPaces) {
        auto host = Device("Ann", pace.hostFrame, pace.hostSeed);
        auto client = Device("Ben", pace.clientFrame, pace.clientSeed);
        host->game.Views().menus.AnimationSpeedPressed(pace.hostSpeed);
        client->game.Views().menus.AnimationSpeedPressed(pace.clientSpeed);
        Connect(*host, *client, false);
        const bool finished = StepUntil(
            {host.get(), client.get()},
            [&] {
                host->ChooseRandomMove();
                client->ChooseRandomMove();
                return host->game.Controller().IsGameFinished() &&
                       client->game.Controller().IsGameFinished() &&
                       host->snapshots.size() == client->snapshots.size();
            },
            400000);
        const std::string frames = "host frame " + std::to_string(pace.hostFrame) + " s" +
                                   (pace.hostSpeed == AnimationSpeed::Fast ? " fast" : "") +
                                   ", client frame " + std::to_string(pace.clientFrame) + " s" +
                                   (pace.clientSpeed == AnimationSpeed::Fast ? " fast" : "");
        const std::size_t common = std::min(host->snapshots.size(), client->snapshots.size());
        for (std::size_t k = 0; k < common; ++k) {
            ASSERT_TRUE(host->snapshots[k] == client->snapshots[k])
                << frames << ", step " << k << "\n host   " << host->snapshots[k].Describe()
                << "\n client " << client->snapshots[k].Describe();
        }
        ASSERT_TRUE(finished) << frames << ": the match stalled after " << common << " steps"
                              << "\n host   " << host->snapshots.size() << " "
                              << (host->snapshots.empty() ? "" : host->snapshots.back().Describe())
                              << "\n client " << client->snapshots.size() << " "
                              << (client->snapshots.empty() ? ""
                                                            : client->snapshots.back().Describe());
        EXPECT_GT(common, 20u) << frames;
    }
}

}  // namespace
}  // namespace bg::testing
