/*
 * Recomputes any deal from the seed with HMAC-SHA256 and keeps no state between deals.
 */
#include "server/relay/DiceDealer.h"

#include "server/core/Crypto.h"

namespace bg::server {

// The hash reads seed_, not the moved-from parameter, so seed_ must stay declared before
// commitment_.
DiceDealer::DiceDealer(std::string seed)
    : seed_(std::move(seed)), commitment_(crypto::Sha256(seed_)) {}

protocol::Deal DiceDealer::Deal(std::uint32_t number) const {
    return protocol::Deal{number, protocol::DealDice(number, [this](std::string_view message) {
                              return crypto::HmacSha256(seed_, message);
                          })};
}

}  // namespace bg::server
