// The server with --tls-cert/--tls-key: sign-in over https and a bound relay over wss.
#include <gtest/gtest.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <cstdlib>
#include <filesystem>

#include "ServerProcess.h"
#include "ServerSteps.h"

namespace bg::server::testing {
namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
namespace ssl = net::ssl;
using tcp = net::ip::tcp;

TEST(TlsTest, ServesHttpsAndWss) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("bg-tls-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string cert = (dir / "cert.pem").string(), key = (dir / "key.pem").string();
    const std::string command =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
        "-keyout " +
        key + " -out " + cert + " 2>/dev/null";
    // The files must exist before the server starts, since their paths are on its command line.
    ASSERT_EQ(std::system(command.c_str()), 0);
    ServerProcess server(ServerBinary(), {"--tls-cert", cert, "--tls-key", key});
    const tcp::endpoint endpoint(net::ip::make_address("127.0.0.1"),
                                 static_cast<unsigned short>(server.Port()));

    net::io_context ioc;
    ssl::context tls(ssl::context::tls_client);
    tls.set_verify_mode(ssl::verify_none);  // a throw-away self-signed certificate

    beast::ssl_stream<beast::tcp_stream> stream(ioc, tls);
    beast::get_lowest_layer(stream).connect(endpoint);
    stream.handshake(ssl::stream_base::client);
    // 11 is Beast's notation for HTTP/1.1, whose connections stay open by default; the second
    // request below relies on that.
    http::request<http::string_body> request(http::verb::post, "/v1/auth/anonymous", 11);
    request.set(http::field::host, "127.0.0.1");
    // Fills in Content-Length from the body, so it has to come after the body is set.
    request.prepare_payload();
    http::write(stream, request);
    // Shared by both reads on this stream: a read may take in bytes beyond its own response, and
    // they must be there for the next one.
    beast::flat_buffer buffer;
    http::response<http::string_body> response;
    http::read(stream, buffer, response);
    ASSERT_EQ(response.result_int(), 201u);
    const std::string token = nlohmann::json::parse(response.body())["token"];

    http::request<http::string_body> create(http::verb::post, "/v1/relay/allocations", 11);
    create.set(http::field::host, "127.0.0.1");
    create.set(http::field::authorization, "Bearer " + token);
    create.body() = R"({"maxConnections":1})";
    create.prepare_payload();
    http::write(stream, create);
    http::response<http::string_body> created;
    http::read(stream, buffer, created);
    const auto allocation = nlohmann::json::parse(created.body());
    EXPECT_EQ(allocation["relay"]["secure"], true);

    // The websocket gets a connection of its own, built up from the inside out: TCP connect, TLS
    // handshake, then the HTTP upgrade. Each layer talks through the one below, so the order is
    // fixed.
    beast::websocket::stream<beast::ssl_stream<beast::tcp_stream>> ws(ioc, tls);
    beast::get_lowest_layer(ws).connect(endpoint);
    ws.next_layer().handshake(ssl::stream_base::client);
    ws.handshake("127.0.0.1", "/v1/relay/ws");
    beast::flat_buffer challenge;
    // Nothing has been sent since the upgrade: the server speaks first on a relay socket.
    ws.read(challenge);
    // 5 header bytes + 32 nonce bytes = 37.
    EXPECT_EQ(challenge.size(), 37u);  // header + 32-byte nonce
    // Both connections are still open here. A server killed by the SIGTERM would give 128 + 15 =
    // 143, so 0 means it handled the signal and ended by itself.
    EXPECT_EQ(server.Stop(), 0);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace bg::server::testing
