#include "TestServer.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <cstdio>
#include <cstdlib>
#include <future>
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

TestServer::TestServer(const std::string& extraFlags) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        throw std::runtime_error("pipe failed");
    }
    // BG_TEST_SERVER=<path> runs another server build than the one of this tree.
    const char* serverPath = std::getenv("BG_TEST_SERVER");
    std::vector<std::string> args = {serverPath != nullptr ? serverPath : BG_SERVER_PATH, "--port",
                                     "0", "--test-clock"};
    std::istringstream extra(extraFlags);
    for (std::string flag; extra >> flag;) {
        args.push_back(flag);
    }
    pid_ = fork();
    if (pid_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlives a test that is killed
        dup2(pipeFds[1], STDERR_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        std::vector<char*> argv;
        for (auto& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(pipeFds[1]);
    std::promise<int> portFound;
    auto port = portFound.get_future();
    // Reads the server's log for its port, then keeps draining it so the server never blocks.
    drain_ = std::thread([fd = pipeFds[0], promise = std::move(portFound)]() mutable {
        FILE* log = fdopen(fd, "r");
        // BG_TEST_SERVER_LOG=<file> keeps the server's log for a look after a failure.
        const char* keepPath = std::getenv("BG_TEST_SERVER_LOG");
        FILE* keep = keepPath != nullptr ? std::fopen(keepPath, "a") : nullptr;
        char line[4096];
        bool found = false;
        const std::regex listening("\"msg\":\"listening\".*\"port\":([0-9]+)");
        while (std::fgets(line, sizeof line, log) != nullptr) {
            if (keep != nullptr) {
                std::fputs(line, keep);
            }
            std::cmatch match;
            if (!found && std::regex_search(line, match, listening)) {
                found = true;
                promise.set_value(std::stoi(match[1].str()));
            }
        }
        if (!found) {
            promise.set_value(0);
        }
        std::fclose(log);
        if (keep != nullptr) {
            std::fclose(keep);
        }
    });
    port_ = port.get();
    if (port_ == 0) {
        throw std::runtime_error("backgammon-server did not start");
    }
}

TestServer::~TestServer() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    if (drain_.joinable()) {
        drain_.join();
    }
}

std::string TestServer::Request(const std::string& method, const std::string& target,
                                const std::string& body) {
    asio::io_context io;
    asio::ip::tcp::socket socket(io);
    socket.connect({asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port_)});
    http::request<http::string_body> request(http::string_to_verb(method), target, 11);
    request.set(http::field::host, "127.0.0.1");
    if (!body.empty()) {
        request.set(http::field::content_type, "application/json");
        request.body() = body;
    }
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
        if (line.rfind(name + " ", 0) == 0) {
            return std::stod(line.substr(name.size() + 1));
        }
    }
    return -1;
}

int TestServer::UnusedPort() {
    asio::io_context io;
    asio::ip::tcp::acceptor acceptor(io, {asio::ip::make_address("127.0.0.1"), 0});
    return acceptor.local_endpoint().port();
}

}  // namespace bg::testing
