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
    Capacity,      // a configured limit of live records is reached
    Unavailable,   // the store cannot be reached
};

template <class T>
class StoreResult {
public:
    StoreResult(T value) : value_(std::move(value)) {}  // NOLINT: implicit on purpose
    StoreResult(StoreError error) : error_(error) {}    // NOLINT: implicit on purpose

    bool Ok() const { return error_ == StoreError::None; }
    StoreError Error() const { return error_; }
    const T& Value() const { return *value_; }
    T& Value() { return *value_; }

private:
    StoreError error_ = StoreError::None;
    std::optional<T> value_;
};

}  // namespace bg::server
