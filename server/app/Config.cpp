/*
 * Declares each setting as a command-line option tied straight to a field of Config, parses once,
 * then checks the rules that span several options. The log level and the role are read as text
 * into locals and turned into their enums only after parsing succeeds. Bad input never reaches the
 * caller: the process exits from here with a message.
 */
#include "server/app/Config.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>

namespace bg::server {

namespace {

// Derives the environment variable from the flag, so the two cannot drift apart: "tls-cert" gives
// BACKGAMMON_SERVER_TLS_CERT. The cast to unsigned char matters because toupper is undefined for
// negative values.
std::string EnvName(const std::string& flag) {
    std::string name = "BACKGAMMON_SERVER_";
    for (char c : flag) {
        name.push_back(c == '-' ? '_'
                                : static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    }
    return name;
}

}  // namespace

Config Config::FromCommandLine(int argc, char** argv) {
    Config config;
    CLI::App app{"backgammon-server: sign-in, lobbies and the relay for online matches"};
    // The option keeps a reference to `value`, which must therefore live until parse() is done.
    // The field's value at this moment is what --help shows as the default. The option is returned
    // so that a check can be chained on.
    auto add = [&](const std::string& flag, auto& value, const std::string& help) {
        return app.add_option("--" + flag, value, help)
            ->envname(EnvName(flag))
            ->capture_default_str();
    };
    std::string logLevel = "info";
    add("address", config.address, "listen address");
    // The upper bound lets the int fit the unsigned short that a TCP endpoint takes.
    add("port", config.port, "listen port (0 = any free port)")->check(CLI::Range(0, 65535));
    add("threads", config.threads, "I/O threads (0 = number of cores, at most 4)")
        ->check(CLI::Range(0, 256));
    add("log-level", logLevel, "debug, info, warn or error")
        ->check(CLI::IsMember({"debug", "info", "warn", "error"}));
    // The path is checked while parsing, so a missing file is reported as a usage error before any
    // server is built.
    add("tls-cert", config.tlsCert, "PEM certificate chain; with --tls-key serves https/wss")
        ->check(CLI::ExistingFile);
    add("tls-key", config.tlsKey, "PEM private key")->check(CLI::ExistingFile);
    add("relay-public-ipv4", config.relayPublicIpv4, "relay address named in allocations");
    add("relay-public-port", config.relayPublicPort, "relay port named in allocations")
        ->check(CLI::Range(0, 65535));
    // The lower bound of 1 means a rate limit cannot be set to zero, here or in the four below.
    add("limit-signin", config.limits.signInPerMinute, "sign-ins per address per minute")
        ->check(CLI::Range(1.0, 1e9));
    add("limit-create", config.limits.createPerMinute, "creates per token per minute")
        ->check(CLI::Range(1.0, 1e9));
    add("limit-join", config.limits.joinPerMinute, "joins by code per token per minute")
        ->check(CLI::Range(1.0, 1e9));
    add("limit-query", config.limits.queryPerMinute, "lobby queries per token per minute")
        ->check(CLI::Range(1.0, 1e9));
    add("limit-resume", config.limits.resumeFailuresPerMinute,
        "refused relay resumes (wrong seat secret, no such seat) per address per minute")
        ->check(CLI::Range(1.0, 1e9));
    add("max-lobbies", config.limits.maxLobbies, "live lobbies at most");
    add("max-allocations", config.limits.maxAllocations, "live relay allocations at most");
    add("max-relay-connections", config.limits.maxRelayConnections, "relay connections at most");
    // Both bounds are spelled as std::size_t because Range deduces one type from its two
    // arguments.
    add("max-connections-per-address", config.limits.maxConnectionsPerAddress,
        "open connections (HTTP and relay) one client address may hold")
        ->check(CLI::Range(std::size_t{1}, std::size_t{1} << 30));
    add("web-root", config.webRoot, "folder of the built browser game, served at /")
        ->check(CLI::ExistingDirectory);
    add("drain-seconds", config.drainSeconds,
        "on SIGTERM, how long a relay waits for its devices to move to another relay process")
        ->check(CLI::Range(0, 3600));
    add("store", config.store, "memory (embedded) or redis://host:port/db (shared)");
    std::string role = "all";
    add("role", role, "all, api (REST only) or relay (relay WebSocket only)")
        ->check(CLI::IsMember({"all", "api", "relay"}));
    // A flag takes no value and so bypasses the helper above; it has to set its environment name
    // itself.
    app.add_flag("--test-clock", config.testClock,
                 "manual clock moved by POST /v1/test/advance-clock (tests only)")
        ->envname(EnvName("test-clock"));
    add("test-deal-seed", config.testDealSeed,
        "dice of every match derived from this text, so tests can replay them (with "
        "--test-clock only)");
    // The cross-option checks throw ValidationError, a kind of ParseError, inside the same try, so
    // they end in the same message and exit path as a malformed flag.
    try {
        app.parse(argc, argv);
        // rfind with position 0 can match only at the start, which makes it a prefix test.
        if (config.store != "memory" && config.store.rfind("redis://", 0) != 0) {
            throw CLI::ValidationError("--store is memory or redis://host:port/db");
        }
        // The two sides differ exactly when one path is set and the other is not; both or neither
        // passes.
        if (config.tlsCert.empty() != config.tlsKey.empty()) {
            throw CLI::ValidationError("--tls-cert and --tls-key go together");
        }
        // Dice anyone could foretell: never on a server that plays real matches.
        if (!config.testDealSeed.empty() && !config.testClock) {
            throw CLI::ValidationError("--test-deal-seed is for tests: it needs --test-clock");
        }
    } catch (const CLI::ParseError& error) {
        // exit() prints the help or the error and gives the matching code, 0 for --help.
        std::exit(app.exit(error));
    }
    Log::ParseLevel(logLevel, config.logLevel);
    config.role = role == "api" ? Role::Api : role == "relay" ? Role::Relay : Role::All;
    // A memory store lives inside one process, so separate api and relay processes could not see
    // each other's data. As memory is the default, --role relay on its own ends here with code 2.
    if (config.role != Role::All && config.store == "memory") {
        std::fprintf(stderr, "--role api/relay needs a shared store (--store redis://...)\n");
        std::exit(2);
    }
    return config;
}

}  // namespace bg::server
