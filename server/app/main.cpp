// backgammon-server: anonymous sign-in, lobbies and the relay for online matches.
#include <malloc.h>
#include <sys/resource.h>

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
    // Every descriptor the system allows this process: each connection holds one.
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
    // Large buffers (a slow reader's queue) always come from the system and go back to it
    // when freed, instead of the threshold rising after the first one and the memory
    // staying in the heap.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    const Config config = Config::FromCommandLine(argc, argv);
    try {
        Server server(config);
        return server.Run();
    } catch (const std::exception& error) {
        Log::Write(LogLevel::Error, "cannot start", {{"error", std::string_view(error.what())}});
        return 1;
    }
}
