// InputError: bad input to bgtool; the message names the field and the problem.
#pragma once

#include <stdexcept>
#include <string>

namespace bg {

class InputError : public std::runtime_error {
public:
    explicit InputError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace bg
