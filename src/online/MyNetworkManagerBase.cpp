/*
 * Drives an online match as coroutines on this component's sequences. StartProcess leads to
 * RunProcess, which hands over to CreateLobby or JoinLobby, and a successful step starts the
 * networking layer, whose signals come back through the subscriptions made in Setup. processCount_
 * and startCount_ are copied into a coroutine when it starts and compared after its waits, so that
 * late results can be told from current ones. A failed search, create or join is turned into a
 * StepFailure and passed to Respond, which raises an event or signs in again and restarts. Setup
 * must run before a session is resumed, and OnDestroy takes back what Setup subscribed.
 */
#include "online/MyNetworkManagerBase.h"

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Wait.h"
#include "online/AuthenticationService.h"
#include "online/FastBufferWriter.h"
#include "online/FixedString64Bytes.h"
#include "online/MatchMakingService.h"
#include "online/OnlineServices.h"
#include "online/SessionFailure.h"
#include "protocol/MatchProtocol.h"

namespace bg {

namespace {

constexpr std::size_t kPayloadCapacityBytes = 1100;

}  // namespace

// Worked out on each call, so a non-null result also proves that services is set. KeepSession and
// ResumeSession rely on this before they dereference services.
NetworkManager* MyNetworkManagerBase::Network() const {
    return services != nullptr ? &services->networkManager : nullptr;
}

void MyNetworkManagerBase::Setup() {
    // The app's version and the match protocol's: a search finds only devices that speak it.
    thisVersionNumber = protocol::LobbyVersion(GetScene().System().VersionText());
    // The engine keeps one scene for the whole run: this object survives by itself.
    GetScene().System().SetKeepScreenOn(true);
    if (services != nullptr) {
        // The scheduler is handed over before the sign-in starts, so the services already hold
        // this scene's sequences when Login first calls into them.
        services->SetScheduler(&GetScene().Sequences());
        StartSequence(Login());
    }
    if (NetworkManager* network = Network()) {
        // These callbacks capture this, while the networking layer belongs to services and not to
        // this component. The ids are kept so that OnDestroy can remove each callback.
        clientConnectedSubscription_ = network->OnClientConnectedCallback.Subscribe(
            [this](std::uint64_t id) { OnClientConnected(id); });
        clientDisconnectSubscription_ = network->OnClientDisconnectCallback.Subscribe(
            [this](std::uint64_t id) { OnClientDisconnect(id); });
        // Only a host start raises this signal. JoinLobby and ResumeSession call OnServerStarted
        // themselves.
        serverStartedSubscription_ =
            network->OnServerStarted.Subscribe([this] { OnServerStarted(); });
        diceDealtSubscription_ = network->OnOwnDiceDealt.Subscribe(
            [this](const DealLedger::Dice& dice) { OnDiceDealt(dice); });
        seedRevealedSubscription_ = network->OnSeedRevealed.Subscribe([this] { OnSeedRevealed(); });
        peerAwaySubscription_ = network->OnPeerAway.Subscribe(
            [this](std::uint64_t id, double graceSeconds) { OnPeerAway(id, graceSeconds); });
        peerBackSubscription_ =
            network->OnPeerBack.Subscribe([this](std::uint64_t id) { OnPeerBack(id); });
        // One line each way: when this device lost its relay connection and took it back.
        linkSubscription_ =
            network->OnLinkChanged.Subscribe([this](RelayTransport::LinkState state) {
                // Other states are not logged, but every state still reaches OnLinkChanged below.
                if (state == RelayTransport::LinkState::Resuming) {
                    engine::Log::Info("The relay connection was lost; taking the seat back");
                } else if (state == RelayTransport::LinkState::Linked) {
                    engine::Log::Info("The seat is taken back; the match goes on");
                }
                OnLinkChanged(state);
            });
        network->SetBeforeSending([this] { BeforeSending(); });
        subscribed_ = true;
    }
}

// Without a networking layer there is no seat to ask for, and Save gives none until the transport
// has one, so both cases end in nullopt.
std::optional<MyNetworkManagerBase::KeptSession> MyNetworkManagerBase::KeepSession() const {
    const NetworkManager* network = Network();
    std::optional<NetworkManager::Resumable> seat = network ? network->Save() : std::nullopt;
    if (!seat) {
        return std::nullopt;
    }
    // The values are matched to KeptSession by position, so their order must follow the order of
    // its fields. A missing player id is kept as an empty string.
    KeptSession kept{services->client.Token(),
                     services->authenticationPlayerId.value_or(""),
                     MatchmakingService::CurrentLobby(*services),
                     isLan,
                     matchLength,
                     opponentId,
                     std::move(*seat)};
    return kept;
}

void MyNetworkManagerBase::ResumeSignIn(const KeptSession& kept) {
    if (services != nullptr) {
        services->signIn.Resume(kept.token, kept.playerId);
        // KeepSession reads the player id from here, so a resumed session can be kept again with
        // the same id.
        services->authenticationPlayerId = kept.playerId;
    }
}

bool MyNetworkManagerBase::ResumeSession(KeptSession kept) {
    NetworkManager* network = Network();
    // The seat is tried first: when it is refused, isLan, matchLength, opponentId and the lobby
    // are left as they were.
    if (network == nullptr || !network->Resume(std::move(kept.seat))) {
        return false;
    }
    isLan = kept.isLan;
    matchLength = kept.matchLength;
    opponentId = kept.opponentId;
    if (kept.lobby) {
        MatchmakingService::TakeBack(*services, std::move(*kept.lobby));
    }
    // Resume raises no start notification, so without this call incoming named messages would find
    // no handler and be dropped.
    OnServerStarted();  // the message handlers, as at a start
    return true;
}

engine::Task<void> MyNetworkManagerBase::Login() {
    try {
        co_await Authentication::Login(*services);
    } catch (const std::exception& failure) {
        // Not shown: a later search or join signs in again when it is rejected.
        engine::Log::Info(failure.what());
    }
}

void MyNetworkManagerBase::StartProcess(bool isLanGame, std::string lobbyCode,
                                        bool reauthenticated) {
    if (services == nullptr) {
        return;
    }
    // A LeaveLobbyAndReset still waiting compares this count with the one it was given, and skips
    // its reset once they differ.
    ++startCount_;
    isLan = isLanGame;
    // Stored before lobbyCode is moved into the coroutine, because RestartProcessAfterLogin starts
    // again from isLan and code.
    code = lobbyCode;
    // 0 is also the host's client id, so a joining device already addresses its opponent. A host
    // learns the real id in OnClientConnected.
    opponentId = 0;
    StartSequence(RunProcess(isLanGame, std::move(lobbyCode), reauthenticated, processCount_));
}

engine::Task<void> MyNetworkManagerBase::RunProcess(bool isLanGame, std::string lobbyCode,
                                                    bool reauthenticated, unsigned process) {
    // Declared outside the try block because C++ does not allow co_await inside a catch handler:
    // the handler only records the failure, and Respond is awaited after it.
    StepFailure failure;
    try {
        if (isLanGame) {
            NetworkEvent(NetworkEvents::ClearMessage);
            // In a private game an empty code means that this device creates the lobby, and a
            // given code means that it joins one.
            if (lobbyCode.empty()) {
                StartSequence(CreateLobby(isLanGame, reauthenticated, process));
            } else {
                StartSequence(JoinLobby(isLanGame, "", lobbyCode, reauthenticated, process));
            }
            co_return;
        }
        NetworkEvent(NetworkEvents::Searching);
        const auto lobbies =
            co_await MatchmakingService::GetLobbies(*services, thisVersionNumber, matchLength);
        // If processCount_ was 2 at the start and OnLobbyLeft made it 3 during the search, Left(2)
        // is true and the result is dropped.
        if (Left(process)) {
            co_return;
        }
        // Only a single match is joined. With no lobby found, or with three, this device creates
        // its own and waits there.
        if (lobbies.size() == 1) {
            StartSequence(
                JoinLobby(isLanGame, lobbies.front().Id, lobbyCode, reauthenticated, process));
        } else {
            StartSequence(CreateLobby(isLanGame, reauthenticated, process));
        }
        co_return;
    } catch (const std::exception& error) {
        failure = StepFailure::Of(error);
    }
    engine::Log::Error(failure.text);
    if (Left(process)) {
        co_return;
    }
    co_await Respond(OutcomeOfFailure(ProcessStep::Search, failure.kind, reauthenticated));
}

engine::Task<void> MyNetworkManagerBase::CreateLobby(bool isLanGame, bool reauthenticated,
                                                     unsigned process) {
    StepFailure failure;
    try {
        const std::string lobbyCode = co_await MatchmakingService::CreateLobbyWithAllocation(
            *services, thisVersionNumber, isLanGame, matchLength);
        if (Left(process)) {
            co_return;
        }
        // StartHost returns false when the layer is still running or the transport holds no host
        // data. Throwing sends that case down the same failure path as a rejected creation.
        if (!Network() || !Network()->StartHost()) {
            throw std::runtime_error("the networking layer could not start as host");
        }
        NetworkEvent(NetworkEvents::Waiting);
        if (isLanGame) {
            ShowJoinCode(lobbyCode);
        }
        co_return;
    } catch (const std::exception& error) {
        failure = StepFailure::Of(error);
    }
    engine::Log::Error(failure.text);
    if (!Left(process)) {
        co_await Respond(OutcomeOfFailure(ProcessStep::Create, failure.kind, reauthenticated));
    }
}

// The current processCount_ goes along, so an OnLobbyLeft during any of the waits stops the new
// match from being hosted.
void MyNetworkManagerBase::HostAgain(std::function<void(const std::string&)> tellCode) {
    if (services != nullptr) {
        StartSequence(RunHostAgain(std::move(tellCode), processCount_));
    }
}

engine::Task<void> MyNetworkManagerBase::RunHostAgain(
    std::function<void(const std::string&)> tellCode, unsigned process) {
    StepFailure failure;
    try {
        co_await MatchmakingService::LeaveLobby(*services);  // the won match's
        const std::string lobbyCode = co_await MatchmakingService::CreateLobbyWithAllocation(
            *services, thisVersionNumber, true, matchLength);
        if (Left(process)) {
            co_return;
        }
        tellCode(lobbyCode);
        // The won match's connection closes once the code has gone out on it (frames leave
        // before a close), then this device hosts the new allocation.
        NetworkManager* network = Network();
        network->Shutdown();
        // Shutdown only sets a flag, and the layer keeps listening until its next Update.
        // StartHost refuses while it is listening, so this loop gives up one frame at a time until
        // the old connection has ended.
        while (network->IsListening()) {
            co_await engine::Wait(0.0f);
        }
        // Checked a second time because the player may have left during the frames spent waiting.
        if (Left(process)) {
            co_return;
        }
        // Changed only after the old connection has ended: until then messages still go to the won
        // match's opponent.
        isLan = true;
        opponentId = 0;
        if (!network->StartHost()) {
            throw std::runtime_error("the networking layer could not start as host");
        }
        NetworkEvent(NetworkEvents::Waiting);
        co_return;
    } catch (const std::exception& error) {
        failure = StepFailure::Of(error);
    }
    engine::Log::Error(failure.text);
    if (!Left(process)) {
        co_await Respond(OutcomeOfFailure(ProcessStep::Create, failure.kind, false));
    }
}

void MyNetworkManagerBase::JoinAgain(const std::string& lobbyCode) {
    // Leaving must come first. It moves processCount_ on, and the process started next takes the
    // new value; in the reverse order that process would count as left at once. StartProcess then
    // moves startCount_, so the pending leave does not reset the new process's transport.
    OnLobbyLeft();
    StartProcess(true, lobbyCode, false);
}

engine::Task<void> MyNetworkManagerBase::JoinLobby(bool isLanGame, std::string lobbyId,
                                                   std::string lobbyCode, bool reauthenticated,
                                                   unsigned process) {
    StepFailure failure;
    // Separates a failed join, which goes to Respond, from a failure to start the client
    // afterwards, which is only logged.
    bool joined = false;
    try {
        co_await MatchmakingService::JoinLobbyWithAllocation(*services, isLanGame, lobbyId,
                                                             lobbyCode);
        joined = true;
    } catch (const std::exception& error) {
        failure = StepFailure::Of(error);
    }
    // One check covers both results of the join, so after the player has left neither a success
    // nor a failure goes further.
    if (Left(process)) {
        co_return;
    }
    if (!joined) {
        engine::Log::Error(failure.text);
        co_await Respond(OutcomeOfFailure(ProcessStep::Join, failure.kind, reauthenticated));
        co_return;
    }
    try {
        if (!Network() || !Network()->StartClient()) {
            throw std::runtime_error("the networking layer could not start as client");
        }
        NetworkEvent(NetworkEvents::ClientConnected);
        // StartClient does not raise OnServerStarted, so the message handlers are registered by a
        // direct call.
        OnServerStarted();
    } catch (const std::exception& error) {
        engine::Log::Error(error.what());
    }
}

engine::Task<void> MyNetworkManagerBase::Respond(FailureOutcome outcome) {
    // A new sign-in takes precedence over an event, and an outcome with neither does nothing.
    if (outcome.signInAgain) {
        co_await SignInAgain();
    } else if (outcome.event) {
        NetworkEvent(*outcome.event);
    }
}

engine::Task<void> MyNetworkManagerBase::SignInAgain() {
    // Set before the wait, so that an OnLobbyLeft during the sign-in can clear it and cancel the
    // restart.
    restartWanted_ = true;
    try {
        co_await Authentication::Login(*services);
    } catch (const std::exception& failure) {
        // The new sign-in failed: the process ends here, without an event.
        restartWanted_ = false;
        engine::Log::Error(failure.what());
        co_return;
    }
    RestartProcessAfterLogin();
}

void MyNetworkManagerBase::RestartProcessAfterLogin() {
    // Only a process that is still wanted starts again (the player may have gone back).
    if (!restartWanted_) {
        return;
    }
    restartWanted_ = false;
    // The true travels through every step of the restarted process to OutcomeOfFailure, which can
    // then tell a second rejection from a first.
    StartProcess(isLan, code, true);
}

void MyNetworkManagerBase::OnServerStarted() {
    NetworkManager* network = Network();
    if (network == nullptr) {
        return;
    }
    // Needed at each start because the networking layer forgets its handlers when it stops.
    // Registering a name again replaces its handler, so repeated calls add no duplicates.
    for (const auto& [name, handler] : messageHandlers) {
        network->RegisterNamedMessageHandler(name, handler);
    }
}

void MyNetworkManagerBase::OnClientConnected(std::uint64_t playerId) {
    NetworkManager* network = Network();
    // The host's own connection is notified too, with a list of {0}, and is passed over. When
    // client 1 joins, the list is {0, 1}, so opponentId becomes 1 and the lobby is locked.
    if (network != nullptr && network->IsServer() && network->ConnectedClientsIds().size() == 2) {
        opponentId = playerId;
        LockLobby();
    }
}

void MyNetworkManagerBase::LockLobby() {
    if (services == nullptr) {
        return;
    }
    StartSequence(LockLobbyAndAnnounce());
}

engine::Task<void> MyNetworkManagerBase::LockLobbyAndAnnounce() {
    // ServerConnected waits for the lock, so listeners hear of the opponent only when the lobby
    // has been locked.
    co_await MatchmakingService::LockLobby(*services);
    NetworkEvent(NetworkEvents::ServerConnected);
}

void MyNetworkManagerBase::OnLobbyLeft() {
    // Moved on before services is checked: every process started earlier now counts as left.
    ++processCount_;
    restartWanted_ = false;
    if (services == nullptr) {
        return;
    }
    services->networkManager.Shutdown();
    StartSequence(LeaveLobbyAndReset(startCount_));
}

engine::Task<void> MyNetworkManagerBase::LeaveLobbyAndReset(unsigned startsBefore) {
    co_await MatchmakingService::LeaveLobby(*services);
    // With startsBefore 4, a StartProcess during the wait makes startCount_ 5 and the reset is
    // skipped. If it is still 4, nothing new uses the transport and the reset goes ahead.
    if (startsBefore == startCount_) {
        MatchmakingService::ResetStatics(*services);
    }
}

void MyNetworkManagerBase::SendNetworkMessage(const std::string& msgId, const std::string& msg) {
    // The writer is a local value: it is released on every path, also when sending throws.
    FastBufferWriter writer(kPayloadCapacityBytes);
    // GetMsgString reads the same type back, so the two must change together.
    writer.WriteValueSafe(FixedString64Bytes(msg));
    if (NetworkManager* network = Network()) {
        network->SendNamedMessage(msgId, opponentId, writer);
    }
}

std::string MyNetworkManagerBase::GetMsgString(FastBufferReader& payload) {
    FixedString64Bytes text;
    payload.ReadValueSafe(text);
    return text.Value();
}

void MyNetworkManagerBase::Update(float dt) {
    if (services != nullptr) {
        services->Update(dt);
    }
}

void MyNetworkManagerBase::OnDestroy() {
    // subscribed_ makes a second call do nothing, and also covers a component destroyed before
    // Setup.
    if (NetworkManager* network = Network(); network != nullptr && subscribed_) {
        network->OnClientConnectedCallback.Unsubscribe(clientConnectedSubscription_);
        network->OnClientDisconnectCallback.Unsubscribe(clientDisconnectSubscription_);
        network->OnServerStarted.Unsubscribe(serverStartedSubscription_);
        network->OnOwnDiceDealt.Unsubscribe(diceDealtSubscription_);
        network->OnSeedRevealed.Unsubscribe(seedRevealedSubscription_);
        network->OnPeerAway.Unsubscribe(peerAwaySubscription_);
        network->OnPeerBack.Unsubscribe(peerBackSubscription_);
        network->OnLinkChanged.Unsubscribe(linkSubscription_);
        network->SetBeforeSending(nullptr);
        // Names that the layer has already forgotten in a stop are simply not found, so this is
        // harmless after a shutdown.
        for (const auto& entry : messageHandlers) {
            network->UnregisterNamedMessageHandler(entry.first);
        }
        subscribed_ = false;
    }
}

}  // namespace bg
