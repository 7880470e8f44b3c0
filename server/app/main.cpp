// backgammon-server: anonymous sign-in, lobbies and the relay for online matches.
#include <csignal>
#include <exception>

#include "server/app/Config.h"
#include "server/app/Server.h"
#include "server/core/Log.h"

int main(int argc, char** argv) {
    using namespace bg::server;
    // A log reader or peer that goes away must not end the process: failed writes are
    // reported as errors instead.
    std::signal(SIGPIPE, SIG_IGN);
    const Config config = Config::FromCommandLine(argc, argv);
    try {
        Server server(config);
        return server.Run();
    } catch (const std::exception& error) {
        Log::Write(LogLevel::Error, "cannot start", {{"error", std::string_view(error.what())}});
        return 1;
    }
}
