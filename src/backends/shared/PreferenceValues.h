// The values of a preference store in memory: string or integer per key.
#pragma once

#include <map>
#include <string>
#include <variant>

namespace bg::platform {

using PreferenceValue = std::variant<std::string, int>;
using PreferenceValues = std::map<std::string, PreferenceValue>;

}  // namespace bg::platform
