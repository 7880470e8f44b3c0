/*
 * Turns the state of an online seat into lines of text and back, so that a later process can carry
 * on from it. Write and Read mirror each other: a line opens with a word naming it, and Read asks
 * for the lines in the order Write puts them, the ledger last. Lists of lines are led by their
 * count. Read checks lengths and ranges as it goes and reports a bad value through the reader, so
 * a change to one side needs the same change to the other.
 */
#include "online/SeatText.h"

#include "online/RelayLink.h"
#include "protocol/DiceDeal.h"

namespace bg {

namespace {

// Exact lengths asked of the raw fields when they are read back; the connection data shares the
// allocation id's 16.
constexpr std::size_t kIdBytes = 16;
constexpr std::size_t kKeyBytes = 32;
constexpr std::size_t kSecretBytes = 32;
// More than a match ever holds: a count beyond is damage, not a list to read.
constexpr std::uint32_t kMaxDeals = 100000;
// Bounds the connected ids as well as the links, so a damaged count is refused before a loop runs
// on it.
constexpr std::uint32_t kMaxPeers = 16;

// The space comes first, so fields chain straight onto a line's opening word and onto each other;
// a flag passed here becomes 1 or 0.
std::string Number(std::uint64_t value) {
    return " " + std::to_string(value);
}

std::string DiceWords(const DealLedger::Dice& dice) {
    return Number(static_cast<unsigned>(dice[0])) + Number(static_cast<unsigned>(dice[1]));
}

// The limit of 6 given to the reader covers the top of the range. Zero is a valid number to the
// reader, so it is refused here: "6 1" passes, "0 4" fails.
DealLedger::Dice ReadDice(const KeptTextReader& reader, std::string_view die0,
                          std::string_view die1) {
    const std::uint32_t values[2] = {reader.Number(die0, 6), reader.Number(die1, 6)};
    if (values[0] == 0 || values[1] == 0) {
        reader.Fail("a die must be 1 to 6");
    }
    return {static_cast<int>(values[0]), static_cast<int>(values[1])};
}

void WriteLedger(const DealLedger::State& ledger, std::string& text) {
    text += "ledger" + Number(ledger.ownId) + " " + KeptBytes(ledger.commitment) +
            Number(ledger.commitmentChanged) + Number(ledger.ownDealAwaited) +
            Number(ledger.endedHere) + Number(ledger.deals.size()) + "\n";
    // Deals keep their order in the list. Deal number 1, asked for by client 2 and showing 3 and
    // 5, becomes "deal 2 1 3 5", the four fields ReadLedger expects.
    for (const DealLedger::Entry& entry : ledger.deals) {
        text += "deal" + Number(entry.askerId) + Number(entry.deal.number) +
                DiceWords(entry.deal.dice) + "\n";
    }
    // DiceWords brings its own leading space, so the word for an absent deal has to carry one too.
    text += "other-first" + (ledger.otherFirstDeal ? DiceWords(*ledger.otherFirstDeal) : " none") +
            "\n";
    text += "seed " + (ledger.seed ? KeptBytes(*ledger.seed) : "none") + "\n";
}

DealLedger::State ReadLedger(KeptTextReader& reader) {
    const auto words = reader.Line("ledger", 6);
    DealLedger::State ledger;
    ledger.ownId = reader.Number(words[0]);
    ledger.commitment = reader.Bytes(words[1], protocol::kCommitmentBytes);
    ledger.commitmentChanged = reader.Flag(words[2]);
    ledger.ownDealAwaited = reader.Flag(words[3]);
    ledger.endedHere = reader.Flag(words[4]);
    const std::uint32_t deals = reader.Number(words[5], kMaxDeals);
    for (std::uint32_t i = 0; i < deals; ++i) {
        const auto deal = reader.Line("deal", 4);
        ledger.deals.push_back(
            {reader.Number(deal[0]), {reader.Number(deal[1]), ReadDice(reader, deal[2], deal[3])}});
    }
    // This line has two lengths, two dice or the single word none, so it is read without a fixed
    // field count and told apart by size.
    const auto other = reader.AnyLine("other-first");
    if (other.size() == 2) {
        ledger.otherFirstDeal = ReadDice(reader, other[0], other[1]);
    } else if (other.size() != 1 || other[0] != "none") {
        reader.Fail("'other-first' takes two dice or none");
    }
    const auto seed = reader.Line("seed", 1);
    if (seed[0] != "none") {
        ledger.seed = reader.Bytes(seed[0], protocol::kSeedBytes);
    }
    return ledger;
}

}  // namespace

std::string SeatText::Write(const NetworkManager::Resumable& seat) {
    const RelayTransport::Resumable& transport = seat.transport;
    const RelayServerData& relay = transport.relay;
    std::string text = std::string("seat ") + (seat.isServer ? "host" : "client") +
                       Number(seat.localClientId) + Number(transport.ownId) + "\n";
    text += "connected";
    for (const std::uint64_t id : seat.connectedClientsIds) {
        text += Number(id);
    }
    // The leading line break ends the "connected" line, which is left open above because it may
    // hold no ids at all.
    text += "\nrelay " + KeptBytes(relay.ipv4) + Number(relay.port) + " " + KeptBytes(relay.path) +
            Number(relay.isSecure) + "\n";
    text += "allocation " + KeptBytes(relay.allocationIdBytes) + " " +
            KeptBytes(relay.allocationId) + " " + KeptBytes(relay.key) + " " +
            KeptBytes(relay.connectionData) + " " + KeptBytes(relay.hostConnectionData) + "\n";
    text += "secret " + KeptBytes(transport.seatSecret) + "\n";
    text += "dealing" + Number(transport.dealsSeen) + Number(transport.dealRequestsUnanswered) +
            Number(transport.revealAsked) + "\n";
    text += "links" + Number(transport.links.size()) + "\n";
    // Each link states how many kept lines follow it. Peer 1 with 7 sent, 4 delivered and two
    // messages kept gives "link 1 7 4 2" and then two "kept" lines, each with its message number
    // so that it can be sent again under the same one.
    for (const auto& [peer, link] : transport.links) {
        text += "link" + Number(peer) + Number(link.lastSent) + Number(link.lastDelivered) +
                Number(link.kept.size()) + "\n";
        for (const auto& [number, message] : link.kept) {
            text += "kept" + Number(number) + " " + KeptBytes(message) + "\n";
        }
    }
    WriteLedger(seat.deals.Save(), text);
    return text;
}

NetworkManager::Resumable SeatText::Read(KeptTextReader& reader) {
    NetworkManager::Resumable seat;
    RelayTransport::Resumable& transport = seat.transport;
    RelayServerData& relay = transport.relay;

    const auto role = reader.Line("seat", 3);
    if (role[0] != "host" && role[0] != "client") {
        reader.Fail("the role is host or client");
    }
    seat.isServer = role[0] == "host";
    // The client flag has no field of its own in the text; it follows from the role.
    relay.isClient = !seat.isServer;
    seat.localClientId = reader.Number(role[1]);
    transport.ownId = reader.Number(role[2]);
    const auto connected = reader.AnyLine("connected");
    if (connected.size() > kMaxPeers) {
        reader.Fail("too many connected clients");
    }
    for (const std::string_view id : connected) {
        seat.connectedClientsIds.push_back(reader.Number(id));
    }

    const auto where = reader.Line("relay", 4);
    relay.ipv4 = reader.Bytes(where[0]);
    // The limit applies before the narrowing cast: 65536 would otherwise wrap to 0.
    relay.port = static_cast<std::uint16_t>(reader.Number(where[1], 65535));
    relay.path = reader.Bytes(where[2]);
    relay.isSecure = reader.Flag(where[3]);
    if (relay.ipv4.empty() || relay.port == 0) {
        reader.Fail("no relay address");
    }
    const auto allocation = reader.Line("allocation", 5);
    relay.allocationIdBytes = reader.Bytes(allocation[0], kIdBytes);
    relay.allocationId = reader.Bytes(allocation[1]);
    relay.key = reader.Bytes(allocation[2], kKeyBytes);
    relay.connectionData = reader.Bytes(allocation[3], kIdBytes);
    // No length is asked here, unlike for the fields around it, since only a client's relay data
    // has a host's connection data.
    relay.hostConnectionData = reader.Bytes(allocation[4]);
    transport.seatSecret = reader.Bytes(reader.Line("secret", 1)[0], kSecretBytes);

    const auto dealing = reader.Line("dealing", 3);
    transport.dealsSeen = reader.Number(dealing[0]);
    transport.dealRequestsUnanswered = reader.Number(dealing[1], kMaxDeals);
    transport.revealAsked = reader.Flag(dealing[2]);
    const std::uint32_t links = reader.Number(reader.Line("links", 1)[0], kMaxPeers);
    for (std::uint32_t i = 0; i < links; ++i) {
        const auto words = reader.Line("link", 4);
        RelayLink::State link{reader.Number(words[1]), reader.Number(words[2]), {}};
        // The link's own limit on kept messages bounds the count, so raising that limit also
        // widens what is accepted here.
        const std::uint32_t kept =
            reader.Number(words[3], static_cast<std::uint32_t>(RelayLink::kMaxKeptMessages));
        for (std::uint32_t k = 0; k < kept; ++k) {
            const auto message = reader.Line("kept", 2);
            link.kept.emplace_back(reader.Number(message[0]), reader.Bytes(message[1]));
        }
        // The link goes in once its kept lines have been read. Should a peer number repeat, the
        // map keeps the first entry.
        transport.links.emplace(reader.Number(words[0]), std::move(link));
    }
    seat.deals = DealLedger(ReadLedger(reader));
    return seat;
}

}  // namespace bg
