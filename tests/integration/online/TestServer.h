#pragma once
// Starts the real backgammon-server on a free loopback port (with its test clock, unless
// asked otherwise), for the length of a test, and talks to it synchronously (clock,
// metrics). It may be stopped, killed and started again on its port (a relay's restart).

#include <memory>
#include <string>
#include <vector>

#include "support/ChildProcess.h"

namespace bg::testing {

class TestServer {
public:
    // Extra flags are passed on (e.g. higher rate limits for long runs). Without the test
    // clock the server runs on the real one (relay processes of a cluster judge each
    // other's liveness by it).
    explicit TestServer(const std::string& extraFlags = "", bool testClock = true);
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    int Port() const { return port_; }
    std::string Address() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // Moves the server's test clock on and waits for its expiry sweep.
    void AdvanceClock(double seconds);
    // One value of the metrics page, e.g. "bg_lobbies_live"; -1 when absent.
    double Metric(const std::string& name);
    // The relay port the API names for a device of `allocationId` to resume on (the
    // device's bearer token); -1 when it names none.
    int RelayPortFor(const std::string& allocationId, const std::string& token);
    // SIGTERM without waiting (a relay then drains); SIGKILL.
    void Terminate();
    void Kill();
    // The exit status once the process has ended, -1 while it runs (waits no longer than
    // `seconds`).
    int Wait(double seconds);
    // Starts it again on its port, once it has ended.
    void Restart();
    // A free loopback port nothing listens on.
    static int UnusedPort();

private:
    std::string Request(const std::string& method, const std::string& target,
                        const std::string& body, const std::string& token = "");
    void Start(int port);

    std::vector<std::string> flags_;
    std::unique_ptr<ChildProcess> process_;
    int port_ = 0;
};

}  // namespace bg::testing
