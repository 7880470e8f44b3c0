#include "protocol/DiceDeal.h"

namespace bg::protocol {

namespace {

// 252 = 6 x 42: the bytes below it fall on each face equally often.
constexpr unsigned kAcceptedBelow = 252;

void AppendBigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>((value >> shift) & 0xff));
    }
}

bool IsDie(int value) {
    return value >= 1 && value <= 6;
}

}  // namespace

std::string DealPayload(const Deal& deal) {
    std::string payload;
    AppendBigEndian(payload, deal.number);
    for (int die : deal.dice) {
        payload.push_back(static_cast<char>(die));
    }
    return payload;
}

std::optional<Deal> ParseDealPayload(std::string_view payload) {
    if (payload.size() != kDealPayloadBytes) {
        return std::nullopt;
    }
    Deal deal;
    for (std::size_t i = 0; i < 4; ++i) {
        deal.number = (deal.number << 8) | static_cast<std::uint8_t>(payload[i]);
    }
    for (std::size_t i = 0; i < 2; ++i) {
        deal.dice[i] = static_cast<std::uint8_t>(payload[4 + i]);
        if (!IsDie(deal.dice[i])) {
            return std::nullopt;
        }
    }
    return deal;
}

std::string DealBlockMessage(std::uint32_t number, std::uint32_t block) {
    std::string message = "bg-deal";
    AppendBigEndian(message, number);
    AppendBigEndian(message, block);
    return message;
}

std::array<int, 2> DealDice(std::uint32_t number, const SeedHmac& hmacUnderSeed) {
    std::array<int, 2> dice{0, 0};
    std::size_t taken = 0;
    // A block of 32 bytes yields fewer than two dice with a chance below 1e-50; the next
    // block follows all the same, so every deal has its dice.
    for (std::uint32_t block = 0; taken < dice.size(); ++block) {
        for (char byte : hmacUnderSeed(DealBlockMessage(number, block))) {
            const unsigned value = static_cast<std::uint8_t>(byte);
            if (value < kAcceptedBelow && taken < dice.size()) {
                dice[taken++] = static_cast<int>(value % 6) + 1;
            }
        }
    }
    return dice;
}

}  // namespace bg::protocol
