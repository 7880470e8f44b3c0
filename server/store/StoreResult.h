// What a store operation answers: a value, or why there is none.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace bg::server {

enum class StoreError {
    None,
    NotFound,
    Forbidden,     // the caller may not do this (not host, not member, not creator)
    Full,          // no free slot or connection
    Locked,        // the lobby is locked
    AlreadyBound,  // the allocation has a connection already
    MatchOver,     // the relay group's seed is revealed: it deals no more
    Capacity,      // a configured limit of live records is reached
    Unavailable,   // the store cannot be reached or did not answer in time
    Refused,       // the store answered with an error (out of memory, read-only, loading)
};

// A failure with the store's own words for it (for the log, never for clients).
struct StoreFailure {
    StoreError error = StoreError::Unavailable;
    std::string reason;
};

template <class T>
class StoreResult {
public:
    StoreResult(T value) : value_(std::move(value)) {}                   // NOLINT: implicit
    StoreResult(StoreError error) : failure_{error, {}} {}               // NOLINT: implicit
    StoreResult(StoreFailure failure) : failure_(std::move(failure)) {}  // NOLINT: implicit

    bool Ok() const { return failure_.error == StoreError::None; }
    StoreError Error() const { return failure_.error; }
    const StoreFailure& Failure() const { return failure_; }
    const T& Value() const { return *value_; }
    T& Value() { return *value_; }

private:
    StoreFailure failure_{StoreError::None, {}};
    std::optional<T> value_;
};

}  // namespace bg::server
