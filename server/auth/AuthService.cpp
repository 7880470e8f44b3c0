/*
 * Issues anonymous identities and recognises them again by their bearer token. A header is first
 * checked for shape, then its token is hashed and looked up in the store, which keeps the hash
 * rather than the token. Authenticate is the strict entry that throws without a player; SignIn
 * uses the same lookup but creates a new player when it finds none.
 */
#include "server/auth/AuthService.h"

#include <nlohmann/json.hpp>

#include <cctype>

#include "server/core/Crypto.h"
#include "server/core/StoreErrors.h"
#include "server/http/ApiError.h"
#include "server/http/JsonFields.h"

namespace bg::server {

namespace {

constexpr std::size_t kTokenBytes = 32;
// 256 bits at 6 bits a character need 42.67 characters, rounded up to 43.
constexpr std::size_t kTokenTextLength = 43;  // base64url of 32 bytes, unpadded
// Lower case with the space included, since TokenOf lowers each header character before comparing.
constexpr std::string_view kBearer = "bearer ";

bool IsBase64Url(std::string_view text) {
    for (char c : text) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) {
            return false;
        }
    }
    return true;
}

// The token text of an "Authorization: Bearer <token>" header, or empty.
std::string TokenOf(const std::string& authorization) {
    // Exactly 7 + 43 = 50 characters. This comes first so that the loop and substr below stay
    // within the text.
    if (authorization.size() != kBearer.size() + kTokenTextLength) {
        return {};
    }
    for (std::size_t i = 0; i < kBearer.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(authorization[i])) != kBearer[i]) {
            return {};
        }
    }
    std::string token = authorization.substr(kBearer.size());
    return IsBase64Url(token) ? token : std::string();
}

}  // namespace

// An empty result means no usable token, whether malformed, unknown or expired.
std::string AuthService::PlayerOf(const std::string& authorization) {
    const std::string token = TokenOf(authorization);
    if (token.empty()) {
        return {};
    }
    auto player =
        context_.store.UseToken(crypto::Sha256(token), context_.clock.NowMs(), kTokenIdleMs);
    if (!player.Ok()) {
        // Only NotFound counts as a bad token; other store errors are thrown, so an outage does
        // not look like a failed sign-in.
        if (player.Error() != StoreError::NotFound) {
            ThrowStoreError(player.Failure(), "", "", "");
        }
        return {};
    }
    return player.Value();
}

std::string AuthService::Authenticate(const ApiRequest& request) {
    std::string player = PlayerOf(request.authorization);
    if (player.empty()) {
        throw ApiError::Unauthorized();
    }
    return player;
}

ApiResponse AuthService::SignIn(const ApiRequest& request) {
    const nlohmann::json body = ParseBody(request.body);
    JsonFields(body, "").Finish();
    const std::int64_t expiresIn = kTokenIdleMs / 1000;
    // A client whose token still works gets the same player and token back with 200, without using
    // up its sign-in allowance. A token that fails falls through to a new identity.
    if (!request.authorization.empty()) {
        const std::string player = PlayerOf(request.authorization);
        if (!player.empty()) {
            const std::string token = TokenOf(request.authorization);
            return {200,
                    nlohmann::json{
                        {"playerId", player}, {"token", token}, {"expiresInSeconds", expiresIn}}
                        .dump()};
        }
    }
    const std::int64_t now = context_.clock.NowMs();
    // Zero means the sign-in may proceed; another value is the wait passed on to the client.
    if (const std::int64_t wait = context_.signInByAddress.Take(request.remoteAddress, now)) {
        throw ApiError::RateLimited(wait);
    }
    const std::string token = crypto::Base64Url(crypto::RandomBytes(kTokenBytes));
    // The player id is drawn separately from the token, so knowing the id tells nothing about the
    // token.
    const TokenRecord record{crypto::Sha256(token), crypto::RandomHex(16), now};
    auto stored = context_.store.PutToken(record);
    // Checked before answering, so no client receives a token the store failed to keep.
    if (!stored.Ok()) {
        ThrowStoreError(stored.Failure(), "", "", "");
    }
    return {201,
            nlohmann::json{
                {"playerId", record.playerId}, {"token", token}, {"expiresInSeconds", expiresIn}}
                .dump()};
}

ApiResponse AuthService::Me(const ApiRequest& request) {
    const std::string player = Authenticate(request);
    // Reports the full idle period, not a remainder worked out for this token.
    return {200,
            nlohmann::json{{"playerId", player}, {"expiresInSeconds", kTokenIdleMs / 1000}}.dump()};
}

}  // namespace bg::server
