// Starts the real backgammon-server on a free loopback port (--port 0, port read from its
// "listening" log line) and stops it with SIGTERM. Its log is collected for assertions.
#pragma once

#include <sys/types.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace bg::server::testing {

class ServerProcess {
public:
    // `binary` is the server executable; `extraArgs` are added after --port 0.
    ServerProcess(const std::string& binary, const std::vector<std::string>& extraArgs);
    ~ServerProcess();

    int Port() const { return port_; }
    // Sends SIGTERM without waiting.
    void Terminate();
    // Sends SIGTERM and waits; answers the exit status (-1 when killed by a signal).
    int Stop();
    std::string Log();

private:
    pid_t pid_ = -1;
    int port_ = 0;
    int logFd_ = -1;
    std::thread drain_;
    std::mutex mutex_;
    std::string log_;
};

}  // namespace bg::server::testing
