/*
 * Records what the session reports, and on a disconnection leaves the lobby as well.
 */
#include "SessionProbe.h"

#include <algorithm>

namespace bg::testing {

void SessionProbe::Start() {
    // Keeps the sender's id with each text, in order of arrival.
    messageHandlers[kTestMessage] = [this](std::uint64_t sender, FastBufferReader& payload) {
        received.emplace_back(sender, GetMsgString(payload));
    };
    Setup();
}

void SessionProbe::OnClientDisconnect(std::uint64_t playerId) {
    disconnects.push_back(playerId);
    OnLobbyLeft();
}

bool SessionProbe::Saw(NetworkEvents n) const {
    return std::find(events.begin(), events.end(), n) != events.end();
}

}  // namespace bg::testing
