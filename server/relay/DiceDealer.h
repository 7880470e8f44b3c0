// The dice of one match (one relay group): its secret seed, the deal counter and whether the
// seed has been revealed, after which nothing more is dealt. The relay keeps no other game
// state: it neither knows whose turn it is nor reads the devices' messages. Each deal is
// derived from the seed and its number (protocol/DiceDeal.h); SHA-256 of the seed is the
// commitment both devices receive with BOUND, so that once the seed is revealed they can
// check every deal of the match.
//
// Not locked: the hub calls Next() and Reveal() under its group's lock. The seed and the
// commitment never change.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "protocol/DiceDeal.h"

namespace bg::server {

class DiceDealer {
public:
    // `seed`: kSeedBytes from the CSPRNG (or a test's fixed seed).
    explicit DiceDealer(std::string seed);

    const std::string& Commitment() const { return commitment_; }
    // The next deal; nullopt once the seed has been revealed.
    std::optional<protocol::Deal> Next();
    // The seed; nothing is dealt from now on.
    const std::string& Reveal();

private:
    const std::string seed_;
    const std::string commitment_;
    std::uint32_t dealt_ = 0;
    bool revealed_ = false;
};

}  // namespace bg::server
