/*
 * Runs the server as a child process and learns about it from outside: port and log lines come
 * from its output, memory figures from its entry in /proc. The constructor reads the log up to the
 * line that announces the port, so a constructed object is already listening. WaitForLog reads on
 * from there and does not go back, so messages must be awaited in the order they are logged.
 */
#include "ServerProcess.h"

#include <fstream>
#include <regex>
#include <stdexcept>

namespace bg::server::testing {

namespace {

std::vector<std::string> Command(const std::string& binary,
                                 const std::vector<std::string>& extraArgs) {
    std::vector<std::string> args = {binary, "--port", "0"};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    return args;
}

bg::testing::ChildOptions KeepLog(int maxOpenFiles) {
    bg::testing::ChildOptions options;
    // Without this, lines are erased once read, and neither Log() nor the constructor's error text
    // could show them.
    options.keepOutput = true;
    options.maxOpenFiles = maxOpenFiles;
    return options;
}

}  // namespace

ServerProcess::ServerProcess(const std::string& binary, const std::vector<std::string>& extraArgs,
                             int maxOpenFiles)
    : process_(Command(binary, extraArgs), KeepLog(maxOpenFiles)) {
    static const std::regex listening(R"re("msg":"listening".*"port":([0-9]+))re");
    const auto match = process_.WaitForLine(listening, std::chrono::seconds(60));
    if (!match) {
        throw std::runtime_error("server exited before listening: " + process_.Output());
    }
    port_ = std::stoi(match->at(1));
}

long ServerProcess::StatusKiB(const std::string& field) const {
    std::ifstream status("/proc/" + std::to_string(process_.Pid()) + "/status");
    for (std::string line; std::getline(status, line);) {
        // The colon keeps a field from matching a longer name that starts the same way.
        if (line.rfind(field + ":", 0) == 0) {
            // stol skips the padding and stops at the unit, so "VmRSS:   5120 kB" gives 5120.
            return std::stol(line.substr(field.size() + 1));
        }
    }
    throw std::runtime_error("no " + field + " for the server");
}

bool ServerProcess::WaitForLog(const std::string& text, double seconds) {
    const auto deadline =
        std::chrono::steady_clock::now() + bg::testing::ChildProcess::Seconds(seconds);
    // The time left shrinks with each line, so a chatty log cannot stretch the wait.
    while (auto line = process_.ReadLine(deadline - std::chrono::steady_clock::now())) {
        if (line->find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace bg::server::testing
