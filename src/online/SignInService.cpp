/*
 * Signs the device in anonymously and keeps the player id, while the token goes to the
 * ServiceClient. Overlapping sign-ins share one request: the first caller runs it, and later ones
 * wait for its result.
 */
#include "online/SignInService.h"

#include <exception>
#include <utility>

#include "engine/ServiceError.h"

namespace bg {

engine::Task<void> SignInService::InitializeAsync() {
    initialized_ = true;
    co_return;
}

engine::Task<void> SignInService::SignInAnonymouslyAsync() {
    if (signingIn_) {
        engine::Completion<void> done;
        auto outcome = done.Wait();
        waiting_.push_back(std::move(done));
        co_await std::move(outcome);
        co_return;
    }
    signingIn_ = true;
    std::exception_ptr failure;
    try {
        co_await SignIn();
    } catch (...) {
        failure = std::current_exception();
    }
    // The flag is cleared and the list emptied before anyone is told, so a waiter that signs in
    // again starts a new attempt and does not alter the list being walked.
    signingIn_ = false;
    for (auto& done : std::exchange(waiting_, {})) {
        if (failure) {
            done.Fail(failure);
        } else {
            done.Succeed();
        }
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void SignInService::Resume(std::string token, std::string playerId) {
    client_.SetToken(std::move(token));
    playerId_ = std::move(playerId);
}

engine::Task<void> SignInService::SignIn() {
    const nlohmann::json answer = co_await client_.Call("POST", "/v1/auth/anonymous");
    // Both fields are checked before either is stored, so a malformed answer leaves the earlier
    // token and id in place.
    if (!answer.is_object() || !answer.contains("token") || !answer["token"].is_string() ||
        !answer.contains("playerId") || !answer["playerId"].is_string()) {
        throw engine::ServiceError("sign-in service answered without a token");
    }
    client_.SetToken(answer["token"].get<std::string>());
    playerId_ = answer["playerId"].get<std::string>();
}

}  // namespace bg
