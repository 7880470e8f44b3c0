/*
 * Builds the table that maps each method and path to a service call, then runs requests through
 * it. The constructor fills the table once from lambdas that hold `this`, so the object has to
 * stay at one address. Handle() offers a request to the static site first, if there is one, and
 * otherwise to the router; a standard exception escaping either becomes a 500, and the outcome is
 * then counted and logged. The set of routes depends on two things fixed at construction: the
 * process role and whether a test clock was given.
 */
#include "server/app/Api.h"

#include <chrono>
#include <nlohmann/json.hpp>

#include "server/core/Log.h"
#include "server/core/TimeText.h"
#include "server/http/ApiError.h"
#include "server/http/JsonFields.h"
#include "server/privacy/PrivacyPage.h"

namespace bg::server {

namespace {

// One year, 31,536,000 seconds. In milliseconds that is 31,536,000,000, too big for 32 bits, hence
// the 64-bit cast in AdvanceClock().
constexpr double kMaxAdvanceSeconds = 365.0 * 24 * 3600;

}  // namespace

Api::Api(ServiceContext& context, RelayHub& hub, ManualClock* testClock,
         std::function<void()> sweep)
    : context_(context),
      hub_(hub),
      testClock_(testClock),
      sweep_(std::move(sweep)),
      auth_(context),
      lobbies_(context),
      allocations_(context) {
    AddRoutes();
}

// Registration order matters here: what stands before the role check exists in every process, what
// stands after it is absent from a relay process. The names passed to p.at() must match those in
// braces in the pattern.
void Api::AddRoutes() {
    using P = Router::Params;
    auto& r = router_;
    r.Add("GET", "/healthz", [this](const ApiRequest&, const P&) {
        if (hub_.Draining()) {
            throw ApiError::Unavailable("draining");  // a balancer sends no new devices
        }
        // A negative count is taken as a store failure, while 0 is a healthy, empty store. The
        // call also makes this probe exercise the store and not just the process.
        if (context_.store.LobbyCount() < 0) {
            throw ApiError::Unavailable("the store is unreachable");
        }
        return ApiResponse{200, R"({"status":"ok"})"};
    });
    r.Add("GET", "/metrics", [this](const ApiRequest&, const P&) {
        Metrics::Gauges gauges{context_.store.LobbyCount(), context_.store.AllocationCount(),
                               hub_.ConnectionCount()};
        return ApiResponse{200, context_.metrics.Render(gauges), "text/plain; version=0.0.4"};
    });
    // Without a test clock the route does not exist at all, which is why AdvanceClock() can use
    // the pointer without a null check.
    if (testClock_ != nullptr) {
        r.Add("POST", "/v1/test/advance-clock",
              [this](const ApiRequest& q, const P&) { return AdvanceClock(q); });
    }
    if (context_.role == Role::Relay) {
        return;  // a relay process serves only the WebSocket and the endpoints above
    }
    // Needs no sign-in: the handler uses nothing but the query and the accepted language.
    r.Add("GET", std::string(PrivacyPage::kPath), [](const ApiRequest& q, const P&) {
        return PrivacyPage::Serve(q.query, q.acceptLanguage);
    });
    r.Add("POST", "/v1/auth/anonymous",
          [this](const ApiRequest& q, const P&) { return auth_.SignIn(q); });
    r.Add("GET", "/v1/auth/me", [this](const ApiRequest& q, const P&) { return auth_.Me(q); });

    // Authenticate() is evaluated as an argument, so it finishes before the service method begins,
    // and an exception from it means the service is never entered. The routes below follow the
    // same pattern.
    r.Add("POST", "/v1/lobbies", [this](const ApiRequest& q, const P&) {
        return lobbies_.Create(q, auth_.Authenticate(q));
    });
    r.Add("POST", "/v1/lobbies/query", [this](const ApiRequest& q, const P&) {
        return lobbies_.Query(q, auth_.Authenticate(q));
    });
    r.Add("POST", "/v1/lobbies/join-by-code", [this](const ApiRequest& q, const P&) {
        return lobbies_.JoinByCode(q, auth_.Authenticate(q));
    });
    r.Add("POST", "/v1/lobbies/{id}/join", [this](const ApiRequest& q, const P& p) {
        return lobbies_.JoinById(q, p.at("id"), auth_.Authenticate(q));
    });
    r.Add("POST", "/v1/lobbies/{id}/heartbeat", [this](const ApiRequest& q, const P& p) {
        return lobbies_.Heartbeat(q, p.at("id"), auth_.Authenticate(q));
    });
    r.Add("GET", "/v1/lobbies/{id}", [this](const ApiRequest& q, const P& p) {
        return lobbies_.Get(p.at("id"), auth_.Authenticate(q));
    });
    r.Add("PATCH", "/v1/lobbies/{id}", [this](const ApiRequest& q, const P& p) {
        return lobbies_.Update(q, p.at("id"), auth_.Authenticate(q));
    });
    r.Add("DELETE", "/v1/lobbies/{id}", [this](const ApiRequest& q, const P& p) {
        return lobbies_.Delete(p.at("id"), auth_.Authenticate(q));
    });
    // Two identities are passed on: the authenticated caller and the player named in the path, who
    // may differ.
    r.Add("DELETE", "/v1/lobbies/{id}/players/{playerId}", [this](const ApiRequest& q, const P& p) {
        return lobbies_.RemovePlayer(p.at("id"), auth_.Authenticate(q), p.at("playerId"));
    });

    r.Add("POST", "/v1/relay/allocations", [this](const ApiRequest& q, const P&) {
        return allocations_.Create(q, auth_.Authenticate(q));
    });
    r.Add("GET", "/v1/relay/allocations/{allocationId}/join-code",
          [this](const ApiRequest& q, const P& p) {
              return allocations_.JoinCode(p.at("allocationId"), auth_.Authenticate(q));
          });
    r.Add("POST", "/v1/relay/join", [this](const ApiRequest& q, const P&) {
        return allocations_.Join(q, auth_.Authenticate(q));
    });
    r.Add("GET", "/v1/relay/allocations/{allocationId}/relay",
          [this](const ApiRequest& q, const P& p) {
              return allocations_.Relay(p.at("allocationId"), auth_.Authenticate(q));
          });
}

// Moves the test clock and runs the expiry sweep before answering, so a test that has the response
// can already see what the jump expired. An input of 1.5 moves the clock by 1500 ms; fractions of
// a millisecond are cut off.
ApiResponse Api::AdvanceClock(const ApiRequest& request) {
    const nlohmann::json body = ParseBody(request.body);
    JsonFields fields(body, "");
    const auto seconds = fields.OptionalNumber("seconds", 0, kMaxAdvanceSeconds);
    fields.Finish();
    // Tests whether the field was given, not its value: an explicit 0 passes and simply runs a
    // sweep.
    if (!seconds) {
        throw ApiError::BadRequest("seconds is required");
    }
    testClock_->AdvanceMs(static_cast<std::int64_t>(*seconds * 1000.0));
    sweep_();
    return {200, nlohmann::json{{"now", TimeText(testClock_->NowMs())}}.dump()};
}

ApiResponse Api::Handle(const ApiRequest& request) {
    // The steady clock keeps durations right when the system time or the test clock is moved.
    const auto start = std::chrono::steady_clock::now();
    ApiResponse response;
    try {
        if (site_ && StaticSite::Handles(request)) {
            response = site_->Serve(request.path);
            response.route = "site";  // metrics and logs never see the file names
        } else {
            response = router_.Dispatch(request);
        }
    } catch (const std::exception& error) {
        // The exception's text goes to the log alone; the client gets a fixed message.
        Log::Write(LogLevel::Error, "handler failed",
                   {{"method", request.method}, {"error", std::string_view(error.what())}});
        response = ApiError(500, "internal", "internal error").ToResponse();
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Placed after the catch so that failed requests are counted and timed too.
    context_.metrics.CountRequest(response.route, response.status, seconds);
    const LogLevel level = response.status >= 500 ? LogLevel::Warn : LogLevel::Debug;
    // Checked first so the field list is not built for a level that is switched off, as Debug is
    // by default.
    if (Log::Enabled(level)) {
        Log::Write(level, "request",
                   {{"method", request.method},
                    {"route", response.route},
                    {"status", static_cast<std::int64_t>(response.status)},
                    {"ms", seconds * 1000.0},
                    {"remote", request.remoteAddress},
                    {"reason", response.logReason.empty()
                                   ? Log::Value{}
                                   : Log::Value{std::string_view(response.logReason)}}});
    }
    return response;
}

}  // namespace bg::server
