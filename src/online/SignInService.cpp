#include "online/SignInService.h"

#include "engine/ServiceError.h"

namespace bg {

engine::Task<void> SignInService::InitializeAsync() {
    initialized_ = true;
    co_return;
}

engine::Task<void> SignInService::SignInAnonymouslyAsync() {
    const nlohmann::json answer = co_await client_.Call("POST", "/v1/auth/anonymous");
    if (!answer.is_object() || !answer.contains("token") || !answer["token"].is_string() ||
        !answer.contains("playerId") || !answer["playerId"].is_string()) {
        throw engine::ServiceError("sign-in service answered without a token");
    }
    client_.SetToken(answer["token"].get<std::string>());
    playerId_ = answer["playerId"].get<std::string>();
}

}  // namespace bg
