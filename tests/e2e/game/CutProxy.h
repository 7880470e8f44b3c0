// CutProxy: a TCP proxy on loopback in front of the server's relay, whose connections a test
// cuts from outside (both ends closed at once, as when the network goes), while the game
// process at either end carries on. Each connection is pumped by a thread of its own.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace bg::e2e {

class CutProxy {
public:
    CutProxy();
    ~CutProxy();
    CutProxy(const CutProxy&) = delete;
    CutProxy& operator=(const CutProxy&) = delete;

    int Port() const { return port_; }
    // Where the accepted connections go (the server's port); set before the first one.
    void ForwardTo(int targetPort) { target_ = targetPort; }
    // Cuts every open connection of process `pid`; answers how many.
    int CutConnectionsOf(pid_t pid);

private:
    struct Link {
        int client = -1;
        int server = -1;
        int clientPort = 0;  // the client's own port, to know whose connection it is
        std::thread pump;
        std::atomic<bool> done{false};
    };
    void Accept();
    static void Pump(Link& link);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<int> target_{0};
    std::atomic<bool> stopping_{false};
    std::thread acceptor_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Link>> links_;
};

// The local ports of the TCP sockets process `pid` holds (from /proc).
std::set<int> LocalPortsOf(pid_t pid);

}  // namespace bg::e2e
