#pragma once
// One HTTP/1.1 request and its response over a fresh TCP connection (resolve, connect,
// write, read, close), each step a completion handler on the owning io_context.

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <functional>
#include <memory>

#include "platform/Network.h"
#include "platform/net/Url.h"

namespace bg::platform::net {

class BeastHttpExchange : public std::enable_shared_from_this<BeastHttpExchange> {
public:
    BeastHttpExchange(boost::asio::io_context& ioContext, Url url, HttpRequest request,
                      std::function<void(HttpResponse)> done);
    void Start();

private:
    void OnResolve(boost::beast::error_code ec,
                   const boost::asio::ip::tcp::resolver::results_type& results);
    void OnConnect(boost::beast::error_code ec);
    void OnWrite(boost::beast::error_code ec);
    void OnRead(boost::beast::error_code ec);
    void Unreachable(const boost::beast::error_code& ec);
    void Fail(const std::string& what, const boost::beast::error_code& ec);
    void Finish(HttpResponse response);

    Url url_;
    boost::asio::ip::tcp::resolver resolver_;
    boost::beast::tcp_stream stream_;
    boost::beast::http::request<boost::beast::http::string_body> request_;
    boost::beast::flat_buffer buffer_;
    boost::beast::http::response<boost::beast::http::string_body> response_;
    std::function<void(HttpResponse)> done_;
};

}  // namespace bg::platform::net
