#include "ServerProcess.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>
#include <stdexcept>

namespace bg::server::testing {

ServerProcess::ServerProcess(const std::string& binary, const std::vector<std::string>& extraArgs) {
    int fds[2];
    if (pipe(fds) != 0) {
        throw std::runtime_error("pipe failed");
    }
    std::vector<std::string> args = {binary, "--port", "0"};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    pid_ = fork();
    if (pid_ == 0) {
        // The server goes with the test, even when the test dies.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        dup2(fds[1], STDERR_FILENO);
        close(fds[0]);
        close(fds[1]);
        std::vector<char*> argv;
        for (auto& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(fds[1]);
    logFd_ = fds[0];
    // Reads the log until the listening line names the port.
    std::string pending;
    const std::regex portPattern(R"re("msg":"listening".*"port":([0-9]+))re");
    char chunk[4096];
    while (port_ == 0) {
        const ssize_t n = read(logFd_, chunk, sizeof chunk);
        if (n <= 0) {
            throw std::runtime_error("server exited before listening: " + pending);
        }
        pending.append(chunk, static_cast<std::size_t>(n));
        std::smatch match;
        if (std::regex_search(pending, match, portPattern)) {
            port_ = std::stoi(match[1]);
        }
    }
    log_ = pending;
    drain_ = std::thread([this] {
        char buffer[4096];
        ssize_t n;
        while ((n = read(logFd_, buffer, sizeof buffer)) > 0) {
            std::lock_guard lock(mutex_);
            log_.append(buffer, static_cast<std::size_t>(n));
        }
    });
}

ServerProcess::~ServerProcess() {
    Stop();
}

void ServerProcess::Terminate() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
    }
}

int ServerProcess::Stop() {
    if (pid_ <= 0) {
        return 0;
    }
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    if (drain_.joinable()) {
        drain_.join();
    }
    close(logFd_);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ServerProcess::Log() {
    std::lock_guard lock(mutex_);
    return log_;
}

}  // namespace bg::server::testing
