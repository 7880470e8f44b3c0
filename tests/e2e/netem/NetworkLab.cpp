/*
 * Builds and removes the lab by running command-line tools: ip for the namespaces, vde_switch and
 * wirefilter as long-lived children, nft for dropping packets. Sites are numbered with the server
 * as 0 and game g as g + 1, and that number picks the namespace, the switch folder and the address
 * alike. The constructor starts the switches first, then the wires that plug into them, then loads
 * the loss rules. Cut and Mend add and delete an nft table of their own for one game, so the loss
 * rules stay as they are. TearDown serves both the destructor and a constructor that fails midway.
 */
#include "NetworkLab.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace bg::e2e {

namespace {

constexpr const char* kPrefix = "bgnet";
// One name does for every site, since device names only have to be unique within a network
// namespace.
constexpr const char* kTap = "bgtap";
constexpr auto kStartTimeout = std::chrono::seconds(10);

// What the switch's and the wire's consoles answer to a command once they run.
const std::regex kConsoleReady("^1000 Success");

std::string SiteAddress(int site) {
    return "10.77.0." + std::to_string(site + 1);
}

// The two sbin folders are added because a PATH can lack them while tools such as ip and nft are
// often installed there.
bool OnPath(const std::string& program) {
    std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    path += ":/usr/sbin:/sbin";
    std::stringstream folders(path);
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

// Namespaces of earlier runs whose test process has gone (killed before it could clean up).
// `ip netns` keeps one file per named namespace in /run/netns.
void RemoveLeftovers() {
    // Must keep matching what Namespace() and the probe in WhyUnavailable make: bgnet4321-s,
    // bgnet4321-2 and bgnet4321-probe all yield pid 4321.
    const std::regex ours("bgnet([0-9]+)-[a-z0-9]+");
    std::error_code absent;
    // With the error code passed in, a missing /run/netns gives an empty loop instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator("/run/netns", absent)) {
        const std::string name = entry.path().filename().string();
        std::smatch match;
        // Signal 0 delivers nothing and only asks whether the pid exists. ESRCH alone means it is
        // gone; any other error keeps the namespace, as its test may still be running.
        if (std::regex_match(name, match, ours) &&
            kill(static_cast<pid_t>(std::stol(match[1])), 0) != 0 && errno == ESRCH) {
            testing::RunToEnd({"ip", "netns", "del", name});
        }
    }
}

// Returns only after the program has answered the command, so callers can rely on its sockets and
// devices from then on. On a timeout the exception also destroys the child.
std::unique_ptr<testing::ChildProcess> StartConsole(const std::vector<std::string>& argv,
                                                    const std::string& command) {
    auto child = std::make_unique<testing::ChildProcess>(argv);
    child->WriteLine(command);
    if (!child->WaitForLine(kConsoleReady, kStartTimeout)) {
        throw std::runtime_error("did not start: " + argv.front() + " " + argv.back());
    }
    return child;
}

}  // namespace

std::string NetworkLab::WhyUnavailable() {
    if (geteuid() != 0) {
        return "the bad-network tests need root (network namespaces and tap devices)";
    }
    for (const char* program : {"ip", "nft", "vde_switch", "wirefilter", "curl"}) {
        if (!OnPath(program)) {
            return std::string(program) + " is missing (scripts/setup-deps installs it)";
        }
    }
    if (access("/dev/net/tun", R_OK | W_OK) != 0) {
        return "no /dev/net/tun for the switches' tap devices";
    }
    // Root inside a container may still be refused namespaces, so the last check really makes one.
    // If the test is killed before deleting it, a later run's RemoveLeftovers finds it by its
    // name.
    const std::string probe = kPrefix + std::to_string(getpid()) + "-probe";
    if (testing::RunToEnd({"ip", "netns", "add", probe}) != 0) {
        return "network namespaces are not allowed here";
    }
    testing::RunToEnd({"ip", "netns", "del", probe});
    return "";
}

NetworkLab::NetworkLab(int games, const LinkShape& shape)
    : games_(games),
      dir_(std::filesystem::temp_directory_path().string() + "/" + kPrefix +
           std::to_string(getpid())) {
    RemoveLeftovers();
    // Pids are reused, so an earlier run may have left a folder of this name.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    // The destructor does not run for an object whose constructor throws, so what was already made
    // has to be taken down here.
    try {
        for (int site = 0; site <= games_; ++site) {
            Run({"ip", "netns", "add", Namespace(site)});
            // Counted before the switch starts, so that a site whose switch or address fails still
            // has its namespace deleted.
            ++madeNamespaces_;
            // Started inside the namespace so that the tap device appears there, and before the ip
            // commands below, which need that device. The switch's folder is an ordinary path, so
            // the wires can reach it from outside the namespace.
            switches_.push_back(
                StartConsole({"ip", "netns", "exec", Namespace(site), "vde_switch", "-s",
                              dir_ + "/switch" + std::to_string(site), "-t", kTap},
                             "port/allprint"));
            InNamespace(site, {"ip", "link", "set", "lo", "up"});
            InNamespace(site, {"ip", "addr", "add", SiteAddress(site) + "/24", "dev", kTap});
            InNamespace(site, {"ip", "link", "set", kTap, "up"});
        }
        // The default shape gives "150+50U": 100 to 200 ms each way, so 200 to 400 ms for a round
        // trip.
        const std::string delay =
            std::to_string(shape.delayMs) + "+" + std::to_string(shape.jitterMs) + "U";
        for (int game = 0; game < games_; ++game) {
            // The wires form a star: game 0's wire joins switch1 to switch0, game 1's joins
            // switch2 to switch0.
            wires_.push_back(
                StartConsole({"wirefilter", "-v",
                              dir_ + "/switch" + std::to_string(game + 1) + ":" + dir_ + "/switch0",
                              "-d", delay},
                             "showinfo"));
        }
        if (shape.lossPerMille > 0) {
            // On the way in on every side, so each direction of each link loses its share.
            for (int site = 0; site <= games_; ++site) {
                // The random number runs from 0 to 999, so a loss of 20 drops the values 0 to 19,
                // or 2%. Naming the tap device leaves loopback traffic alone.
                Rules(site, "bgloss",
                      "table inet bgloss {\n  chain in {\n"
                      "    type filter hook input priority 0; policy accept;\n"
                      "    iifname \"" +
                          std::string(kTap) + "\" numgen random mod 1000 < " +
                          std::to_string(shape.lossPerMille) + " drop\n  }\n}\n");
            }
        }
    } catch (...) {
        TearDown();
        throw;
    }
}

NetworkLab::~NetworkLab() {
    TearDown();
}

// The children go before the namespaces, because a process still running in a namespace keeps it
// alive after its name is deleted. Failures are ignored here, since the destructor must not throw.
void NetworkLab::TearDown() {
    wires_.clear();
    switches_.clear();
    for (int site = 0; site < madeNamespaces_; ++site) {
        testing::RunToEnd({"ip", "netns", "del", Namespace(site)});
    }
    madeNamespaces_ = 0;
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

std::vector<std::string> NetworkLab::ServerLauncher() const {
    return {"ip", "netns", "exec", Namespace(0)};
}

std::vector<std::string> NetworkLab::GameLauncher(int game) const {
    return {"ip", "netns", "exec", Namespace(game + 1)};
}

std::string NetworkLab::ServerAddress() {
    return SiteAddress(0);
}

void NetworkLab::Cut(int game) {
    const std::string table = "bgcut" + std::to_string(game);
    Rules(game + 1, table,
          "table inet " + table +
              " {\n  chain in {\n"
              "    type filter hook input priority -10; policy accept;\n"
              "    iifname \"" +
              kTap + "\" drop\n  }\n}\n");
    Rules(0, table,
          "table inet " + table +
              " {\n  chain in {\n"
              "    type filter hook input priority -10; policy accept;\n"
              "    iifname \"" +
              kTap + "\" ip saddr " + SiteAddress(game + 1) + " drop\n  }\n}\n");
}

// Deleting a table removes its chain and rule with it. Without a Cut before it there is no table,
// nft fails and Run throws.
void NetworkLab::Mend(int game) {
    const std::string table = "bgcut" + std::to_string(game);
    InNamespace(game + 1, {"nft", "delete", "table", "inet", table});
    InNamespace(0, {"nft", "delete", "table", "inet", table});
}

// For steps the lab cannot do without: a non-zero result becomes an exception that names the
// command. Cleanup calls RunToEnd directly instead.
void NetworkLab::Run(const std::vector<std::string>& argv) const {
    if (testing::RunToEnd(argv) != 0) {
        std::string line;
        for (const std::string& arg : argv) {
            line += arg + " ";
        }
        throw std::runtime_error("failed: " + line);
    }
}

void NetworkLab::InNamespace(int site, const std::vector<std::string>& argv) const {
    std::vector<std::string> command = {"ip", "netns", "exec", Namespace(site)};
    command.insert(command.end(), argv.begin(), argv.end());
    Run(command);
}

// The temporary stream is closed at the end of its statement, so the rules are on disk before nft
// reads them. The site in the file name keeps the two halves of a cut apart.
void NetworkLab::Rules(int site, const std::string& name, const std::string& rules) const {
    const std::string file = dir_ + "/" + name + "-" + std::to_string(site) + ".nft";
    std::ofstream(file) << rules;
    InNamespace(site, {"nft", "-f", file});
}

std::string NetworkLab::Namespace(int site) const {
    return kPrefix + std::to_string(getpid()) + "-" + (site == 0 ? "s" : std::to_string(site));
}

}  // namespace bg::e2e
