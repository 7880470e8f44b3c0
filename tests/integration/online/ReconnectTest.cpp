// The relay transport takes a lost seat back, at the online layer against the real server:
// a device cut off the network reconnects and resumes, what was sent meanwhile arrives once
// and in order both ways, the deals dealt meanwhile reach it; the other device hears it go
// away and come back. A seat not taken back within the grace ends the match on both sides;
// a restarted device takes its seat back from what it saved; a forged secret is refused.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ProbeDevice.h"
#include "TestServer.h"
#include "online/AuthenticationService.h"

namespace bg::testing {
namespace {

using Events = MyNetworkManagerBase::NetworkEvents;
using Link = RelayTransport::LinkState;
using Received = std::vector<std::pair<std::uint64_t, std::string>>;

class ReconnectTest : public ::testing::Test {
protected:
    // A private game: `host` created it, `client` joined by its code; each has heard the other.
    void Connect() {
        host = Device();
        client = Device();
        host->probe->StartProcess(true, "", false);
        ASSERT_TRUE(StepUntil({host.get()}, [&] { return !host->probe->joinCodes.empty(); }));
        client->probe->StartProcess(true, host->probe->joinCodes.front(), false);
        ASSERT_TRUE(StepUntil({host.get(), client.get()}, [&] {
            return host->probe->Saw(Events::ServerConnected) &&
                   client->services.networkManager.ConnectedClientsIds().size() == 1;
        }));
        Watch(*host, hostHeard);
    }
    std::unique_ptr<ProbeDevice> Device() {
        auto device = std::make_unique<ProbeDevice>(server.Address());
        ProbeDevice* raw = device.get();
        EXPECT_TRUE(
            StepUntil({raw}, [&] { return Authentication::PlayerId(raw->services).has_value(); }));
        return device;
    }
    // What a device hears of the other's link: "away" and "back".
    static void Watch(ProbeDevice& device, std::vector<std::string>& heard) {
        device.services.networkManager.OnPeerAway.Subscribe([&heard](std::uint64_t, double grace) {
            heard.push_back("away " + std::to_string(static_cast<int>(grace)));
        });
        device.services.networkManager.OnPeerBack.Subscribe(
            [&heard](std::uint64_t) { heard.emplace_back("back"); });
    }
    static void Say(ProbeDevice& device, const std::string& text) {
        device.probe->SendNetworkMessage(SessionProbe::kTestMessage, text);
    }
    static Received From(std::uint64_t sender, std::initializer_list<const char*> texts) {
        Received received;
        for (const char* text : texts) {
            received.emplace_back(sender, text);
        }
        return received;
    }
    bool Both(const std::function<bool()>& done) {
        return StepUntil({host.get(), client.get()}, done);
    }

    TestServer server;
    std::unique_ptr<ProbeDevice> host;
    std::unique_ptr<ProbeDevice> client;
    std::vector<std::string> hostHeard;
};

TEST_F(ReconnectTest, ACutDeviceResumesAndEveryMessageArrivesOnceInOrder) {
    Connect();
    // Linked for longer than the grace first: a loss is timed from itself.
    host->Step(70 * 60);
    client->Step(70 * 60);
    Say(*host, "h1");
    Say(*client, "c1");
    host->services.networkManager.RequestDeal();
    ASSERT_TRUE(Both(
        [&] { return host->probe->received.size() == 1 && client->probe->received.size() == 1; }));

    client->network.Cut();
    ASSERT_TRUE(Both([&] { return !hostHeard.empty(); }));
    EXPECT_EQ(hostHeard, std::vector<std::string>{"away 60"});
    EXPECT_EQ(client->services.networkManager.Link(), Link::Resuming);
    EXPECT_GT(client->services.networkManager.GraceLeftSeconds(), 55);
    // Both go on talking, and the host throws, while the client is away.
    Say(*host, "h2");
    Say(*client, "c2");
    host->services.networkManager.RequestDeal();
    Say(*host, "h3");
    Say(*client, "c3");
    host->Step(60);  // a second away
    client->Step(60);
    client->network.Mend();

    ASSERT_TRUE(Both([&] {
        return host->probe->received.size() == 3 && client->probe->received.size() == 3 &&
               client->services.networkManager.Link() == Link::Linked;
    }));
    EXPECT_EQ(host->probe->received, From(1, {"c1", "c2", "c3"}));
    EXPECT_EQ(client->probe->received, From(0, {"h1", "h2", "h3"}));
    EXPECT_EQ(hostHeard, (std::vector<std::string>{"away 60", "back"}));
    EXPECT_TRUE(host->probe->disconnects.empty());
    EXPECT_TRUE(client->probe->disconnects.empty());
    // Both saw both deals, numbered 1 and 2, and they hold against the revealed seed.
    host->services.networkManager.EndDealing();
    client->services.networkManager.EndDealing();
    ASSERT_TRUE(Both([&] {
        return host->services.networkManager.Deals().Revealed() &&
               client->services.networkManager.Deals().Revealed();
    }));
    for (ProbeDevice* device : {host.get(), client.get()}) {
        EXPECT_EQ(device->services.networkManager.Deals().Count(), 2u);
        EXPECT_EQ(device->services.networkManager.Deals().Check(), std::nullopt);
    }
}

TEST_F(ReconnectTest, TwentyCutsLoseAndRepeatNoMessage) {
    Connect();
    std::vector<std::string> hostSaid, clientSaid;
    for (int cut = 0; cut < 20; ++cut) {
        ProbeDevice& cutOff = cut % 2 == 0 ? *client : *host;
        const std::size_t away = hostHeard.size();
        cutOff.network.Cut();
        for (int i = 0; i < 3; ++i) {
            hostSaid.push_back("h" + std::to_string(cut) + "." + std::to_string(i));
            clientSaid.push_back("c" + std::to_string(cut) + "." + std::to_string(i));
            Say(*host, hostSaid.back());
            Say(*client, clientSaid.back());
            host->Step(10);
            client->Step(10);
        }
        if (&cutOff == client.get()) {
            ASSERT_TRUE(Both([&] { return hostHeard.size() > away; })) << "cut " << cut;
        }
        cutOff.network.Mend();
        ASSERT_TRUE(Both([&] {
            return host->probe->received.size() == clientSaid.size() &&
                   client->probe->received.size() == hostSaid.size() &&
                   host->services.networkManager.Link() == Link::Linked &&
                   client->services.networkManager.Link() == Link::Linked;
        })) << "cut "
            << cut;
    }
    Received fromHost, fromClient;
    for (const auto& text : hostSaid) {
        fromHost.emplace_back(0, text);
    }
    for (const auto& text : clientSaid) {
        fromClient.emplace_back(1, text);
    }
    EXPECT_EQ(client->probe->received, fromHost);
    EXPECT_EQ(host->probe->received, fromClient);
    EXPECT_TRUE(host->probe->disconnects.empty());
    EXPECT_TRUE(client->probe->disconnects.empty());
    EXPECT_GE(client->network.SocketsOpened(), 11);  // it did reconnect every time
}

TEST_F(ReconnectTest, ASeatNotTakenBackWithinTheGraceEndsTheMatchOnBothSides) {
    Connect();
    client->network.Cut();
    ASSERT_TRUE(Both([&] { return !hostHeard.empty(); }));
    // A minute in 5 s steps: the host stays heard on the server's clock; the client's own
    // grace runs out on its clock.
    for (int i = 0; i < 12; ++i) {
        host->Step(300);
        client->Step(300);
        server.AdvanceClock(5);
    }
    ASSERT_TRUE(Both(
        [&] { return !host->probe->disconnects.empty() && !client->probe->disconnects.empty(); }));
    EXPECT_EQ(host->probe->disconnects, (std::vector<std::uint64_t>{1}));
    EXPECT_EQ(client->services.networkManager.Link(), Link::Idle);  // left, after the loss
    EXPECT_EQ(hostHeard, std::vector<std::string>{"away 60"});
    int frame = 0;
    EXPECT_TRUE(Both([&] {
        return ++frame % 50 == 0 && server.Metric("bg_lobbies_live") == 0 &&
               server.Metric("bg_relay_allocations_live") == 0;
    }));
}

TEST_F(ReconnectTest, ARestartedDeviceTakesItsSeatBackFromWhatItSaved) {
    Connect();
    Say(*client, "c1");
    host->services.networkManager.RequestDeal();
    ASSERT_TRUE(Both([&] {
        return host->probe->received.size() == 1 &&
               client->services.networkManager.Deals().Count() == 1;
    }));
    // Said, then the process is killed before the host acknowledges it: kept in the save.
    Say(*client, "c2");
    const auto saved = client->services.networkManager.Save();
    ASSERT_TRUE(saved.has_value());
    client->network.Cut();
    client.reset();
    ASSERT_TRUE(StepUntil({host.get()}, [&] { return !hostHeard.empty(); }));

    client = Device();
    ASSERT_TRUE(client->services.networkManager.Resume(*saved));
    client->probe->OnServerStarted();  // its message handlers, as at a start
    Say(*client, "c3");
    ASSERT_TRUE(Both([&] { return host->probe->received.size() == 3; }));
    EXPECT_EQ(host->probe->received, From(1, {"c1", "c2", "c3"}));
    EXPECT_EQ(hostHeard, (std::vector<std::string>{"away 60", "back"}));
    Say(*host, "h1");
    ASSERT_TRUE(Both([&] { return client->probe->received.size() == 1; }));
    EXPECT_EQ(client->probe->received, From(0, {"h1"}));
    EXPECT_EQ(client->services.networkManager.Deals().Count(), 1u);
    EXPECT_TRUE(host->probe->disconnects.empty());
}

TEST_F(ReconnectTest, AForgedSecretIsRefusedAndTheSeatStaysWithItsDevice) {
    Connect();
    auto forged = client->services.networkManager.Save();
    ASSERT_TRUE(forged.has_value());
    forged->transport.seatSecret[0] = static_cast<char>(forged->transport.seatSecret[0] ^ 1);
    client->network.Cut();
    ASSERT_TRUE(Both([&] { return !hostHeard.empty(); }));

    auto thief = Device();
    ASSERT_TRUE(thief->services.networkManager.Resume(*forged));
    ASSERT_TRUE(
        StepUntil({host.get(), thief.get()}, [&] { return !thief->probe->disconnects.empty(); }));
    EXPECT_EQ(thief->services.networkManager.Link(), Link::Idle);
    EXPECT_EQ(hostHeard, std::vector<std::string>{"away 60"});  // nothing changed

    client->network.Mend();
    ASSERT_TRUE(Both([&] { return hostHeard.size() == 2; }));
    Say(*host, "still yours");
    ASSERT_TRUE(Both([&] { return client->probe->received.size() == 1; }));
}

}  // namespace
}  // namespace bg::testing
