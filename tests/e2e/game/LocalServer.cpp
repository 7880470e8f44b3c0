/*
 * Runs the game server as a child process for one test and talks to it from outside. The
 * constructor builds the command line, starts the process and waits until a log line names the
 * port; addresses and clock requests both rest on that port. Moving the clock opens a new IPv4
 * connection each time and reads the answer until that connection ends.
 */
#include "LocalServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <regex>
#include <stdexcept>

namespace bg::e2e {

namespace {

std::vector<std::string> ServerCommand(const ServerOptions& options) {
    std::vector<std::string> argv = options.launcher;
    argv.insert(argv.end(),
                {BG_SERVER_PROGRAM, "--address", options.address, "--port", "0", "--threads", "2"});
    if (!options.tlsCert.empty()) {
        argv.insert(argv.end(), {"--tls-cert", options.tlsCert, "--tls-key", options.tlsKey});
    }
    if (options.relayPublicPort != 0) {
        argv.insert(argv.end(), {"--relay-public-ipv4", options.address, "--relay-public-port",
                                 std::to_string(options.relayPublicPort)});
    }
    if (options.testClock) {
        argv.push_back("--test-clock");
    }
    if (options.logRequests) {
        argv.insert(argv.end(), {"--log-level", "debug"});
    }
    return argv;
}

}  // namespace

// Its log lines (on standard error) are read for the port it listens on.
LocalServer::LocalServer(const ServerOptions& options)
    : options_(options), process_(ServerCommand(options)) {
    // The port must follow the message on the same line: one with "msg":"listening","port":40123
    // yields 40123.
    static const std::regex listening(R"re("msg":"listening".*"port":([0-9]+))re");
    const auto match = process_.WaitForLine(listening, std::chrono::seconds(20));
    // process_ is fully built by now, so its destructor runs when this throws, while that of
    // LocalServer does not.
    if (!match) {
        throw std::runtime_error("the server did not start");
    }
    port_ = std::stoi(match->at(1));
}

std::string LocalServer::Address(const std::string& host) const {
    return (options_.tlsCert.empty() ? "http://" : "https://") +
           (host.empty() ? options_.address : host) + ":" + std::to_string(port_);
}

void LocalServer::AdvanceClock(double seconds) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port_));
    ::inet_pton(AF_INET, options_.address.c_str(), &address.sin_addr);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        throw std::runtime_error("cannot reach the server to advance its clock");
    }
    // std::to_string writes six decimals, so 1.5 is sent as 1.500000.
    const std::string body = "{\"seconds\": " + std::to_string(seconds) + "}";
    // Connection: close is what ends the read loop below: the answer's length is not parsed, the
    // loop just reads until the stream closes.
    const std::string request =
        "POST /v1/test/advance-clock HTTP/1.1\r\nHost: test\r\n"
        "Content-Type: application/json\r\nConnection: close\r\n"
        "Content-Length: " +
        std::to_string(body.size()) + "\r\n\r\n" + body;
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    std::string answer;
    char buffer[512];
    for (ssize_t n = 0; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
        answer.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    // Searching back from position 0 tests only the beginning, so a 200 further on in the answer
    // does not count.
    if (answer.rfind("HTTP/1.1 200", 0) != 0) {
        throw std::runtime_error("the server did not advance its clock: " + answer);
    }
}

std::optional<std::string> LocalServer::NextLogLine(std::chrono::duration<double> timeout) {
    return process_.ReadLine(timeout);
}

}  // namespace bg::e2e
