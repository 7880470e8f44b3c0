/*
 * Maps each store error to a thrown ApiError, so it never returns to its caller. The caller's
 * texts fill in what was missing, forbidden or full.
 */
#include "server/core/StoreErrors.h"

#include "server/http/ApiError.h"

namespace bg::server {

void ThrowStoreError(const StoreFailure& failure, const std::string& notFound,
                     const std::string& forbidden, const std::string& fullCode) {
    switch (failure.error) {
        case StoreError::NotFound:
            throw ApiError::NotFound(notFound);
        case StoreError::Forbidden:
            throw ApiError::Forbidden(forbidden);
        case StoreError::Full:
            // The caller's fullCode is both the error code sent and the choice of message:
            // "lobby_full" speaks of a lobby, any other code of an allocation.
            throw ApiError(409, fullCode,
                           fullCode == "lobby_full" ? "lobby is full" : "allocation is full");
        case StoreError::Locked:
            throw ApiError(409, "lobby_locked", "lobby is locked");
        case StoreError::AlreadyBound:
            throw ApiError(409, "already_bound", "allocation is already bound");
        case StoreError::Capacity:
            throw ApiError::Unavailable("capacity reached, try later");
        case StoreError::Unavailable:
            // Clients get the general text; the store's own reason travels only to the log.
            throw ApiError::Unavailable("the store is unreachable").WithLogReason(failure.reason);
        case StoreError::Refused:
            throw ApiError::Unavailable("the store refused the request")
                .WithLogReason(failure.reason);
        case StoreError::MatchOver:  // only binds meet it, and they are not REST calls
        case StoreError::None:
            break;
    }
    // Reached when the error is not one a REST call should meet, including None.
    throw ApiError(500, "internal", "internal error");
}

}  // namespace bg::server
