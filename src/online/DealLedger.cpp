/*
 * Records the relay's deals during a match and proves them afterwards. Begin() clears the previous
 * match, Record() stores each deal and sorts out whose throw it may serve, and Check() recomputes
 * the whole list from the revealed seed. Dice handed out or forgotten along the way stay in the
 * list, so the check covers them too.
 */
#include "online/DealLedger.h"

#include <utility>

#include "online/Sha256.h"

namespace bg {

namespace {

// Raw digest bytes, not hex, so the commitment given to Begin() must have the same form to compare
// equal.
std::string DigestBytes(const Sha256::Digest& digest) {
    return std::string(reinterpret_cast<const char*>(digest.data()), digest.size());
}

std::string DiceText(const DealLedger::Dice& dice) {
    return std::to_string(dice[0]) + "-" + std::to_string(dice[1]);
}

}  // namespace

void DealLedger::Begin(std::uint32_t ownId, std::string commitment) {
    *this = DealLedger{};
    ownId_ = ownId;
    commitment_ = std::move(commitment);
}

std::optional<DealLedger::Dice> DealLedger::Record(std::uint32_t askerId,
                                                   const protocol::Deal& deal) {
    // Stored before any early return: a deal that counts for no throw still takes a number, and
    // leaving it out would look like a gap to Check().
    deals_.push_back({askerId, deal});
    if (askerId == ownId_) {
        if (!ownDealAwaited_) {
            return std::nullopt;  // not asked for here: it counts for no throw
        }
        ownDealAwaited_ = false;
        return deal.dice;
    }
    // Only the first deal is kept, so asking again cannot replace an unwelcome throw.
    if (!otherFirstDeal_) {
        otherFirstDeal_ = deal.dice;
    }
    return std::nullopt;
}

std::optional<DealLedger::Dice> DealLedger::TakeOtherFirstDeal() {
    return std::exchange(otherFirstDeal_, std::nullopt);
}

void DealLedger::Reveal(std::string seed) {
    if (!seed_) {
        seed_ = std::move(seed);
    }
}

std::optional<std::string> DealLedger::Check() const {
    if (!seed_) {
        return "the seed was not revealed";
    }
    // Comes before the deals, since they prove nothing until the seed is known to be the one
    // committed to.
    if (DigestBytes(Sha256::Hash(*seed_)) != commitment_) {
        return "the revealed seed does not match the commitment made at the start";
    }
    const auto hmacUnderSeed = [this](std::string_view message) {
        return DigestBytes(Sha256::Hmac(*seed_, message));
    };
    for (std::size_t i = 0; i < deals_.size(); ++i) {
        const protocol::Deal& deal = deals_[i].deal;
        // Numbers follow arrival order from 1, so deals 1 and 3 without 2 fail at index 1, where 2
        // is expected.
        if (deal.number != i + 1) {
            return "deal " + std::to_string(i + 1) + " arrived numbered " +
                   std::to_string(deal.number);
        }
        const Dice derived = protocol::DealDice(deal.number, hmacUnderSeed);
        if (derived != deal.dice) {
            return "deal " + std::to_string(deal.number) + " was " + DiceText(deal.dice) +
                   ", the seed gives " + DiceText(derived);
        }
    }
    return std::nullopt;
}

}  // namespace bg
