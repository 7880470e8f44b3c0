/*
 * Relays TCP connections from a loopback port the kernel picks to a target port, copying bytes
 * both ways until either side ends or a test cuts the pair. One thread accepts and each connection
 * has its own pump; the list of links is shared with the cutting call under a mutex. Cutting shuts
 * the sockets down but leaves closing to the destructor, so a link's descriptor numbers cannot be
 * reused while its pump runs. A connection is traced to its process by matching socket inodes to
 * local ports.
 */
#include "CutProxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace bg::e2e {
namespace {

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

}  // namespace

CutProxy::CutProxy() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Port 0 lets the kernel choose a free port; getsockname then writes the chosen one back into
    // this address.
    sockaddr_in address = Loopback(0);
    socklen_t size = sizeof address;
    if (listener_ < 0 ||
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 16) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        throw std::runtime_error("the proxy cannot listen");
    }
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { Accept(); });
}

CutProxy::~CutProxy() {
    // Set before the shutdown, so that the accept loop ends once accept4 fails. Joining that
    // thread first means no link is added during the walk below.
    stopping_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    acceptor_.join();
    std::lock_guard lock(mutex_);
    for (auto& link : links_) {
        ::shutdown(link->client, SHUT_RDWR);
        ::shutdown(link->server, SHUT_RDWR);
        // Joining under the lock cannot deadlock, since Pump never takes the mutex.
        link->pump.join();
        ::close(link->client);
        ::close(link->server);
    }
}

void CutProxy::Accept() {
    while (!stopping_) {
        sockaddr_in peer{};
        socklen_t size = sizeof peer;
        const int client =
            ::accept4(listener_, reinterpret_cast<sockaddr*>(&peer), &size, SOCK_CLOEXEC);
        if (client < 0) {
            continue;
        }
        const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_in target = Loopback(target_);
        if (::connect(server, reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0) {
            ::close(client);
            ::close(server);
            continue;
        }
        auto link = std::make_unique<Link>();
        link->client = client;
        link->server = server;
        link->clientPort = ntohs(peer.sin_port);
        // Stays valid after the move into the list: the vector moves the pointer, not the Link.
        Link& pumped = *link;
        link->pump = std::thread([&pumped] { Pump(pumped); });
        std::lock_guard lock(mutex_);
        links_.push_back(std::move(link));
    }
}

void CutProxy::Pump(Link& link) {
    char buffer[16384];
    pollfd fds[2] = {{link.client, POLLIN, 0}, {link.server, POLLIN, 0}};
    for (;;) {
        // Waits without limit; a cut wakes it, as a shut down socket polls readable and reads 0
        // bytes.
        if (::poll(fds, 2, -1) < 0) {
            break;
        }
        bool open = true;
        for (int i = 0; i < 2 && open; ++i) {
            if (fds[i].revents == 0) {
                continue;
            }
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            // 1 - i is the opposite side. MSG_NOSIGNAL makes a send to a closed peer return an
            // error instead of raising SIGPIPE in the test process.
            open = n > 0 &&
                   ::send(fds[1 - i].fd, buffer, static_cast<std::size_t>(n), MSG_NOSIGNAL) == n;
        }
        if (!open) {
            break;
        }
    }
    ::shutdown(link.client, SHUT_RDWR);
    ::shutdown(link.server, SHUT_RDWR);
    link.done = true;
}

int CutProxy::CutConnectionsOf(pid_t pid) {
    const std::set<int> ports = LocalPortsOf(pid);
    int cut = 0;
    std::lock_guard lock(mutex_);
    for (auto& link : links_) {
        // Finished links stay listed, so they are skipped to keep them out of the count.
        if (!link->done && ports.count(link->clientPort) != 0) {
            // Both ends at once: the game and the relay each see their connection end.
            ::shutdown(link->client, SHUT_RDWR);
            ::shutdown(link->server, SHUT_RDWR);
            ++cut;
        }
    }
    return cut;
}

std::set<int> LocalPortsOf(pid_t pid) {
    std::set<std::string> inodes;
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(fds, error)) {
        const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        if (target.rfind("socket:[", 0) == 0) {
            // "socket:[12345]" has 14 characters: from position 8, 14 - 9 = 5 of them give
            // "12345".
            inodes.insert(target.substr(8, target.size() - 9));
        }
    }
    std::set<int> ports;
    // This table covers the process's whole network namespace, hence the inode filter below.
    std::ifstream table("/proc/" + std::to_string(pid) + "/net/tcp");
    std::string line;
    std::getline(table, line);  // the heading
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
        fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >>
            timeout >> inode;
        if (inodes.count(inode) != 0) {
            // The port is hexadecimal after the colon: "0100007F:1F90" gives 8080.
            ports.insert(std::stoi(local.substr(local.find(':') + 1), nullptr, 16));
        }
    }
    return ports;
}

}  // namespace bg::e2e
