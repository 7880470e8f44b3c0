// A throw-away redis-server on a free loopback port, without persistence, for the tests
// of the shared store. Stop() and Start() again keep the port, to test an outage.
#pragma once

#include <sys/types.h>

#include <string>

namespace bg::server::testing {

class RedisProcess {
public:
    RedisProcess();
    ~RedisProcess();

    int Port() const { return port_; }
    std::string Url() const { return "redis://127.0.0.1:" + std::to_string(port_) + "/0"; }
    // Starts redis-server and waits for its "Ready to accept connections" line.
    void Start();
    void Stop();

private:
    int port_ = 0;
    pid_t pid_ = -1;
};

}  // namespace bg::server::testing
