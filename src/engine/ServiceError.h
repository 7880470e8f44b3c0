// The failure of an asynchronous service call: its kind, for callers to decide by, and
// what() in words for people (the service's own message text, or the transport's).
#pragma once

#include <stdexcept>
#include <string>

namespace bg::engine {

enum class ServiceFailure {
    Other,         // the service answered with a failure, or its answer could not be used
    Unreachable,   // the service could not be reached at all (no network, no such host)
    Unauthorized,  // the service refused the sign-in the call carried (missing or expired)
};

class ServiceError : public std::runtime_error {
public:
    explicit ServiceError(const std::string& message, ServiceFailure kind = ServiceFailure::Other)
        : std::runtime_error(message), kind_(kind) {}

    ServiceFailure Kind() const { return kind_; }

private:
    ServiceFailure kind_;
};

}  // namespace bg::engine
