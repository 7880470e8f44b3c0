#include "server/relay/DiceDealer.h"

#include <limits>

#include "server/core/Crypto.h"

namespace bg::server {

DiceDealer::DiceDealer(std::string seed)
    : seed_(std::move(seed)), commitment_(crypto::Sha256(seed_)) {}

std::optional<protocol::Deal> DiceDealer::Next() {
    // A match that ran out of numbers (never, at the rate deals are allowed) deals no more.
    if (revealed_ || dealt_ == std::numeric_limits<std::uint32_t>::max()) {
        return std::nullopt;
    }
    const std::uint32_t number = ++dealt_;
    return protocol::Deal{number, protocol::DealDice(number, [this](std::string_view message) {
                              return crypto::HmacSha256(seed_, message);
                          })};
}

const std::string& DiceDealer::Reveal() {
    revealed_ = true;
    return seed_;
}

}  // namespace bg::server
