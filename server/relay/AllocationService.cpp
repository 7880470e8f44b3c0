/*
 * Creates relay allocations, lets players join them by code, and tells a participant which relay
 * to connect to. Create and Join check the body first, then apply the rate limits, and only then
 * build a participant and hand it to the store. Store results pass through one helper that turns
 * failures into API errors, so the code after it works on a value. The service keeps allocations
 * in the store rather than in itself, which lets a process in the Api role direct players to
 * relays running elsewhere.
 */
#include "server/relay/AllocationService.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>

#include "protocol/RelayFrame.h"
#include "server/core/Crypto.h"
#include "server/core/StoreErrors.h"
#include "server/http/ApiError.h"
#include "server/http/JsonFields.h"

namespace bg::server {

namespace {

const std::string kNotFound = "allocation not found";
const std::string kCreatorOnly = "only the allocation's creator may do this";

// Unwraps a store result or throws the matching API error. The result is taken by value, so its
// content can be moved out without leaving a reference to a dead temporary. Pass `notFound` where
// the caller looked up something other than an allocation id.
template <class T>
T Checked(StoreResult<T> result, const std::string& notFound = kNotFound) {
    if (!result.Ok()) {
        ThrowStoreError(result.Failure(), notFound, kCreatorOnly, "allocation_full");
    }
    return std::move(result.Value());
}

nlohmann::json RelayJson(const std::string& ipv4, int port, bool secure) {
    return {{"ipv4", ipv4}, {"port", port}, {"path", "/v1/relay/ws"}, {"secure", secure}};
}

nlohmann::json AllocationJson(const Allocation& allocation, bool secure) {
    return {{"allocationId", allocation.id},
            {"allocationIdBytes", crypto::Base64(allocation.idBytes)},
            {"key", crypto::Base64(allocation.key)},
            {"connectionData", crypto::Base64(allocation.connectionData)},
            {"relay", RelayJson(allocation.relayIpv4, allocation.relayPort, secure)},
            {"region", "local"},
            {"maxConnections", allocation.maxConnections},
            {"bindWithinSeconds", AllocationService::kBindWithinMs / 1000}};
}

}  // namespace

// Fills what creators and joiners have in common. The text id is derived from the random bytes, so
// Relay can turn it back into the store's key. The relay address is this process's own until
// ChooseRelay replaces it, and maxConnections is left to Create.
Allocation AllocationService::NewParticipant(const std::string& playerId) const {
    Allocation allocation;
    allocation.idBytes = crypto::RandomBytes(protocol::RelayFrame::kIdBytes);
    allocation.id = crypto::UuidText(allocation.idBytes);
    allocation.key = crypto::RandomBytes(32);
    allocation.connectionData = crypto::RandomBytes(protocol::RelayFrame::kConnectionDataBytes);
    allocation.creatorId = playerId;
    allocation.relayIpv4 = context_.relay.ipv4;
    allocation.relayPort = context_.relay.port;
    allocation.createdMs = context_.clock.NowMs();
    return allocation;
}

void AllocationService::ChooseRelay(Allocation& allocation) const {
    if (context_.role != Role::Api) {
        return;  // this process is the relay
    }
    const auto relays = Checked(context_.store.LiveRelays(context_.clock.NowMs() - kRelayAliveMs));
    if (relays.empty()) {
        throw ApiError::Unavailable("no relay is running");
    }
    // The cast keeps the random byte in 0..255; a byte of 200 with three live relays picks index
    // 2.
    const std::string& chosen =
        relays[static_cast<unsigned char>(crypto::RandomBytes(1)[0]) % relays.size()];
    const auto colon = chosen.rfind(':');
    allocation.relayIpv4 = chosen.substr(0, colon);
    allocation.relayPort = std::stoi(chosen.substr(colon + 1));
}

// Prefers the home recorded for the host's relay group, then the address stored in the allocation,
// and falls back to another live relay when that one is gone.
ApiResponse AllocationService::Relay(const std::string& allocationId, const std::string& playerId) {
    const auto bytes = crypto::UuidBytes(allocationId);
    if (!bytes) {
        throw ApiError::NotFound(kNotFound);
    }
    const Allocation allocation = Checked(context_.store.FindAllocation(*bytes));
    if (allocation.creatorId != playerId) {
        throw ApiError::Forbidden(kCreatorOnly);
    }
    std::string home = allocation.relayIpv4 + ":" + std::to_string(allocation.relayPort);
    const auto group = context_.store.GetRelayGroup(allocation.HostAllocationId());
    if (group.Ok()) {
        home = group.Value().home;
    } else if (group.Error() != StoreError::NotFound) {
        // The group holds an error here, so this call throws; a missing group is no error and
        // keeps the allocation's own address.
        Checked(group);
    }
    auto live = Checked(context_.store.LiveRelays(context_.clock.NowMs() - kRelayAliveMs));
    if (std::find(live.begin(), live.end(), home) == live.end()) {
        if (live.empty()) {
            throw ApiError::Unavailable("no relay is running");
        }
        // Chosen by the match, so that its devices meet on one process.
        std::sort(live.begin(), live.end());
        // Sorting first makes the index independent of the order the store lists relays in. A hash
        // of 7 with three relays gives index 1.
        home = live[std::hash<std::string>{}(allocation.HostAllocationId()) % live.size()];
    }
    const auto colon = home.rfind(':');
    return {200, nlohmann::json{{"relay",
                                 RelayJson(home.substr(0, colon), std::stoi(home.substr(colon + 1)),
                                           context_.relay.secure)}}
                     .dump()};
}

ApiResponse AllocationService::Create(const ApiRequest& request, const std::string& playerId) {
    const nlohmann::json body = ParseBody(request.body);
    JsonFields fields(body, "");
    const auto maxConnections = fields.RequireInt("maxConnections", 1, kMaxConnections);
    // Read only so that Finish() does not refuse the field.
    fields.OptionalString("region", 64);  // accepted; there is one region
    fields.Finish();
    context_.Limit(context_.createByToken, context_.createByAddress, playerId,
                   request.remoteAddress);
    Allocation allocation = NewParticipant(playerId);
    allocation.maxConnections = static_cast<int>(maxConnections);
    ChooseRelay(allocation);
    const auto created =
        Checked(context_.store.CreateAllocation(allocation, context_.limits.maxAllocations));
    return {201, AllocationJson(created, context_.relay.secure).dump()};
}

ApiResponse AllocationService::JoinCode(const std::string& allocationId,
                                        const std::string& playerId) {
    // The store receives a generator instead of a finished code, and the player id along with it.
    const auto code = Checked(context_.store.JoinCode(
        allocationId, playerId, [] { return crypto::RandomCode(kJoinCodeLength); }));
    return {200, nlohmann::json{{"joinCode", code}}.dump()};
}

ApiResponse AllocationService::Join(const ApiRequest& request, const std::string& playerId) {
    const nlohmann::json body = ParseBody(request.body);
    JsonFields fields(body, "");
    const std::string typed = fields.RequireString("joinCode", 64);
    fields.Finish();
    // Comes before the code is examined, so malformed and unknown codes go through the limits too.
    context_.Limit(context_.relayJoinByToken, context_.relayJoinByAddress, playerId,
                   request.remoteAddress);
    const auto code = crypto::NormalizeCode(typed, kJoinCodeLength);
    if (!code) {
        throw ApiError::NotFound("join code not found");
    }
    // The answer uses the record the store returns, because NewParticipant does not set
    // hostConnectionData.
    const auto joined = Checked(context_.store.JoinAllocation(*code, NewParticipant(playerId)),
                                "join code not found");
    nlohmann::json json = AllocationJson(joined, context_.relay.secure);
    json["hostConnectionData"] = crypto::Base64(joined.hostConnectionData);
    return {201, json.dump()};
}

}  // namespace bg::server
