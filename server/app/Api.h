// Every HTTP route of the service: sign-in, lobbies, relay allocations, /healthz,
// /metrics and, under a test clock, /v1/test/advance-clock. Handle() never throws.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include "server/auth/AuthService.h"
#include "server/core/ManualClock.h"
#include "server/core/ServiceContext.h"
#include "server/http/ApiRequest.h"
#include "server/http/ApiResponse.h"
#include "server/http/Router.h"
#include "server/http/StaticSite.h"
#include "server/lobby/LobbyService.h"
#include "server/relay/AllocationService.h"
#include "server/relay/RelayHub.h"

namespace bg::server {

class Api {
public:
    // `testClock` (may be null) enables the clock endpoint; `sweep` runs every expiry.
    Api(ServiceContext& context, RelayHub& hub, ManualClock* testClock,
        std::function<void()> sweep);

    ApiResponse Handle(const ApiRequest& request);
    // Serves the built browser game from `root` at "/" besides the API (--web-root).
    void ServeSite(const std::filesystem::path& root) { site_.emplace(root); }

private:
    void AddRoutes();
    ApiResponse AdvanceClock(const ApiRequest& request);

    ServiceContext& context_;
    RelayHub& hub_;
    ManualClock* testClock_;
    std::function<void()> sweep_;
    AuthService auth_;
    LobbyService lobbies_;
    AllocationService allocations_;
    Router router_;
    std::optional<StaticSite> site_;
};

}  // namespace bg::server
