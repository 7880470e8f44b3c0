// One HTTP/1.1 connection: reads requests (body at most 16 KiB, headers 8 KiB; answers
// "Expect: 100-continue"), answers them through the Api, keeps the connection alive, and
// turns a WebSocket upgrade on /v1/relay/ws into a RelaySession (it checks the upgrade
// and writes the 101 itself). `Stream` is plain TCP or TLS.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <memory>
#include <optional>

#include "server/app/Api.h"
#include "server/http/ConnectionQuota.h"
#include "server/http/SessionRegistry.h"
#include "server/http/Stoppable.h"
#include "server/http/Streams.h"
#include "server/relay/RelayHub.h"
#include "server/relay/RelayLanes.h"

namespace bg::server {

struct HttpDeps {
    Api& api;
    ServiceContext& context;
    RelayHub& hub;
    RelayLanes& lanes;
    SessionRegistry& registry;
    // Handlers run here when the store may block, never on the I/O threads.
    boost::asio::thread_pool* blockingPool;
};

template <class Stream>
class HttpSession : public Stoppable, public std::enable_shared_from_this<HttpSession<Stream>> {
public:
    static constexpr std::size_t kMaxBodyBytes = 16 * 1024;
    static constexpr std::size_t kMaxHeaderBytes = 8 * 1024;

    // `context` is the I/O context the stream runs on.
    HttpSession(Stream&& stream, boost::asio::io_context& context, HttpDeps deps,
                ConnectionQuota::Ticket ticket);
    ~HttpSession() override;

    void Run();
    void Stop() override;
    void CloseIfIdle() override;

private:
    using Request = boost::beast::http::request<boost::beast::http::string_body>;

    void OnHandshake(boost::beast::error_code ec);
    void DoRead();
    void OnHeader(boost::beast::error_code ec);
    void ReadBody();
    void OnRead(boost::beast::error_code ec);
    void Upgrade(Request request);
    void StartRelay();
    void Answer(ApiResponse response, bool keepAlive);
    void OnWrite(bool keepAlive, boost::beast::error_code ec, std::size_t bytes);
    void Shutdown();
    void CloseSocket();

    Stream stream_;
    boost::asio::io_context& io_;
    HttpDeps deps_;
    ConnectionQuota::Ticket ticket_;
    boost::beast::flat_buffer buffer_;
    std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> parser_;
    std::shared_ptr<void> response_;
    std::string remoteAddress_;
    bool waiting_ = false;  // for a request that has not come
    bool busy_ = false;
    bool stopping_ = false;
};

}  // namespace bg::server
