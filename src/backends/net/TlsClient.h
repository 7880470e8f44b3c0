#pragma once
// The client side of TLS for https and wss: TLS 1.2 or newer, the peer's certificate
// checked against the system's trusted certificates (OpenSSL's default paths, which honour
// SSL_CERT_FILE and SSL_CERT_DIR) and against the host name or address dialled. There is
// no way to turn the checks off.

#include <boost/asio/ssl/context.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>
#include <boost/system/error_code.hpp>
#include <string>

#include <openssl/ssl.h>

#include "backends/net/Url.h"

namespace bg::platform::net {

using TlsStream = boost::beast::ssl_stream<boost::beast::tcp_stream>;

// A context for client connections with the checks above; reads the trusted certificates.
boost::asio::ssl::context MakeTlsClientContext();

// Prepares one connection to `host` before its handshake: the server name (SNI) for a host
// name, and the name or IP address the certificate must carry. False when OpenSSL refused.
bool PrepareTlsClient(SSL* ssl, const std::string& host);

// A failed handshake with `url`: logs why (the certificate check's own reason when the
// certificate was refused, else the error's text; never a secret) and returns the failure
// text, which reads as an unreachable host.
std::string ReportTlsFailure(const Url& url, SSL* ssl, const boost::system::error_code& ec);

}  // namespace bg::platform::net
