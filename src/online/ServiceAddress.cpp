/*
 * Reads the environment anew on each call; a variable set to empty text counts as unset and gives
 * the built-in address.
 */
#include "online/ServiceAddress.h"

#include <cstdlib>

#ifndef BG_SERVICE_ADDRESS
#define BG_SERVICE_ADDRESS "http://127.0.0.1:7350"
#endif

namespace bg {

std::string ServiceAddress() {
    const char* overridden = std::getenv("BACKGAMMON_SERVER");
    if (overridden != nullptr && *overridden != '\0') {
        return overridden;
    }
    return BG_SERVICE_ADDRESS;
}

}  // namespace bg
