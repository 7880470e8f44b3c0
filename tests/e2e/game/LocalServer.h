// LocalServer: the real backgammon-server started by a test on a port it picks itself,
// plain or with TLS, optionally inside a network namespace; stopped with SIGTERM when the
// test is done. Its log (standard error) can be read line by line.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "support/ChildProcess.h"

namespace bg::e2e {

struct ServerOptions {
    std::vector<std::string> launcher;  // put before the program, e.g. {"ip", "netns", "exec", ns}
    std::string address = "127.0.0.1";
    std::string tlsCert;  // PEM files; both given: https and wss only
    std::string tlsKey;
    bool logRequests = false;  // every request on its own log line
    // The relay's address handed to the games (a proxy in front of it); 0: its own.
    int relayPublicPort = 0;
    bool testClock = false;  // a manual clock, moved by AdvanceClock
};

class LocalServer {
public:
    explicit LocalServer(const ServerOptions& options = {});

    // "http[s]://<address>:<port>", or with another host name for the same server.
    std::string Address(const std::string& host = "") const;
    int Port() const { return port_; }
    // With testClock: moves the server's clock on (its expiries run) and waits for it.
    void AdvanceClock(double seconds);
    // The next log line, waiting at most `timeout`; nothing when none came.
    std::optional<std::string> NextLogLine(std::chrono::duration<double> timeout);

private:
    ServerOptions options_;
    testing::ChildProcess process_;
    int port_ = 0;
};

}  // namespace bg::e2e
