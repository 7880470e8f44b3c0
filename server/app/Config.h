// The server's settings, from flags and BACKGAMMON_SERVER_* environment variables (a
// flag wins over the environment).
#pragma once

#include <string>

#include "server/core/Log.h"
#include "server/core/ServiceContext.h"

namespace bg::server {

struct Config {
    std::string address = "127.0.0.1";
    int port = 7350;
    int threads = 0;  // 0 = number of cores, at most 4
    LogLevel logLevel = LogLevel::Info;
    std::string tlsCert;
    std::string tlsKey;
    std::string relayPublicIpv4;  // empty = the listen address (127.0.0.1 for 0.0.0.0)
    int relayPublicPort = 0;      // 0 = the listen port
    Limits limits;
    int drainSeconds = 30;         // SIGTERM: the longest a relay waits for its devices to go
    std::string store = "memory";  // "memory" or redis://host:port/db
    Role role = Role::All;
    bool testClock = false;
    std::string testDealSeed;  // with testClock only: the relay's dice follow from it
    std::string webRoot;       // folder of the built browser game served at "/"; empty = none

    // Parses the command line; on --help or a bad value prints and exits the process.
    static Config FromCommandLine(int argc, char** argv);
};

}  // namespace bg::server
