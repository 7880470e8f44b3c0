#pragma once
// The relay service's calls: allocations for the host, join codes, joining by code.

#include <optional>
#include <string>

#include "engine/Task.h"
#include "online/Allocation.h"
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

private:
    ServiceClient& client_;
};

}  // namespace bg
