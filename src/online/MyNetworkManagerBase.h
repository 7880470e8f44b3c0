#pragma once
// MyNetworkManagerBase: the online session. Signs the device in at start, runs the process
// the play button starts (an open search for any opponent, or a private game by join
// code), creates or joins the lobby with its relay allocation, starts the networking layer
// as host or client, registers the match message handlers, locks the lobby once the second
// device has connected, signs in again once when the services reject the sign-in, and
// leaves everything on the way back. Progress and failures go out through NetworkEvent.
//
// A search, create or join that completes after the player has left (OnLobbyLeft) starts
// nothing and raises nothing; what it created is released.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Signal.h"
#include "engine/Task.h"
#include "online/FastBufferReader.h"
#include "online/Lobby.h"
#include "online/NetworkManager.h"
#include "online/OnlineServices.h"

namespace bg {

struct FailureOutcome;

class MyNetworkManagerBase : public engine::Component {
public:
    enum class NetworkEvents {
        ServerConnected = 0,
        WrongCode = 1,
        ClientConnected = 2,
        Waiting = 3,
        ClearMessage = 4,
        Searching = 5,
        NoConnection = 6,
        Error = 7,
    };
    using MessageHandler = NetworkManager::NamedMessageHandler;

    // The device's online services; set by whoever builds the scene, before Start.
    OnlineServices* services = nullptr;

    std::string thisVersionNumber;
    bool isLan = false;
    // Match play: the length this device asked for; an open search finds only its own.
    int matchLength = 1;
    std::string code;
    std::uint64_t opponentId = 0;
    std::map<std::string, MessageHandler> messageHandlers;

    virtual void NetworkEvent(NetworkEvents n) { (void)n; }
    virtual void OnClientDisconnect(std::uint64_t playerId) { (void)playerId; }
    // Another device lost its connection (its seat held `graceSeconds`), and took it back.
    virtual void OnPeerAway(std::uint64_t playerId, double graceSeconds) {
        (void)playerId;
        (void)graceSeconds;
    }
    virtual void OnPeerBack(std::uint64_t playerId) { (void)playerId; }
    // This device's relay link changed (Resuming after a lost connection, Linked again).
    virtual void OnLinkChanged(RelayTransport::LinkState state) { (void)state; }
    // Just before this device's frames leave for the relay (NetworkManager::SetBeforeSending).
    virtual void BeforeSending() {}
    virtual void ShowJoinCode(const std::string& joinCode) { (void)joinCode; }
    // The relay's dealing: the dice of this device's throw have come, the match's seed has
    // been revealed (NetworkManager::Deals() holds the match's deals).
    virtual void OnDiceDealt(const DealLedger::Dice& dice) { (void)dice; }
    virtual void OnSeedRevealed() {}

    // What a restarted process keeps of the session of an online match to take it back: the
    // sign-in, the lobby, the arrangement and the seat (NetworkManager::Save).
    struct KeptSession {
        std::string token;
        std::string playerId;
        std::optional<Lobby> lobby;  // its id, code and host
        bool isLan = false;
        int matchLength = 1;
        std::uint64_t opponentId = 0;
        NetworkManager::Resumable seat;
    };
    // Once the seat is bound; nullopt before and when not running.
    std::optional<KeptSession> KeepSession() const;
    // Signs in as the kept session was, before Setup (whose sign-in then keeps it).
    void ResumeSignIn(const KeptSession& kept);
    // After Setup: takes the kept seat back and carries the session on, its message
    // handlers registered; false when the seat cannot be taken back.
    bool ResumeSession(KeptSession kept);

    // A new match between the devices of the won one: the host leaves the won match's lobby,
    // creates a private one, hands its code to `tellCode` (sent over the won match's relay
    // connection before it closes), then hosts the new match; the joining device, given the
    // code, leaves the won match and joins the new one. The new match's seed, and so its dice
    // commitment, is the new allocation's.
    void HostAgain(std::function<void(const std::string&)> tellCode);
    void JoinAgain(const std::string& lobbyCode);

    void Setup();
    void StartProcess(bool isLan, std::string code, bool reauthenticated);
    // StartProcess(isLan, code, true) once a new sign-in of a rejected process has succeeded,
    // unless the player has gone back meanwhile.
    void RestartProcessAfterLogin();
    void OnLobbyLeft();
    void LockLobby();
    void OnServerStarted();
    void OnClientConnected(std::uint64_t playerId);

    // Sends `msg` as the named message `msgId` to `opponentId` (reliable, in order).
    void SendNetworkMessage(const std::string& msgId, const std::string& msg);
    // The text a received payload carries; throws when the payload holds none.
    static std::string GetMsgString(FastBufferReader& payload);

    // The device's networking layer (null before the services are set).
    NetworkManager* Network() const;

    void Update(float dt) override;
    void OnDestroy() override;

private:
    engine::Task<void> RunProcess(bool isLan, std::string code, bool reauthenticated,
                                  unsigned process);
    engine::Task<void> CreateLobby(bool isLan, bool reauthenticated, unsigned process);
    engine::Task<void> JoinLobby(bool isLan, std::string lobbyId, std::string lobbyCode,
                                 bool reauthenticated, unsigned process);
    engine::Task<void> RunHostAgain(std::function<void(const std::string&)> tellCode,
                                    unsigned process);
    engine::Task<void> Login();
    // Carries out what a failed step leads to (SessionFailure.h).
    engine::Task<void> Respond(FailureOutcome outcome);
    engine::Task<void> SignInAgain();
    engine::Task<void> LockLobbyAndAnnounce();
    engine::Task<void> LeaveLobbyAndReset(unsigned startsBefore);
    bool Left(unsigned process) const { return process != processCount_; }

    // Moves on at every OnLobbyLeft: a process started before it has been left.
    unsigned processCount_ = 0;
    // Moves on at every StartProcess: a leave still on its way when a new process has begun
    // must not reset the transport that the new process uses.
    unsigned startCount_ = 0;
    // A new sign-in of a rejected process is under way; its restart is still wanted.
    bool restartWanted_ = false;
    engine::Signal<std::uint64_t>::Id clientConnectedSubscription_ = 0;
    engine::Signal<std::uint64_t>::Id clientDisconnectSubscription_ = 0;
    engine::Signal<>::Id serverStartedSubscription_ = 0;
    engine::Signal<DealLedger::Dice>::Id diceDealtSubscription_ = 0;
    engine::Signal<>::Id seedRevealedSubscription_ = 0;
    engine::Signal<std::uint64_t, double>::Id peerAwaySubscription_ = 0;
    engine::Signal<std::uint64_t>::Id peerBackSubscription_ = 0;
    engine::Signal<RelayTransport::LinkState>::Id linkSubscription_ = 0;
    bool subscribed_ = false;
};

}  // namespace bg
