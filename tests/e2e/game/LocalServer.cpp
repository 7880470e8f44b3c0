/*
 * Runs the server program as a child process and builds the URL that clients connect to. The
 * constructor blocks until the server reports its port, so a constructed object can give its
 * address at once; the TLS certificate option decides both the command line and the URL scheme.
 */
#include "LocalServer.h"

#include <regex>
#include <stdexcept>

namespace bg::e2e {

namespace {

std::vector<std::string> ServerCommand(const ServerOptions& options) {
    // The launcher's words come first, so it runs the server as its own argument. Port 0 lets the
    // system pick a free port, so servers can run side by side.
    std::vector<std::string> argv = options.launcher;
    argv.insert(argv.end(),
                {BG_SERVER_PROGRAM, "--address", options.address, "--port", "0", "--threads", "2"});
    if (!options.tlsCert.empty()) {
        argv.insert(argv.end(), {"--tls-cert", options.tlsCert, "--tls-key", options.tlsKey});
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
    static const std::regex listening(R"re("msg":"listening".*"port":([0-9]+))re");
    const auto match = process_.WaitForLine(listening, std::chrono::seconds(20));
    if (!match) {
        throw std::runtime_error("the server did not start");
    }
    // Group 1 holds the digits alone: "port":4711 gives 4711.
    port_ = std::stoi(match->at(1));
}

// A given host replaces only the listening address; scheme and port stay.
std::string LocalServer::Address(const std::string& host) const {
    return (options_.tlsCert.empty() ? "http://" : "https://") +
           (host.empty() ? options_.address : host) + ":" + std::to_string(port_);
}

std::optional<std::string> LocalServer::NextLogLine(std::chrono::duration<double> timeout) {
    return process_.ReadLine(timeout);
}

}  // namespace bg::e2e
