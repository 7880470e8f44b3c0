/*
 * Sets up certificate and host checks for client TLS connections and words their failures. The
 * context carries the protocol floor and the trust store shared by its connections, while
 * PrepareTlsClient adds the expected peer to one SSL object and must run before that handshake.
 */
#include "backends/net/TlsClient.h"

#include <boost/asio/ip/address.hpp>

#include <openssl/x509v3.h>

#include "engine/Log.h"

namespace bg::platform::net {

namespace ssl = boost::asio::ssl;

ssl::context MakeTlsClientContext() {
    ssl::context context(ssl::context::tls_client);
    context.set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 |
                        ssl::context::no_sslv3 | ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1);
    SSL_CTX_set_min_proto_version(context.native_handle(), TLS1_2_VERSION);
    // A missing file or folder leaves the store empty: every certificate is then refused.
    boost::system::error_code ignored;
    context.set_default_verify_paths(ignored);
    context.set_verify_mode(ssl::verify_peer);
    return context;
}

bool PrepareTlsClient(SSL* ssl, const std::string& host) {
    boost::system::error_code notAnAddress;
    boost::asio::ip::make_address(host, notAnAddress);
    X509_VERIFY_PARAM* param = SSL_get0_param(ssl);
    if (!notAnAddress) {
        // Server names are never IP literals; the address is checked against the IP entries.
        return X509_VERIFY_PARAM_set1_ip_asc(param, host.c_str()) == 1;
    }
    // A certificate for "*.example.com" still matches, one for "w*.example.com" does not.
    X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    return SSL_set_tlsext_host_name(ssl, host.c_str()) == 1 &&
           X509_VERIFY_PARAM_set1_host(param, host.c_str(), 0) == 1;
}

std::string ReportTlsFailure(const Url& url, SSL* ssl, const boost::system::error_code& ec) {
    const long verified = SSL_get_verify_result(ssl);
    // The verify result stays X509_V_OK when something other than the certificate failed, and the
    // error's own text is used then.
    const std::string reason = verified != X509_V_OK ? std::string("certificate refused: ") +
                                                           X509_verify_cert_error_string(verified)
                                                     : ec.message();
    engine::Log::Error("TLS with " + url.host + ":" + url.port + " failed: " + reason);
    return UnreachableText(url, "TLS: " + reason);
}

}  // namespace bg::platform::net
