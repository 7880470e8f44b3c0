/*
 * Runs redis-server as a child process on a loopback port picked once, at construction. Stopping
 * drops the child and starting launches a new one on the same port, so clients keep their URL.
 * Pausing and resuming need a running child.
 */
#include "RedisProcess.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <regex>
#include <stdexcept>

namespace bg::server::testing {

namespace {

// Binds to port 0, so the kernel picks an unused port, and reads the choice back with getsockname.
// Closing the socket leaves the port to redis-server.
int FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

}  // namespace

RedisProcess::RedisProcess() : port_(FreePort()) {
    Start();
}

void RedisProcess::Start() {
    process_ = std::make_unique<bg::testing::ChildProcess>(
        std::vector<std::string>{"redis-server", "--port", std::to_string(port_), "--bind",
                                 "127.0.0.1", "--save", "", "--appendonly", "no"});
    static const std::regex ready("Ready to accept connections");
    if (!process_->WaitForLine(ready, std::chrono::seconds(60))) {
        throw std::runtime_error("redis-server did not start");
    }
}

void RedisProcess::Stop() {
    process_.reset();
}

void RedisProcess::Pause() {
    process_->Signal(SIGSTOP);
}

void RedisProcess::Resume() {
    process_->Signal(SIGCONT);
}

}  // namespace bg::server::testing
