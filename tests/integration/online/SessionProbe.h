#pragma once
// The online session with a recorder in place of the game's screens: keeps every event,
// join code, disconnection and received test message. Runs the real session code.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "online/MyNetworkManagerBase.h"

namespace bg::testing {

class SessionProbe : public MyNetworkManagerBase {
public:
    static constexpr const char* kTestMessage = "9";

    void Start() override;
    void NetworkEvent(NetworkEvents n) override { events.push_back(n); }
    void ShowJoinCode(const std::string& joinCode) override { joinCodes.push_back(joinCode); }
    void OnClientDisconnect(std::uint64_t playerId) override;

    bool Saw(NetworkEvents n) const;

    std::vector<NetworkEvents> events;
    std::vector<std::string> joinCodes;
    std::vector<std::uint64_t> disconnects;
    std::vector<std::pair<std::uint64_t, std::string>> received;
};

}  // namespace bg::testing
