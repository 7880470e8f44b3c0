/*
 * Runs the openssl command line to create a self-signed authority and then to sign server
 * certificates with its key. The constructor has to finish first, since issuing reads the key and
 * certificate files it left in the folder.
 */
#include "ThrowAwayCa.h"

#include <fstream>
#include <stdexcept>
#include <vector>

#include "support/ChildProcess.h"

namespace bg::e2e {

namespace {

void Openssl(const std::vector<std::string>& arguments, const std::string& dir) {
    std::vector<std::string> argv = {"openssl"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    testing::ChildOptions options;
    options.stderrPath = dir + "/openssl.log";
    testing::ChildProcess openssl(argv, options);
    if (openssl.Wait(std::chrono::seconds(60)) != 0) {
        throw std::runtime_error("openssl " + arguments.at(0) + " failed; see " + dir +
                                 "/openssl.log");
    }
}

}  // namespace

ThrowAwayCa::ThrowAwayCa(const std::string& dir, const std::string& name)
    : dir_(dir), keyFile_(dir + "/" + name + ".key"), certFile_(dir + "/" + name + ".pem") {
    // With -nodes the key has no passphrase, so openssl does not stop to ask for one.
    Openssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=" + name,
             "-keyout", keyFile_, "-out", certFile_, "-addext", "basicConstraints=critical,CA:TRUE",
             "-addext", "keyUsage=critical,keyCertSign"},
            dir_);
}

ServerCertificate ThrowAwayCa::Issue(const std::string& name,
                                     const std::string& subjectAltName) const {
    // The name must differ from the authority's own, or the issued files would overwrite its .key
    // and .pem.
    const std::string base = dir_ + "/" + name;
    ServerCertificate issued{base + ".pem", base + ".key"};
    Openssl({"req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=" + name, "-keyout",
             issued.keyFile, "-out", base + ".csr"},
            dir_);
    // The temporary stream closes at the end of this statement, so the extensions are on disk
    // before openssl reads them below.
    std::ofstream(base + ".ext") << "subjectAltName=" << subjectAltName
                                 << "\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n";
    Openssl({"x509", "-req", "-in", base + ".csr", "-CA", certFile_, "-CAkey", keyFile_,
             "-CAcreateserial", "-days", "1", "-extfile", base + ".ext", "-out", issued.certFile},
            dir_);
    return issued;
}

}  // namespace bg::e2e
