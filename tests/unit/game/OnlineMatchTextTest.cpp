// The online match a killed run kept: its text gives back the session, the seat (the relay,
// the seat secret, the messages not yet acknowledged, the deal ledger) and the game's part as
// they were written; a text damaged anywhere is refused whole, naming its line, and the
// keeper logs it in one line, sets it aside and goes back into nothing.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "backends/headless/LogCapture.h"
#include "backends/shared/FileSaveStore.h"
#include "game/match/MatchText.h"
#include "game/online/OnlineMatchKeeper.h"
#include "game/online/OnlineMatchText.h"
#include "game/save/SaveEnvelope.h"
#include "online/KeptText.h"

namespace bg {
namespace {

namespace fs = std::filesystem;

// A joining device's kept match in the middle of its first game's opening: every part of
// the text holds something, bytes of every value among the secrets.
KeptOnlineMatch Example() {
    KeptOnlineMatch kept;
    MyNetworkManagerBase::KeptSession& session = kept.session;
    session.token = "token with spaces\nand a line";
    session.playerId = "guest-7";
    session.lobby = Lobby{};
    session.lobby->Id = "lobby-1";
    session.lobby->LobbyCode = "UANEV9";
    session.lobby->HostId = "host-3";
    session.isLan = true;
    session.matchLength = 5;
    session.opponentId = 0;
    kept.clientReadyHeard = true;

    NetworkManager::Resumable& seat = session.seat;
    seat.isServer = false;
    seat.localClientId = 1;
    seat.connectedClientsIds = {0, 1};
    RelayTransport::Resumable& transport = seat.transport;
    transport.relay.ipv4 = "127.0.0.1";
    transport.relay.port = 7350;
    transport.relay.path = "/v1/relay/ws";
    transport.relay.isClient = true;
    transport.relay.allocationIdBytes = std::string(16, '\x01');
    transport.relay.allocationId = "alloc-1";
    transport.relay.key = std::string(32, '\xff');
    transport.relay.connectionData = std::string(16, '\0');
    transport.relay.hostConnectionData = std::string(16, '\x7f');
    for (int i = 0; i < 32; ++i) {
        transport.seatSecret.push_back(static_cast<char>(i * 8));
    }
    transport.ownId = 1;
    transport.dealsSeen = 2;
    transport.dealRequestsUnanswered = 1;
    transport.links[0] = RelayLink::State{4, 3, {{3, "4---1"}, {4, std::string("\0x", 2)}}};

    DealLedger::State ledger;
    ledger.ownId = 1;
    ledger.commitment = std::string(32, 'c');
    ledger.ownDealAwaited = true;
    ledger.deals = {{0, {1, {2, 6}}}, {1, {2, {6, 1}}}};
    ledger.otherFirstDeal = DealLedger::Dice{2, 6};
    seat.deals = DealLedger(ledger);

    kept.game.kept.match = Match(MatchSetup::Online(false, true, "Hosta", "Guido").WithLength(5));
    kept.game.diceAwaited = true;
    return kept;
}

TEST(OnlineMatchTextTest, EveryPartComesBackAsItWasWritten) {
    const KeptOnlineMatch written = Example();
    const std::string text = OnlineMatchText::Write(written);
    const KeptOnlineMatch read = OnlineMatchText::Parse(text);
    EXPECT_EQ(OnlineMatchText::Write(read), text);

    EXPECT_EQ(read.session.token, written.session.token);
    EXPECT_EQ(read.session.lobby->LobbyCode, "UANEV9");
    EXPECT_EQ(read.session.matchLength, 5);
    EXPECT_TRUE(read.clientReadyHeard);
    const RelayTransport::Resumable& transport = read.session.seat.transport;
    EXPECT_EQ(transport.seatSecret, written.session.seat.transport.seatSecret);
    EXPECT_EQ(transport.relay.key, std::string(32, '\xff'));
    EXPECT_TRUE(transport.relay.isClient);
    ASSERT_EQ(transport.links.count(0), 1u);
    EXPECT_EQ(transport.links.at(0).kept, written.session.seat.transport.links.at(0).kept);
    EXPECT_EQ(read.session.seat.deals.Save(), written.session.seat.deals.Save());
    EXPECT_EQ(read.game, written.game);
}

TEST(OnlineMatchTextTest, ATextDamagedAnywhereIsRefusedNamingItsLine) {
    const std::string text = OnlineMatchText::Write(Example());
    const std::string secretLine = text.substr(text.find("secret "));
    const std::string secret = secretLine.substr(0, secretLine.find('\n'));
    struct Damage {
        const char* what;
        std::string from;
        std::string to;
    };
    const Damage damages[] = {
        {"another version", "backgammon-online 1", "backgammon-online 2"},
        {"a seat secret a byte short", secret, secret.substr(0, secret.size() - 2)},
        {"a secret that is not bytes", secret, "secret x0g"},
        {"an unknown role", "seat client", "seat guest"},
        {"a die of seven", "deal 0 1 2 6", "deal 0 1 7 6"},
        {"a count of kept messages beyond the bound", "link 0 4 3 2", "link 0 4 3 99999"},
        {"a number too long", "dealing 2 1 0", "dealing 99999999999 1 0"},
        {"a line missing", "links 1\n", ""},
        {"a word too many", "dice 0 0 1", "dice 0 0 1 1"},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        std::string damaged = text;
        const std::size_t at = damaged.find(damage.from);
        ASSERT_NE(at, std::string::npos);
        damaged.replace(at, damage.from.size(), damage.to);
        try {
            OnlineMatchText::Parse(damaged);
            ADD_FAILURE() << "accepted";
        } catch (const KeptTextError& error) {
            EXPECT_EQ(std::string(error.what()).rfind("line ", 0), 0u) << error.what();
        } catch (const MatchTextError&) {
            ADD_FAILURE() << "refused only by the match's reader";
        }
    }
    // Cut anywhere, it is refused too, never read in part.
    for (std::size_t length = 0; length < text.size(); length += 7) {
        EXPECT_ANY_THROW(OnlineMatchText::Parse(text.substr(0, length))) << length;
    }
}

TEST(OnlineMatchTextTest, TheKeeperSetsAsideWhatCannotBeGoneBackIntoAndKeepsTheRest) {
    const fs::path folder =
        fs::temp_directory_path() / ("bg-online-keeper-" + std::to_string(::getpid()));
    platform::FileSaveStore store(folder.string());
    OnlineMatchKeeper keeper(store);
    keeper.Keep(Example());
    const std::optional<KeptOnlineMatch> back = keeper.Load();
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->game, Example().game);

    std::string damaged = OnlineMatchText::Write(Example());
    damaged.replace(damaged.find("seat client"), 11, "seat guest");
    std::ofstream(folder / OnlineMatchKeeper::kDocument, std::ios::binary | std::ios::trunc)
        << SaveEnvelope::Seal(damaged);
    platform::LogCapture log;
    EXPECT_FALSE(keeper.Load().has_value());
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 1);
    const std::string& secret = Example().session.seat.transport.seatSecret;
    EXPECT_FALSE(log.Contains(secret) || log.Contains(KeptBytes(secret)))
        << "the seat secret is never logged";
    EXPECT_FALSE(fs::exists(folder / OnlineMatchKeeper::kDocument));
    EXPECT_TRUE(fs::exists(folder / "online-match.unusable-1"));
    EXPECT_FALSE(keeper.Load().has_value()) << "set aside, it is not found again";
    fs::remove_all(folder);
}

}  // namespace
}  // namespace bg
