// Online play over https and wss: the real server with a certificate signed by a throw-away
// authority that the games trust through SSL_CERT_FILE. A whole private match between two
// headless games; a server reached under a name its certificate does not carry, and one
// whose certificate nobody trusts, fail as an unreachable service before anything is sent.
#include <gtest/gtest.h>

#include "AutomatedGame.h"
#include "LocalServer.h"
#include "OnlineMatch.h"
#include "ThrowAwayCa.h"

namespace bg::e2e {
namespace {

// One authority, its server certificate for 127.0.0.1 and a server using it.
struct SecureServer {
    explicit SecureServer(const std::string& dir)
        : ca(dir, "test-ca"),
          certificate(ca.Issue("server", "IP:127.0.0.1")),
          server({.tlsCert = certificate.certFile,
                  .tlsKey = certificate.keyFile,
                  .logRequests = true}) {}
    ThrowAwayCa ca;
    ServerCertificate certificate;
    LocalServer server;
};

GameOptions SecureGame(const std::string& server, const std::string& trusted,
                       const std::string& workDir) {
    return {.display = "",
            .server = server,
            .workDir = workDir,
            .environment = {{"SSL_CERT_FILE", trusted}, {"SSL_CERT_DIR", workDir}}};
}

TEST(SecureOnline, PrivateGameOverHttpsAndWssPlayedToTheEnd) {
    const std::string dir = TestWorkDir("secure-match");
    SecureServer secure(dir);
    const std::string trusted = secure.ca.CertFile();
    AutomatedGame host(SecureGame(secure.server.Address(), trusted, dir + "/host"));
    AutomatedGame guest(SecureGame(secure.server.Address(), trusted, dir + "/guest"));
    PlayPrivateGameToTheEnd(host, guest);
}

TEST(SecureOnline, RefusedCertificatesShowNoConnectionAndSendNothing) {
    const std::string dir = TestWorkDir("secure-refused");
    SecureServer secure(dir);
    const ThrowAwayCa stranger(dir, "stranger-ca");
    struct Case {
        const char* name;
        std::string server;
        std::string trusted;
        const char* reason;  // the certificate check's own words, in the log
    };
    const Case cases[] = {
        {"wrong-host", secure.server.Address("localhost"), secure.ca.CertFile(),
         "hostname mismatch"},
        {"untrusted", secure.server.Address(), stranger.CertFile(),
         "unable to get local issuer certificate"},
    };
    std::vector<std::unique_ptr<AutomatedGame>> games;
    for (const Case& c : cases) {
        games.push_back(
            std::make_unique<AutomatedGame>(SecureGame(c.server, c.trusted, dir + "/" + c.name)));
    }
    // Both search for an opponent side by side, as a player presses the globe.
    for (const char* line : {"until shown ConsentNoAdsButton 5", "press ConsentNoAdsButton",
                             "until menu 5", "press OptionButton2", "press PlayButton"}) {
        for (auto& game : games) {
            game->Ok(line);
        }
    }
    for (size_t i = 0; i < games.size(); ++i) {
        AutomatedGame& game = *games[i];
        AwaitOnline(game, "screen message");
        EXPECT_EQ(game.State()["message"], "No internet connection") << cases[i].name;
        game.Ok("quit");
        const std::string log = game.StderrTail();
        EXPECT_NE(log.find(std::string("certificate refused: ") + cases[i].reason),
                  std::string::npos)
            << cases[i].name << ":\n"
            << log;
    }
    // The server logs every request it answers: it has seen none.
    while (const auto line = secure.server.NextLogLine(std::chrono::seconds(0))) {
        EXPECT_EQ(line->find("\"msg\":\"request\""), std::string::npos) << *line;
    }
}

}  // namespace
}  // namespace bg::e2e
