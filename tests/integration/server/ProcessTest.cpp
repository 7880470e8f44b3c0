// The server process under hostile conditions outside the API: its log reader going away,
// running out of descriptors, one address opening connection after connection.
#include <gtest/gtest.h>

#include <boost/asio/ip/tcp.hpp>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "HttpClient.h"
#include "ServerProcess.h"
#include "ServerSteps.h"

namespace bg::server::testing {
namespace {

namespace net = boost::asio;

// Connections that connect and then say nothing.
class SilentConnections {
public:
    SilentConnections(int port, int count, const std::string& from = "127.0.0.1") {
        for (int i = 0; i < count; ++i) {
            auto& socket = sockets_.emplace_back(std::make_unique<net::ip::tcp::socket>(io_));
            socket->open(net::ip::tcp::v4());
            socket->bind({net::ip::make_address(from), 0});
            socket->connect(
                {net::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)});
        }
    }

private:
    net::io_context io_;
    std::vector<std::unique_ptr<net::ip::tcp::socket>> sockets_;
};

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t count = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++count;
    }
    return count;
}

TEST(ServerProcessTest, ALogReaderThatGoesAwayDoesNotEndTheServer) {
    // At debug level every request writes a line to the closed pipe.
    ServerProcess server(ServerBinary(), {"--log-level", "debug"});
    HttpClient http(server.Port());
    server.CloseLog();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(http.Send("GET", "/healthz").status, 200);
    }
    EXPECT_EQ(server.Stop(), 0);
}

// Out of descriptors, the server closes the connections that sent nothing, waits a
// moment, logs that a few times rather than hundreds of thousands, and serves again.
TEST(ServerProcessTest, AtTheDescriptorLimitIdleConnectionsGoAndOthersAreServed) {
    ServerProcess server(ServerBinary(), {"--threads", "1"}, 48);
    const SilentConnections silent(server.Port(), 80);
    HttpClient http(server.Port(), "", 20);
    EXPECT_EQ(http.Send("GET", "/healthz").status, 200);
    EXPECT_EQ(server.Stop(), 0);
    EXPECT_LT(Count(server.Log(), "\"accept failed\""), 100u);
}

TEST(ServerProcessTest, OneAddressCannotTakeEveryConnection) {
    ServerProcess server(ServerBinary(), {"--max-connections-per-address", "4"});
    const SilentConnections silent(server.Port(), 4);
    EXPECT_THROW(HttpClient(server.Port(), "127.0.0.1", 20).Send("GET", "/healthz"),
                 std::exception);
    EXPECT_EQ(HttpClient(server.Port(), "127.0.0.2", 20).Send("GET", "/healthz").status, 200);
    EXPECT_EQ(server.Stop(), 0);
    EXPECT_NE(server.Log().find("too many from one address"), std::string::npos);
}

// Dice dealt from a seed someone knows could be foretold: the option is for tests only.
TEST(ServerProcessTest, ADealSeedIsRefusedWithoutTheTestClock) {
    try {
        ServerProcess server(ServerBinary(), {"--test-deal-seed", "known"});
        ADD_FAILURE() << "the server started";
    } catch (const std::runtime_error& refused) {
        EXPECT_NE(std::string(refused.what()).find("--test-deal-seed is for tests"),
                  std::string::npos)
            << refused.what();
    }
}

}  // namespace
}  // namespace bg::server::testing
