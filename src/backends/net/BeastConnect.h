#pragma once
// Opens the connection of one HTTP exchange or WebSocket session: resolves the host,
// connects within `timeout` (TCP_NODELAY: the messages are tiny and answered at once) and,
// for TLS, makes the handshake that checks the server's certificate. `done` gets an empty
// text once the stream is ready for the first byte of the request, else the failure text,
// which reads as an unreachable host. The caller keeps `stream` and `resolver` alive until
// `done` runs (its handlers own the caller). `Stream` is `beast::tcp_stream` or `TlsStream`.

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <chrono>
#include <functional>
#include <string>

#include "backends/net/TlsClient.h"
#include "backends/net/Url.h"

namespace bg::platform::net {

template <class Stream>
void OpenConnection(Stream& stream, boost::asio::ip::tcp::resolver& resolver, const Url& url,
                    std::chrono::seconds timeout, std::function<void(std::string failure)> done);

extern template void OpenConnection(boost::beast::tcp_stream&, boost::asio::ip::tcp::resolver&,
                                    const Url&, std::chrono::seconds,
                                    std::function<void(std::string)>);
extern template void OpenConnection(TlsStream&, boost::asio::ip::tcp::resolver&, const Url&,
                                    std::chrono::seconds, std::function<void(std::string)>);

}  // namespace bg::platform::net
