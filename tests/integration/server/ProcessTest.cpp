// The server process under hostile conditions outside the API: its log reader going away,
// running out of descriptors, one address opening connection after connection.
#include <gtest/gtest.h>

#include "HttpClient.h"
#include "ServerProcess.h"
#include "ServerSteps.h"

namespace bg::server::testing {
namespace {

TEST(ServerProcessTest, ALogReaderThatGoesAwayDoesNotEndTheServer) {
    // At debug level every request writes a line to the closed pipe.
    ServerProcess server(ServerBinary(), {"--log-level", "debug"});
    HttpClient http(server.Port());
    server.CloseLog();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(http.Send("GET", "/healthz").status, 200);
    }
    EXPECT_EQ(server.Stop(), 0);
}

}  // namespace
}  // namespace bg::server::testing
