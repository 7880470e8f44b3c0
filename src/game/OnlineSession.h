// OnlineSession: the online session as the menus drive it, and this device's role in it.
// The play button starts an open search or a private game by join code; the back button
// leaves it. Implemented by the online match component.
#pragma once

#include <string>

namespace bg {

namespace platform {
class SaveStore;
}  // namespace platform

class OnlineSession {
public:
    virtual ~OnlineSession() = default;
    // An open search (`isLan` false) or a private game: join `code`, or create a lobby when
    // it is empty. An open search finds only players who asked for the same `matchLength`;
    // the host of a private game tells the joining device its length. Progress and failures
    // come back through MatchController.
    virtual void StartSession(bool isLan, const std::string& code, int matchLength) = 0;
    // Stops a pending ready retry and leaves the connection and the lobby.
    virtual void LeaveSession() = 0;
    // True on the device that hosts the online session (it plays player 1).
    virtual bool IsServer() const = 0;
    // After a won match: this player plays again; a new match starts once the other player
    // has too, within the time allowed. False when that time is over or the other has left.
    virtual bool PlayAgain() = 0;
    // Where the online match being played is kept across runs, given before the session
    // starts: one an earlier run kept there is gone back into.
    virtual void KeepMatchesIn(platform::SaveStore& store) = 0;
};

}  // namespace bg
