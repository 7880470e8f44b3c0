/*
 * Turns the store's records into the texts kept in Redis and back. Tokens, lobbies and allocations
 * become one JSON object each, and a key missing from the object is read back as its default; a
 * relay group is instead put together from the fields of a Redis hash, so one field can change
 * without rewriting the others. A text that is not a JSON object gives nullopt, which lets a
 * caller treat it like an absent record. The short key names are the stored format, so an Encode
 * and its decoder have to change together.
 */
#include "server/store/RedisCodec.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>

#include "server/core/Crypto.h"

namespace bg::server::redis_codec {

using nlohmann::json;

// Each pair of digits becomes one byte: "0aff" gives 0x0a and 0xff. Testing i + 1 keeps an empty
// text in range and leaves out an odd last digit. std::stoi throws on a pair that holds no number,
// such as "zz".
std::string Unhex(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

// The hash is not written, because it is already part of the record's key; DecodeToken therefore
// returns it empty.
std::string Encode(const TokenRecord& token) {
    return json{{"p", token.playerId}, {"u", token.lastUsedMs}}.dump();
}

std::optional<TokenRecord> DecodeToken(const std::string& text) {
    // The last argument turns exceptions off: bad text gives a discarded value, which then fails
    // the object test.
    const json j = json::parse(text, nullptr, false);
    if (!j.is_object()) {
        return std::nullopt;
    }
    return TokenRecord{"", j.value("p", ""), j.value("u", std::int64_t{0})};
}

std::string Encode(const Lobby& lobby) {
    // Starting from an array makes an empty list come out as [] and not as null.
    json players = json::array();
    for (const auto& p : lobby.players) {
        players.push_back({p.id, p.joinedMs});
    }
    json data = json::array();
    for (const auto& [key, entry] : lobby.data) {
        data.push_back({key, entry.value, entry.visibility == Visibility::Member, entry.index});
    }
    return json{{"id", lobby.id},
                {"code", lobby.code},
                {"name", lobby.name},
                {"host", lobby.hostId},
                {"max", lobby.maxPlayers},
                {"private", lobby.isPrivate},
                {"locked", lobby.isLocked},
                {"players", players},
                {"data", data},
                {"created", lobby.createdMs},
                {"updated", lobby.updatedMs},
                {"heartbeat", lobby.heartbeatMs},
                {"seq", lobby.seq}}
        .dump();
}

std::optional<Lobby> DecodeLobby(const std::string& text) {
    const json j = json::parse(text, nullptr, false);
    if (!j.is_object()) {
        return std::nullopt;
    }
    Lobby lobby;
    lobby.id = j.value("id", "");
    lobby.code = j.value("code", "");
    lobby.name = j.value("name", "");
    lobby.hostId = j.value("host", "");
    lobby.maxPlayers = j.value("max", 2);
    lobby.isPrivate = j.value("private", false);
    lobby.isLocked = j.value("locked", false);
    for (const auto& p : j.value("players", json::array())) {
        lobby.players.push_back({p.at(0), p.at(1)});
    }
    // Entries are read by position, so the order has to match Encode: key, value, whether it is
    // for members only, index slot. at() throws when a position is missing.
    for (const auto& d : j.value("data", json::array())) {
        lobby.data.emplace_back(
            d.at(0),
            DataEntry{d.at(1), d.at(2).get<bool>() ? Visibility::Member : Visibility::Public,
                      d.at(3)});
    }
    lobby.createdMs = j.value("created", std::int64_t{0});
    lobby.updatedMs = j.value("updated", std::int64_t{0});
    lobby.heartbeatMs = j.value("heartbeat", std::int64_t{0});
    lobby.seq = j.value("seq", std::int64_t{0});
    return lobby;
}

std::string Encode(const StoredAllocation& stored) {
    // JSON strings have to be UTF-8 and dump() throws on other bytes, which is why the raw ids,
    // the key and the connection data go in as hex.
    const Allocation& a = stored.allocation;
    return json{{"id", a.id},
                {"bytes", crypto::Hex(a.idBytes)},
                {"key", crypto::Hex(a.key)},
                {"conn", crypto::Hex(a.connectionData)},
                {"creator", a.creatorId},
                {"host", a.hostAllocationId},
                {"hostConn", crypto::Hex(a.hostConnectionData)},
                {"max", a.maxConnections},
                {"ipv4", a.relayIpv4},
                {"port", a.relayPort},
                {"created", a.createdMs},
                {"bound", a.bound},
                {"joinCode", stored.joinCode},
                {"participants", stored.participants}}
        .dump();
}

std::optional<StoredAllocation> DecodeAllocation(const std::string& text) {
    const json j = json::parse(text, nullptr, false);
    if (!j.is_object()) {
        return std::nullopt;
    }
    StoredAllocation stored;
    Allocation& a = stored.allocation;
    a.id = j.value("id", "");
    a.idBytes = Unhex(j.value("bytes", ""));
    a.key = Unhex(j.value("key", ""));
    a.connectionData = Unhex(j.value("conn", ""));
    a.creatorId = j.value("creator", "");
    a.hostAllocationId = j.value("host", "");
    a.hostConnectionData = Unhex(j.value("hostConn", ""));
    a.maxConnections = j.value("max", 1);
    a.relayIpv4 = j.value("ipv4", "");
    a.relayPort = j.value("port", 0);
    a.createdMs = j.value("created", std::int64_t{0});
    a.bound = j.value("bound", false);
    stored.joinCode = j.value("joinCode", "");
    stored.participants = j.value("participants", std::vector<std::string>{});
    return stored;
}

namespace {

const std::string kSeatPrefix = "seat:";

// A stored number; 0 for a text that is not one (the store never writes such a text).
std::uint32_t NumberOf(std::string_view text) {
    // from_chars leaves the value untouched when there are no digits or the number does not fit 32
    // bits, so both cases answer 0.
    std::uint32_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace

std::string SeatField(const std::string& allocationId) {
    return kSeatPrefix + allocationId;
}

std::string EncodeSeat(const RelaySeat& seat) {
    return std::to_string(seat.clientId) + " " + crypto::Hex(seat.secretHash);
}

std::optional<RelayGroup> DecodeGroup(const std::string& hostAllocationId,
                                      const std::vector<std::string>& fieldsAndValues) {
    if (fieldsAndValues.empty()) {
        return std::nullopt;
    }
    RelayGroup group;
    group.hostAllocationId = hostAllocationId;
    // Redis promises no order of the fields, so each is recognised by name. A field that is not
    // known here is passed over, and an absent one keeps the default of RelayGroup.
    for (std::size_t i = 0; i + 1 < fieldsAndValues.size(); i += 2) {
        const std::string& field = fieldsAndValues[i];
        const std::string& value = fieldsAndValues[i + 1];
        if (field == "seed") {
            group.seed = value;
        } else if (field == "askers") {
            group.askers = value;
        } else if (field == "revealed") {
            group.revealed = value == "1";
        } else if (field == "home") {
            group.home = value;
        } else if (field == "next") {
            group.nextClientId = NumberOf(value);
        } else if (field.starts_with(kSeatPrefix)) {
            // A seat reads "<client id> <hex>": "3 0aff" becomes client id 3 with the hash bytes
            // 0x0a and 0xff. A value without the space is skipped and the rest of the group still
            // loads.
            const auto space = value.find(' ');
            if (space == std::string::npos) {
                continue;
            }
            group.seats.push_back({field.substr(kSeatPrefix.size()),
                                   NumberOf(std::string_view(value).substr(0, space)),
                                   Unhex(value.substr(space + 1))});
        }
    }
    // Sorting by client id gives the seats a fixed order whatever order the fields came in.
    std::sort(group.seats.begin(), group.seats.end(),
              [](const RelaySeat& a, const RelaySeat& b) { return a.clientId < b.clientId; });
    return group;
}

}  // namespace bg::server::redis_codec
