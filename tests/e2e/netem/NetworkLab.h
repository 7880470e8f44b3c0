// NetworkLab: a small bad network made by a test (as root). The server gets a network
// namespace of its own and so does every game; each game's namespace is joined to the
// server's by a vde_switch in each (a tap device inside the namespace) and a wirefilter
// between the two switches that delays every packet each way; nftables in the namespaces
// drops packets on their way in, at random (loss) or all of them from one game (a cut).
//
// Names are unique to this run (the test's pid), the switches and wires are child
// processes that never outlive the test, and the namespaces are removed on destruction
// (and, for runs that died, by the next run).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "support/ChildProcess.h"

namespace bg::e2e {

struct LinkShape {
    int delayMs = 150;      // each way
    int jitterMs = 50;      // each way, uniform within +-jitterMs
    int lossPerMille = 20;  // each way
};

class NetworkLab {
public:
    // Empty when this machine can make the lab, else why it cannot (to skip with).
    static std::string WhyUnavailable();

    NetworkLab(int games, const LinkShape& shape);
    ~NetworkLab();
    NetworkLab(const NetworkLab&) = delete;
    NetworkLab& operator=(const NetworkLab&) = delete;

    // Runs a program in the server's namespace or in game `game`'s (put before its argv).
    std::vector<std::string> ServerLauncher() const;
    std::vector<std::string> GameLauncher(int game) const;
    // The server's address on the lab's network.
    static std::string ServerAddress();

    // Drops every packet between game `game` and the server, both ways, until Mend.
    void Cut(int game);
    void Mend(int game);

private:
    void TearDown();
    void Run(const std::vector<std::string>& argv) const;
    void InNamespace(int site, const std::vector<std::string>& argv) const;
    void Rules(int site, const std::string& name, const std::string& rules) const;
    std::string Namespace(int site) const;

    int games_;
    std::string dir_;
    int madeNamespaces_ = 0;
    std::vector<std::unique_ptr<testing::ChildProcess>> switches_;
    std::vector<std::unique_ptr<testing::ChildProcess>> wires_;
};

}  // namespace bg::e2e
