// The failure of an asynchronous service call; what() is the service's own message text.
#pragma once

#include <stdexcept>
#include <string>

namespace bg::engine {

class ServiceError : public std::runtime_error {
public:
    explicit ServiceError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace bg::engine
