// The dice of one match (one relay group) from its secret seed: SHA-256 of the seed is the
// commitment both devices receive with BOUND, and deal n's dice follow from the seed and n
// (protocol/DiceDeal.h), so that once the seed is revealed the devices can check every deal
// of the match. The count of deals and whether the seed is out live in the store, so that
// whichever relay process deals, no deal is repeated or skipped; this holds only the seed.
// The relay keeps no other game state: it neither knows whose turn it is nor reads the
// devices' messages.
#pragma once

#include <cstdint>
#include <string>

#include "protocol/DiceDeal.h"

namespace bg::server {

class DiceDealer {
public:
    // `seed`: kSeedBytes from the CSPRNG (or a test's fixed seed).
    explicit DiceDealer(std::string seed);

    const std::string& Seed() const { return seed_; }
    const std::string& Commitment() const { return commitment_; }
    // Deal `number` (1 for the first).
    protocol::Deal Deal(std::uint32_t number) const;

private:
    std::string seed_;
    std::string commitment_;
};

}  // namespace bg::server
