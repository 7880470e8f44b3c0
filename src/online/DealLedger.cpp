/*
 * Records the relay's deals during a match and afterwards recomputes them from the revealed seed.
 * Record serves play, handing out dice as they are due, while Check goes through the whole list
 * and changes nothing. Both work on the one State, which Begin replaces and Resume continues.
 */
#include "online/DealLedger.h"

#include <utility>

#include "online/Sha256.h"

namespace bg {

namespace {

// Raw bytes, not hex, so the commitment must be held in the same form to compare equal.
std::string DigestBytes(const Sha256::Digest& digest) {
    return std::string(reinterpret_cast<const char*>(digest.data()), digest.size());
}

std::string DiceText(const DealLedger::Dice& dice) {
    return std::to_string(dice[0]) + "-" + std::to_string(dice[1]);
}

}  // namespace

void DealLedger::Begin(std::uint32_t ownId, std::string commitment) {
    state_ = State{};
    state_.ownId = ownId;
    state_.commitment = std::move(commitment);
}

void DealLedger::Resume(std::uint32_t ownId, std::string commitment) {
    state_.ownId = ownId;
    // The first commitment is kept and the flag is not cleared by a later matching resume; only a
    // new Begin resets it.
    if (commitment != state_.commitment) {
        state_.commitmentChanged = true;
    }
}

std::optional<DealLedger::Dice> DealLedger::Record(std::uint32_t askerId,
                                                   const protocol::Deal& deal) {
    // Stored before deciding whether it counts for a throw, because Check needs every deal to find
    // the numbers without a gap.
    state_.deals.push_back({askerId, deal});
    if (askerId == state_.ownId) {
        if (!state_.ownDealAwaited) {
            return std::nullopt;  // not asked for here: it counts for no throw
        }
        // One request is answered by one deal: a second own deal without a new ExpectOwnDeal gives
        // nothing.
        state_.ownDealAwaited = false;
        return deal.dice;
    }
    if (!state_.otherFirstDeal) {
        state_.otherFirstDeal = deal.dice;
    }
    return std::nullopt;
}

std::optional<DealLedger::Dice> DealLedger::TakeOtherFirstDeal() {
    // Taking the deal also empties it, so the same dice cannot be handed out for two throws.
    return std::exchange(state_.otherFirstDeal, std::nullopt);
}

void DealLedger::Reveal(std::string seed) {
    if (!state_.seed) {
        state_.seed = std::move(seed);
    }
}

std::optional<std::string> DealLedger::Check() const {
    if (!state_.seed) {
        return "the seed was not revealed";
    }
    if (state_.commitmentChanged) {
        return "the relay committed to another seed when the seat was taken back";
    }
    const std::string& seed = *state_.seed;
    // The seed must match the commitment before the deals are derived from it; otherwise agreeing
    // dice would prove nothing.
    if (DigestBytes(Sha256::Hash(seed)) != state_.commitment) {
        return "the revealed seed does not match the commitment made at the start";
    }
    const auto hmacUnderSeed = [&seed](std::string_view message) {
        return DigestBytes(Sha256::Hmac(seed, message));
    };
    const std::vector<Entry>& deals = state_.deals;
    for (std::size_t i = 0; i < deals.size(); ++i) {
        const protocol::Deal& deal = deals[i].deal;
        // Numbers start at 1 and the index at 0. If the third deal recorded carries number 4, the
        // result is "deal 3 arrived numbered 4".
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
