/*
 * Sends one JSON request to the service and turns the outcome into either a JSON value or a
 * ServiceError. Call builds the request with the current token, suspends until the platform's
 * callback completes it, then sorts the response: transport failure first, then status, then body.
 * The token is shared by all calls on the client and may change while one is waiting.
 */
#include "online/ServiceClient.h"

#include "engine/Completion.h"
#include "engine/ServiceError.h"

namespace bg {

namespace {

constexpr int kUnauthorized = 401;

// The service's error text, or a plain description when the body is not its error shape.
std::string ErrorText(const platform::HttpResponse& response) {
    // Parsing with exceptions off yields a discarded value for a body that is not JSON; it is no
    // object, so the status text below is used.
    const auto parsed = nlohmann::json::parse(response.body, nullptr, false);
    if (parsed.is_object() && parsed.contains("error") && parsed["error"].is_object()) {
        const auto& error = parsed["error"];
        if (error.contains("message") && error["message"].is_string()) {
            return error["message"].get<std::string>();
        }
    }
    return "service answered status " + std::to_string(response.status);
}

}  // namespace

ServiceClient::ServiceClient(platform::Network& network, std::string baseUrl)
    : network_(network), baseUrl_(std::move(baseUrl)) {
    while (!baseUrl_.empty() && baseUrl_.back() == '/') {
        baseUrl_.pop_back();
    }
}

// The arguments are taken by value because the coroutine outlives the caller's expression. The
// client itself must outlive the call, as its token is touched after the wait.
engine::Task<nlohmann::json> ServiceClient::Call(std::string method, std::string path,
                                                 std::optional<nlohmann::json> body) {
    platform::HttpRequest request;
    request.method = std::move(method);
    request.url = baseUrl_ + path;
    request.headers.emplace_back("Accept", "application/json");
    // A copy, to compare with the token held when the answer comes.
    const std::string sentToken = token_;
    if (!sentToken.empty()) {
        request.headers.emplace_back("Authorization", "Bearer " + sentToken);
    }
    if (body) {
        request.body = body->dump();
        request.headers.emplace_back("Content-Type", "application/json");
    }
    engine::Completion<platform::HttpResponse> done;
    // The awaitable is taken before the completion is moved into the callback, which leaves
    // nothing to wait on here.
    auto answer = done.Wait();
    network_.Fetch(std::move(request),
                   [done = std::move(done)](platform::HttpResponse response) mutable {
                       done.Succeed(std::move(response));
                   });
    const platform::HttpResponse response = co_await std::move(answer);

    if (response.failure != platform::FetchFailure::None) {
        throw engine::ServiceError(response.error,
                                   response.failure == platform::FetchFailure::Unreachable
                                       ? engine::ServiceFailure::Unreachable
                                       : engine::ServiceFailure::Other);
    }
    // Only the token this call carried was refused: one that arrived meanwhile is kept.
    if (response.status == kUnauthorized && token_ == sentToken) {
        token_.clear();
    }
    if (response.status < 200 || response.status >= 300) {
        throw engine::ServiceError(ErrorText(response), response.status == kUnauthorized
                                                            ? engine::ServiceFailure::Unauthorized
                                                            : engine::ServiceFailure::Other);
    }
    // A success without a body, such as a 204, gives JSON null; parsing the empty text would fail
    // as malformed.
    if (response.body.empty()) {
        co_return nlohmann::json();
    }
    auto parsed = nlohmann::json::parse(response.body, nullptr, false);
    if (parsed.is_discarded()) {
        throw engine::ServiceError("service answered malformed JSON");
    }
    co_return parsed;
}

}  // namespace bg
