// Turns a store failure into the API's answer. `notFound` names what was missing.
#pragma once

#include <string>

#include "server/store/StoreResult.h"

namespace bg::server {

[[noreturn]] void ThrowStoreError(const StoreFailure& failure, const std::string& notFound,
                                  const std::string& forbidden, const std::string& fullCode);

}  // namespace bg::server
