/*
 * Runs resolving, connecting and the optional TLS handshake as a chain of asynchronous steps, each
 * started by the handler of the one before. `done` is moved from handler to handler and called
 * once, by the first step that fails or by the last one. The handlers hold their own copy of the
 * URL but only a reference to the stream.
 */
#include "backends/net/BeastConnect.h"

#include <boost/beast/ssl.hpp>
#include <type_traits>

namespace bg::platform::net {

namespace beast = boost::beast;
using tcp = boost::asio::ip::tcp;

namespace {

template <class Stream>
void Handshake(Stream& stream, const Url& url, std::function<void(std::string)> done) {
    // A plain stream has no handshake or native handle, so the TLS branch must not even be
    // compiled for it.
    if constexpr (std::is_same_v<Stream, TlsStream>) {
        // A failure here ends the attempt before any handshake byte is sent.
        if (!PrepareTlsClient(stream.native_handle(), url.host)) {
            done(UnreachableText(url, "TLS: the host name cannot be checked"));
            return;
        }
        stream.async_handshake(
            boost::asio::ssl::stream_base::client,
            [&stream, url, done = std::move(done)](beast::error_code ec) {
                done(ec ? ReportTlsFailure(url, stream.native_handle(), ec) : std::string());
            });
    } else {
        done("");
    }
}

}  // namespace

template <class Stream>
void OpenConnection(Stream& stream, tcp::resolver& resolver, const Url& url,
                    std::chrono::seconds timeout, std::function<void(std::string failure)> done) {
    resolver.async_resolve(
        url.host, url.port,
        [&stream, url, timeout, done = std::move(done)](
            beast::error_code ec, const tcp::resolver::results_type& results) mutable {
            if (ec) {
                done(UnreachableText(url, ec.message()));
                return;
            }
            // Set once after resolving and not renewed, so connecting and the handshake share it:
            // of 10 seconds, a connect that takes 3 leaves 7.
            beast::get_lowest_layer(stream).expires_after(timeout);
            beast::get_lowest_layer(stream).async_connect(
                results, [&stream, url, done = std::move(done)](beast::error_code error,
                                                                const auto&) mutable {
                    if (error) {
                        done(UnreachableText(url, error.message()));
                        return;
                    }
                    // The connection works without this option too, so an error in setting it is
                    // dropped.
                    beast::error_code ignored;
                    beast::get_lowest_layer(stream).socket().set_option(tcp::no_delay(true),
                                                                        ignored);
                    Handshake(stream, url, std::move(done));
                });
        });
}

// The template's body is in this source file, so a further stream type needs a line here and an
// extern one in the header.
template void OpenConnection(beast::tcp_stream&, tcp::resolver&, const Url&, std::chrono::seconds,
                             std::function<void(std::string)>);
template void OpenConnection(TlsStream&, tcp::resolver&, const Url&, std::chrono::seconds,
                             std::function<void(std::string)>);

}  // namespace bg::platform::net
