// The relay allocation endpoints: create (host), join code (creator only) and join by
// join code (client). Each participant gets its own id, key and connection data.
#pragma once

#include <cstdint>
#include <string>

#include "server/core/ServiceContext.h"
#include "server/http/ApiRequest.h"
#include "server/http/ApiResponse.h"

namespace bg::server {

class AllocationService {
public:
    // An allocation nobody binds within this time is released.
    static constexpr std::int64_t kBindWithinMs = 60000;
    static constexpr std::size_t kJoinCodeLength = 8;
    static constexpr int kMaxConnections = 16;
    // A relay process announces itself every sweep (0.5 s); one silent this long is taken
    // for gone: no new allocation names it, and a device of a match it served takes its
    // seat back on another one.
    static constexpr std::int64_t kRelayAliveMs = 1500;

    explicit AllocationService(ServiceContext& context) : context_(context) {}

    ApiResponse Create(const ApiRequest& request, const std::string& playerId);
    ApiResponse JoinCode(const std::string& allocationId, const std::string& playerId);
    ApiResponse Join(const ApiRequest& request, const std::string& playerId);
    // Where a device takes its seat back: the relay process serving the allocation's match,
    // or when that one is gone, a live one (the same for every device of the match).
    ApiResponse Relay(const std::string& allocationId, const std::string& playerId);

private:
    Allocation NewParticipant(const std::string& playerId) const;
    // The relay a new allocation lives on: this process's, or (API only) an announced one.
    void ChooseRelay(Allocation& allocation) const;

    ServiceContext& context_;
};

}  // namespace bg::server
