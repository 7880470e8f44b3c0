// ThrowAwayCa: a certificate authority made by a test with openssl, and server certificates
// it signs, in a folder of the test's own. A client trusts it through SSL_CERT_FILE.
#pragma once

#include <string>

namespace bg::e2e {

struct ServerCertificate {
    std::string certFile;  // PEM chain: the server's certificate
    std::string keyFile;   // PEM private key
};

class ThrowAwayCa {
public:
    // Makes the authority's key and certificate in `dir` under `name`.
    ThrowAwayCa(const std::string& dir, const std::string& name);

    // The authority's certificate: what SSL_CERT_FILE names to trust it.
    const std::string& CertFile() const { return certFile_; }
    // A server certificate for `subjectAltName` (e.g. "IP:127.0.0.1" or "DNS:example.test").
    ServerCertificate Issue(const std::string& name, const std::string& subjectAltName) const;

private:
    std::string dir_;
    std::string keyFile_;
    std::string certFile_;
};

}  // namespace bg::e2e
