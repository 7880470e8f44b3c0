#pragma once
// The address of the online service: chosen when the app is built (BG_SERVICE_ADDRESS),
// overridden at run time by the environment variable BACKGAMMON_SERVER.

#include <string>

namespace bg {

std::string ServiceAddress();

}  // namespace bg
