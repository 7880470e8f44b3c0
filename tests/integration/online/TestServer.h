#pragma once
// Starts the real backgammon-server on a free loopback port with its test clock, for the
// length of a test, and talks to it synchronously (clock, metrics).

#include <memory>
#include <string>

#include "support/ChildProcess.h"

namespace bg::testing {

class TestServer {
public:
    // Extra flags are passed on (e.g. higher rate limits for long runs).
    explicit TestServer(const std::string& extraFlags = "");
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    int Port() const { return port_; }
    std::string Address() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // Moves the server's test clock on and waits for its expiry sweep.
    void AdvanceClock(double seconds);
    // One value of the metrics page, e.g. "bg_lobbies_live"; -1 when absent.
    double Metric(const std::string& name);
    // A free loopback port nothing listens on.
    static int UnusedPort();

private:
    std::string Request(const std::string& method, const std::string& target,
                        const std::string& body);

    std::unique_ptr<ChildProcess> process_;
    int port_ = 0;
};

}  // namespace bg::testing
