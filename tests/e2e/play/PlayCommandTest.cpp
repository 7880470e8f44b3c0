// The README's play command as a newcomer runs it: `scripts/play` builds, starts a local
// server and opens the game, which draws its menu and signs in to that server; the server
// stops with the game. `scripts/play --second` opens a second game against the first one's
// server. Both games are driven through their automation interface in windows under Xvfb.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <stdexcept>
#include <string>

#include "AutomatedGame.h"
#include "Picture.h"
#include "XvfbServer.h"
#include "support/ChildProcess.h"

namespace bg::e2e {
namespace {

constexpr int kWidth = 390;
constexpr int kHeight = 844;

// A loopback port nobody listens on now, for the play command's own server.
int FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("no free loopback port");
    }
    close(fd);
    return ntohs(address.sin_port);
}

// The body of GET `path` on the local server, or nothing when it does not answer.
std::optional<std::string> Get(int port, const std::string& path) {
    std::string body;
    const int status = testing::RunToEnd(
        {"curl", "-sf", "--max-time", "5", "http://127.0.0.1:" + std::to_string(port) + path}, {},
        &body);
    if (status != 0) {
        return std::nullopt;
    }
    return body;
}

// How many anonymous sign-ins the server has answered, from its metrics.
int SignInsAnswered(int port) {
    const auto metrics = Get(port, "/metrics");
    if (!metrics) {
        return -1;
    }
    static const std::regex line(
        R"re(bg_http_requests_total\{route="/v1/auth/anonymous",status="201"\} (\d+))re");
    std::smatch match;
    return std::regex_search(*metrics, match, line) ? std::stoi(match[1]) : 0;
}

GameOptions PlayCommand(const XvfbServer& display, const std::string& workDir, int port,
                        bool second) {
    GameOptions options{.display = display.Display(),
                        .width = kWidth,
                        .height = kHeight,
                        .workDir = workDir,
                        .command = {BG_PLAY_SCRIPT, "--port", std::to_string(port)},
                        .environment = {{"XDG_STATE_HOME", workDir + "/state"}}};
    if (second) {
        options.command.push_back("--second");
    }
    return options;
}

// A newcomer's first start: the consent form, answered, then the menu, drawn.
void ExpectMenu(AutomatedGame& game, const std::string& what) {
    game.Ok("until shown ConsentNoAdsButton 30");
    game.Ok("press ConsentNoAdsButton");
    game.Ok("until menu 30");
    EXPECT_EQ(game.State()["screen"], "menu") << what;
    ExpectDrawn(Picture(game.Screenshot(what)), what);
}

TEST(PlayCommand, OpensTheMenuWithItsOwnServerThatStopsWithTheGame) {
    const XvfbServer display(kWidth, kHeight);
    const std::string workDir = TestWorkDir("play");
    const int port = FreePort();

    AutomatedGame first(PlayCommand(display, workDir, port, false));
    ExpectMenu(first, "first-menu");
    EXPECT_GE(SignInsAnswered(port), 1) << "the game did not sign in to the play command's server";

    {
        AutomatedGame second(PlayCommand(display, workDir + "/second", port, true));
        ExpectMenu(second, "second-menu");
        EXPECT_GE(SignInsAnswered(port), 2) << "the second game did not sign in to the same server";
        EXPECT_EQ(second.Exit(), 0) << second.StderrTail();
    }
    EXPECT_TRUE(Get(port, "/healthz")) << "the second window stopped the first one's server";

    EXPECT_EQ(first.Exit(), 0) << first.StderrTail();
    EXPECT_FALSE(Get(port, "/healthz")) << "the server still answers after the game ended";
    EXPECT_TRUE(std::filesystem::exists(workDir + "/state/backgammon/server.log"));
}

TEST(PlayCommand, SecondWindowWithoutAServerSaysSo) {
    const std::string workDir = TestWorkDir("play-alone");
    std::string output;
    const int status = testing::RunToEnd(
        {"sh", "-c",
         std::string(BG_PLAY_SCRIPT) + " --second --port " + std::to_string(FreePort()) +
             " 2>&1 </dev/null"},
        {{"XDG_CONFIG_HOME", workDir + "/config"}, {"XDG_STATE_HOME", workDir + "/state"}},
        &output);
    EXPECT_EQ(status, 1);
    EXPECT_NE(output.find("no backgammon-server answers"), std::string::npos) << output;
}

}  // namespace
}  // namespace bg::e2e
