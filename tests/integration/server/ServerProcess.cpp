#include "ServerProcess.h"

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

bg::testing::ChildOptions KeepLog() {
    bg::testing::ChildOptions options;
    options.keepOutput = true;
    return options;
}

}  // namespace

ServerProcess::ServerProcess(const std::string& binary, const std::vector<std::string>& extraArgs)
    : process_(Command(binary, extraArgs), KeepLog()) {
    static const std::regex listening(R"re("msg":"listening".*"port":([0-9]+))re");
    const auto match = process_.WaitForLine(listening, std::chrono::seconds(60));
    if (!match) {
        throw std::runtime_error("server exited before listening: " + process_.Output());
    }
    port_ = std::stoi(match->at(1));
}

bool ServerProcess::WaitForLog(const std::string& text, double seconds) {
    const auto deadline =
        std::chrono::steady_clock::now() + bg::testing::ChildProcess::Seconds(seconds);
    while (auto line = process_.ReadLine(deadline - std::chrono::steady_clock::now())) {
        if (line->find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace bg::server::testing
