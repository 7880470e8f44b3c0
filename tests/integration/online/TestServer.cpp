/*
 * Runs the backgammon-server executable as a child process and talks to it over loopback HTTP.
 * Start launches it and blocks until its log names the listening port, which Request then connects
 * to; the clock, metric and relay port calls are built on Request. The flags collected by the
 * constructor are kept, so a restarted server gets the same ones.
 */
#include "TestServer.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <nlohmann/json.hpp>

#include <csignal>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <vector>

#ifndef BG_SERVER_PATH
#error "BG_SERVER_PATH must name the backgammon-server executable"
#endif

namespace bg::testing {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;

TestServer::TestServer(const std::string& extraFlags, bool testClock) {
    if (testClock) {
        flags_.emplace_back("--test-clock");
    }
    std::istringstream extra(extraFlags);
    // Split at whitespace only: "--limit 5" becomes two arguments, and quotes do not group words.
    for (std::string flag; extra >> flag;) {
        flags_.push_back(flag);
    }
    // Port 0 leaves the choice to the system, so servers of parallel tests do not collide; Start
    // reads the real number from the log.
    Start(0);
}

void TestServer::Start(int port) {
    // BG_TEST_SERVER=<path> runs another server build than the one of this tree.
    const char* serverPath = std::getenv("BG_TEST_SERVER");
    std::vector<std::string> args = {serverPath != nullptr ? serverPath : BG_SERVER_PATH, "--port",
                                     std::to_string(port)};
    args.insert(args.end(), flags_.begin(), flags_.end());
    ChildOptions options;
    // BG_TEST_SERVER_LOG=<file> keeps the server's log for a look after a failure.
    if (const char* keepPath = std::getenv("BG_TEST_SERVER_LOG")) {
        options.copyOutputTo = keepPath;
    }
    process_ = std::make_unique<ChildProcess>(args, options);
    static const std::regex listening("\"msg\":\"listening\".*\"port\":([0-9]+)");
    const auto match = process_->WaitForLine(listening, std::chrono::seconds(60));
    if (!match) {
        throw std::runtime_error("backgammon-server did not start");
    }
    port_ = std::stoi(match->at(1));
}

void TestServer::Terminate() {
    process_->Signal(SIGTERM);
}

// Waits up to 10 s for the process to end, so that a following Restart can bind the same port.
void TestServer::Kill() {
    process_->Signal(SIGKILL);
    process_->Wait(ChildProcess::Seconds(10));
}

int TestServer::Wait(double seconds) {
    return process_->Wait(ChildProcess::Seconds(seconds));
}

// Keeps the port, so devices holding the old address reach the new server. End the old process
// first: Start launches the new one before it lets go of the old ChildProcess.
void TestServer::Restart() {
    Start(port_);
}

// Gives -1 on every failure alike: no connection, a refusing status, or an answer without the
// port.
int TestServer::RelayPortFor(const std::string& allocationId, const std::string& token) {
    try {
        const auto answer = nlohmann::json::parse(
            Request("GET", "/v1/relay/allocations/" + allocationId + "/relay", "", token));
        return answer["relay"]["port"].get<int>();
    } catch (const std::exception&) {
        return -1;
    }
}

std::string TestServer::Request(const std::string& method, const std::string& target,
                                const std::string& body, const std::string& token) {
    asio::io_context io;
    asio::ip::tcp::socket socket(io);
    socket.connect({asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port_)});
    http::request<http::string_body> request(http::string_to_verb(method), target, 11);
    request.set(http::field::host, "127.0.0.1");
    if (!token.empty()) {
        request.set(http::field::authorization, "Bearer " + token);
    }
    if (!body.empty()) {
        request.set(http::field::content_type, "application/json");
        request.body() = body;
    }
    // Sets Content-Length from the body, so it has to come after the body is filled in.
    request.prepare_payload();
    http::write(socket, request);
    beast::flat_buffer buffer;
    http::response<http::string_body> response;
    http::read(socket, buffer, response);
    if (response.result_int() >= 300) {
        throw std::runtime_error(target + " answered " + std::to_string(response.result_int()));
    }
    return response.body();
}

void TestServer::AdvanceClock(double seconds) {
    Request("POST", "/v1/test/advance-clock", "{\"seconds\":" + std::to_string(seconds) + "}");
}

double TestServer::Metric(const std::string& name) {
    std::istringstream page(Request("GET", "/metrics", ""));
    for (std::string line; std::getline(page, line);) {
        // The added space makes the name match whole: "bg_lobbies_live" finds "bg_lobbies_live 1"
        // and reads from index 16, but passes over a longer name with the same beginning.
        if (line.rfind(name + " ", 0) == 0) {
            return std::stod(line.substr(name.size() + 1));
        }
    }
    return -1;
}

// The acceptor closes on return, so the port was free a moment ago but is not reserved.
int TestServer::UnusedPort() {
    asio::io_context io;
    asio::ip::tcp::acceptor acceptor(io, {asio::ip::make_address("127.0.0.1"), 0});
    return acceptor.local_endpoint().port();
}

}  // namespace bg::testing
