#pragma once
// The relay service's calls: allocations for the host, join codes, joining by code, and
// where a match's relay is now.

#include <optional>
#include <string>

#include "engine/Task.h"
#include "online/Allocation.h"
#include "online/RelayTransport.h"
#include "online/ServiceClient.h"

namespace bg {

class RelayService {
public:
    explicit RelayService(ServiceClient& client) : client_(client) {}

    // `region` empty: left to the relay service.
    engine::Task<Allocation> CreateAllocationAsync(int maxConnections,
                                                   std::optional<std::string> region);
    engine::Task<std::string> GetJoinCodeAsync(std::string allocationId);
    engine::Task<Allocation> JoinAllocationAsync(std::string joinCode);
    // The relay that serves the allocation's match now (to take a lost seat back there).
    engine::Task<RelayTransport::RelayAddress> LocateRelayAsync(std::string allocationId);

private:
    ServiceClient& client_;
};

}  // namespace bg
