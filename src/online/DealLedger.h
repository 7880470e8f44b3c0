#pragma once
// DealLedger: what this device knows of the relay's dealing of its current match. When the
// device binds, the relay commits to the match's secret seed (SHA-256 of it, with BOUND); it
// deals every throw from that seed to both devices, naming the device that asked; when the
// match is over it reveals the seed. The ledger keeps every deal in the order it arrived,
// hands this device its own deal, keeps the first deal the other device asked for once its
// turn could begin (the only one its next throw may carry; earlier and later ones count for
// nothing), and once the seed is known checks every deal of the match against it.
//
// One ledger per seat: Begin() at every bind starts afresh; a resume carries it on (the
// deals missed meanwhile arrive, in order, before the resume is confirmed). A plain value
// with a saved form (State), so a restarted process can keep it.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "protocol/DiceDeal.h"

namespace bg {

class DealLedger {
public:
    using Dice = std::array<int, 2>;
    struct Entry {
        std::uint32_t askerId = 0;
        protocol::Deal deal;
        bool operator==(const Entry&) const = default;
    };
    // Everything the ledger knows, to keep across runs.
    struct State {
        std::uint32_t ownId = 0;
        std::string commitment;
        bool commitmentChanged = false;
        std::vector<Entry> deals;
        std::optional<Dice> otherFirstDeal;
        std::optional<std::string> seed;
        bool ownDealAwaited = false;
        bool endedHere = false;
        bool operator==(const State&) const = default;
    };

    DealLedger() = default;
    explicit DealLedger(State state) : state_(std::move(state)) {}
    State Save() const { return state_; }

    void Begin(std::uint32_t ownId, std::string commitment);
    // The seat was taken back: the deals recorded stay (those missed have just arrived
    // before it). A commitment other than the bind's is the relay's breach: the check fails.
    void Resume(std::uint32_t ownId, std::string commitment);
    // This device has asked for the dice of its throw.
    void ExpectOwnDeal() { state_.ownDealAwaited = true; }
    // Records a deal; answers its dice when it is the deal this device waits for.
    std::optional<Dice> Record(std::uint32_t askerId, const protocol::Deal& deal);
    // This device has sent its throw or a move: the other device's turn has not begun, so no
    // deal it asked for until now counts (one asked for early would show it its next throw
    // while it still chooses its moves).
    void OwnActionSent() { state_.otherFirstDeal.reset(); }
    // The first deal the other device asked for since this was last called (at its previous
    // throw) and since OwnActionSent(); nullopt when it asked for none.
    std::optional<Dice> TakeOtherFirstDeal();
    // The seed, as the relay revealed it (a second reveal changes nothing).
    void Reveal(std::string seed);
    // This device's match is over: the deals may be checked once the seed is known.
    void EndHere() { state_.endedHere = true; }

    bool OwnDealAwaited() const { return state_.ownDealAwaited; }
    const std::string& Commitment() const { return state_.commitment; }
    std::size_t Count() const { return state_.deals.size(); }
    bool Revealed() const { return state_.seed.has_value(); }
    bool EndedHere() const { return state_.endedHere; }
    // Checks the seed against the commitment and every deal against the seed, numbered
    // 1, 2, 3, ... without a gap: nullopt when all hold, else what failed.
    std::optional<std::string> Check() const;

private:
    State state_;
};

}  // namespace bg
