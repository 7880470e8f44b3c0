// A throw-away redis-server on a free loopback port, without persistence, for the tests
// of the shared store. Stop() and Start() again keep the port, to test an outage;
// Pause() and Resume() freeze it (SIGSTOP/SIGCONT), to test a store that does not answer.
#pragma once

#include <memory>
#include <string>

#include "support/ChildProcess.h"

namespace bg::server::testing {

class RedisProcess {
public:
    RedisProcess();

    int Port() const { return port_; }
    std::string Url() const { return "redis://127.0.0.1:" + std::to_string(port_) + "/0"; }
    // Starts redis-server and waits for its "Ready to accept connections" line.
    void Start();
    void Stop();
    void Pause();
    void Resume();

private:
    int port_ = 0;
    std::unique_ptr<bg::testing::ChildProcess> process_;
};

}  // namespace bg::server::testing
