#pragma once
// One HTTP/1.1 request and its response over a fresh connection (resolve, connect, the TLS
// handshake for https, write, read, close), each step a completion handler on the owning
// io_context. `Stream` is a plain `beast::tcp_stream` or a `TlsStream` over one.

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <functional>
#include <memory>

#include "backends/net/TlsClient.h"
#include "backends/net/Url.h"
#include "platform/Network.h"

namespace bg::platform::net {

template <class Stream>
class BeastHttpExchange : public std::enable_shared_from_this<BeastHttpExchange<Stream>> {
public:
    BeastHttpExchange(Stream stream, Url url, HttpRequest request,
                      std::function<void(HttpResponse)> done);
    void Start();

private:
    void OnOpened(std::string failure);
    void OnWrite(boost::beast::error_code ec);
    void OnRead(boost::beast::error_code ec);
    void Fail(const std::string& what, const boost::beast::error_code& ec);
    void Finish(HttpResponse response);

    Url url_;
    Stream stream_;
    boost::asio::ip::tcp::resolver resolver_;
    boost::beast::http::request<boost::beast::http::string_body> request_;
    boost::beast::flat_buffer buffer_;
    boost::beast::http::response<boost::beast::http::string_body> response_;
    std::function<void(HttpResponse)> done_;
};

extern template class BeastHttpExchange<boost::beast::tcp_stream>;
extern template class BeastHttpExchange<TlsStream>;

}  // namespace bg::platform::net
