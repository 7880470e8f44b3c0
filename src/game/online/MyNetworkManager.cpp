/*
 * Connects the game to the other device: a receiver is registered for each message name, session
 * events become texts and calls on `gameScript`, and the Send methods write the outgoing messages.
 * A match opens with a handshake: the host sends its name, the joining device answers with its own
 * and starts, and the host starts on that answer. The first roll then waits until both openings
 * have ended, which `serverReady` and the retrying ready receiver settle between them. Whatever
 * ends the session goes through `Leave`, which also drops the kept match.
 */
#include "game/online/MyNetworkManager.h"

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Wait.h"
#include "game/LanguageHelper.h"
#include "game/MatchController.h"
#include "game/online/MessageText.h"
#include "rules/match/MatchScore.h"

namespace bg {

namespace {

// The pause between two looks at `serverReady` while the joining device's ready message waits for
// this device's opening.
constexpr float kReadyRetrySeconds = 0.1f;
constexpr const char* kStoredNameKey = "PlayerName1";

}  // namespace

// The wire name is the enum's number in decimal, so Move = 4 travels as "4". Renumbering a value
// changes the protocol, and both devices must agree on it.
std::string MyNetworkManager::WireName(MatchMessage message) {
    return std::to_string(static_cast<int>(message));
}

// ---- Start, pause, quit

void MyNetworkManager::Start() {
    RequestAdConsent();
    AddReceiver(playGameMsgId, &MyNetworkManager::OnRecievePlayGame);
    AddReceiver(playerNameMsgId, &MyNetworkManager::OnRecieveClientName);
    AddReceiver(readyMsgId, &MyNetworkManager::OnRecieveClientReady);
    AddReceiver(moveMsgId, &MyNetworkManager::OnRecieveMove);
    AddReceiver(diceMsgId, &MyNetworkManager::OnRecieveDice);
    AddReceiver(emojiMsgId, &MyNetworkManager::OnRecieveEmoji);
    AddReceiver(cubeMsgId, &MyNetworkManager::OnRecieveCube);
    AddReceiver(scoreMsgId, &MyNetworkManager::OnRecieveScore);
    AddReceiver(againMsgId, &MyNetworkManager::OnRecieveAgain);
    // A match a killed run was playing: signed in as that run was, before Setup's sign-in.
    std::optional<KeptOnlineMatch> kept;
    // `KeepMatchesIn` has to run before this for a kept match to be found. A match already in play
    // is not replaced by the stored one.
    if (keeper_ != nullptr && gameScript != nullptr && !gameScript->MatchInPlay()) {
        kept = keeper_->Load();
    }
    if (kept) {
        ResumeSignIn(kept->session);
    }
    Setup();
    // Last use of `kept`: its session was needed for the sign-in above, and here the whole is
    // moved out.
    if (kept) {
        Rejoin(std::move(*kept));
    }
}

// The stored handler captures `this`, so it must not be called once this component is gone.
void MyNetworkManager::AddReceiver(const std::string& name, Receiver receiver) {
    messageHandlers[name] = [this, receiver](std::uint64_t sender, FastBufferReader& payload) {
        // The payload comes from the other device: one that holds no text is dropped.
        try {
            (this->*receiver)(sender, payload);
        } catch (const std::exception& failure) {
            engine::Log::Error(std::string("Ignored a malformed match message: ") + failure.what());
        }
    };
}

void MyNetworkManager::OnApplicationPause(bool paused) {
    // A match being played is kept as it stands: one here comes back even after the system
    // has ended the app in the background, and an online one keeps its seat for the grace
    // if the connection goes meanwhile (the back button still leaves at once).
    if (paused && !adFlow.showingAd && gameScript != nullptr && !gameScript->MatchInPlay()) {
        gameScript->BackButtonPressed();
    }
}

// An orderly quit forgets the kept match through `Leave`, so only a process that ended without
// coming here finds one at its next start.
void MyNetworkManager::OnApplicationQuit() {
    Leave();
    DestroyInterstitial();
}

// ---- Session events

void MyNetworkManager::NetworkEvent(NetworkEvents n) {
    // Without a game every event is dropped, the resets of `playAgain_` and `serverReady`
    // included. With one, `texts` must be set too, as it is used unchecked below.
    if (gameScript == nullptr) {
        return;
    }
    switch (n) {
        case NetworkEvents::ServerConnected:
            gameScript->SetMessage(texts->GetTextValue("connected"));
            gameScript->SetPlayerName(1, StoredName());
            // The length of a match, before its start; a single game starts as it always has
            // (the joining device plays one unless told otherwise).
            if (matchLength != MatchScore::kSingleGame) {
                // Must go out ahead of the play-game message, because the joining device starts
                // its game as soon as that one arrives.
                SendNetworkMessage(scoreMsgId,
                                   MessageText::Score(ScoreMessage{matchLength, {0, 0}}));
            }
            SendNetworkMessage(playGameMsgId, StoredName());
            break;
        case NetworkEvents::WrongCode:
            ShowErrorMessage(texts->GetTextValue("wrong code"));
            break;
        case NetworkEvents::ClientConnected:
            playAgain_ = PlayAgainStep::Closed;  // on the new match's connection from here on
            gameScript->SetMessage(texts->GetTextValue("connected"));
            break;
        case NetworkEvents::Waiting:
            playAgain_ = PlayAgainStep::Closed;
            gameScript->SetMessage(texts->GetTextValue("waiting for another player"));
            break;
        case NetworkEvents::ClearMessage:
            gameScript->SetMessage("");
            break;
        case NetworkEvents::Searching:
            // A value left true by an earlier match would let the new opponent's ready message
            // start the first roll before this device's opening has ended.
            serverReady = false;
            gameScript->SetMessage(texts->GetTextValue("searching for players"));
            break;
        case NetworkEvents::NoConnection:
            // Calls the game directly, so unlike the wrong-code and error cases it does not leave
            // the session.
            gameScript->ShowErrorMessage(texts->GetTextValue("no internet connection"));
            break;
        case NetworkEvents::Error:
            ShowErrorMessage("There was an error!");
            break;
    }
}

void MyNetworkManager::ShowErrorMessage(const std::string& s) {
    Leave();
    if (gameScript != nullptr) {
        gameScript->ShowErrorMessage(s);
    }
}

void MyNetworkManager::OnClientDisconnect(std::uint64_t playerId) {
    (void)playerId;
    // Asked before `Leave`: while a new match is being joined, the old connection's closing is
    // expected, and leaving here would give up the new session.
    if (PlayAgainEnded()) {
        return;
    }
    Leave();
    if (rejoining_) {
        // The seat of the match gone back into was refused: the grace had run out, or the
        // match is gone.
        rejoining_ = false;
        // `Rejoin` may have restarted the wait for this device's opening; left running, it could
        // still start a roll.
        StopClientReadyCoroutine();
        if (gameScript != nullptr && !gameScript->IsGameFinished()) {
            gameScript->ShowRejoinFailed();
        }
        return;
    }
    LeaveGame();
}

void MyNetworkManager::OnPeerAway(std::uint64_t playerId, double graceSeconds) {
    (void)playerId;  // a match has one other device
    if (gameScript != nullptr) {
        gameScript->OpponentAway(graceSeconds);
    }
}

void MyNetworkManager::OnPeerBack(std::uint64_t playerId) {
    (void)playerId;
    if (gameScript != nullptr) {
        gameScript->OpponentBack();
    }
}

void MyNetworkManager::LeaveGame() {
    if (clientReadyCoroutine) {
        StopClientReadyCoroutine();
    }
    // Read after the shutdown request: the networking layer still reports this device's role.
    if (gameScript != nullptr && !gameScript->IsGameFinished()) {
        // Players are numbered as in `SetPlayerNames`, host 1 and joining device 2, so each device
        // passes the other's number.
        gameScript->LeaveGame(IsServer() ? 2 : 1);
    }
}

void MyNetworkManager::ShowJoinCode(const std::string& joinCode) {
    if (gameScript != nullptr) {
        gameScript->ShowJoinCode(joinCode);
    }
}

void MyNetworkManager::StartSession(bool isLan, const std::string& code, int length) {
    // Stored before the session starts, since the ServerConnected event reads it to decide whether
    // to send a score.
    matchLength = length;
    StartProcess(isLan, code, false);
}

void MyNetworkManager::LeaveSession() {
    StopClientReadyCoroutine();
    // Closed before leaving, so a disconnect reported meanwhile is not taken for a part of playing
    // again.
    playAgain_ = PlayAgainStep::Closed;
    Leave();
}

// ---- Sending

void MyNetworkManager::SendClientReady() {
    SendNetworkMessage(readyMsgId, "1");
}

// Sends nothing: it raises the flag that `OnRecieveClientReady` looks at, at once or on its next
// retry.
void MyNetworkManager::SendServerReady() {
    serverReady = true;
}

void MyNetworkManager::SendMove(const MoveMessage& move) {
    // Done before the send, so that a deal the other device asks for in answer to this message is
    // not forgotten with the older ones.
    ForgetOpponentDeals();
    SendNetworkMessage(moveMsgId, MessageText::Move(move));
}

void MyNetworkManager::SendDice(const DiceMessage& dice) {
    ForgetOpponentDeals();
    SendNetworkMessage(diceMsgId, MessageText::Dice(dice));
}

void MyNetworkManager::SendScore(const ScoreMessage& score) {
    serverReady = false;  // until the next game's opening has ended here
    SendNetworkMessage(scoreMsgId, MessageText::Score(score));
}

void MyNetworkManager::SendCube(const CubeMessage& cube) {
    SendNetworkMessage(cubeMsgId, MessageText::Cube(cube));
}

// Without a network the answer is false, the same as on a joining device.
bool MyNetworkManager::IsServer() const {
    const NetworkManager* network = Network();
    return network != nullptr && network->IsServer();
}

void MyNetworkManager::SendEmoji(int emojiIndex) {
    SendNetworkMessage(emojiMsgId, std::to_string(emojiIndex));
    if (gameScript != nullptr) {
        // Emojis are numbered by viewpoint, not by seat: 1 is this device's own, and a received
        // one is shown as 0.
        gameScript->ShowEmoji(1, emojiIndex);
    }
}

void MyNetworkManager::StopClientReadyCoroutine() {
    // The handle stays set after the stop, so a filled `clientReadyCoroutine` does not mean that a
    // wait is running.
    if (clientReadyCoroutine) {
        clientReadyCoroutine->Stop();
    }
}

void MyNetworkManager::SetPlayerNames(std::string player1NameString,
                                      std::string player2NameString) {
    if (gameScript == nullptr) {
        return;
    }
    // An empty name gets its default on the device that shows it, in that device's own texts; the
    // wire carries it empty.
    if (player1NameString.empty()) {
        player1NameString = texts->GetTextValue("player 1");
    }
    gameScript->SetPlayerName(1, player1NameString);
    if (player2NameString.empty()) {
        player2NameString = texts->GetTextValue("player 2");
    }
    gameScript->SetPlayerName(2, player2NameString);
}

std::string MyNetworkManager::StoredName() const {
    return GetScene().Preferences().GetString(kStoredNameKey, "");
}

// ---- Receiving

void MyNetworkManager::OnRecievePlayGame(std::uint64_t senderId, FastBufferReader& payload) {
    (void)senderId;
    const std::string hostName = GetMsgString(payload);
    SetPlayerNames(hostName, StoredName());
    // Sent before `StartGame`, so the host gets the name ahead of anything the starting game
    // sends.
    SendNetworkMessage(playerNameMsgId, StoredName());
    if (gameScript != nullptr) {
        gameScript->StartGame();
    }
}

void MyNetworkManager::OnRecieveClientName(std::uint64_t senderId, FastBufferReader& payload) {
    (void)senderId;
    // The host's name comes first here as well, which gives both devices the same numbering.
    SetPlayerNames(StoredName(), GetMsgString(payload));
    if (gameScript != nullptr) {
        gameScript->StartGame();
    }
}

void MyNetworkManager::OnRecieveClientReady(std::uint64_t senderId, FastBufferReader& payload) {
    // Remembers a ready message that came too early. `BeforeSending` saves the flag, so a
    // restarted host can take up the wait again.
    clientReadyHeard_ = !serverReady;
    if (serverReady) {
        if (gameScript != nullptr) {
            gameScript->StartFirstDiceRoll();
        }
        return;
    }
    // Looks again after 0.1 s, without limit, until `serverReady` is set or the wait is stopped.
    // If the opening ends 0.25 s after the message, the third retry, at about 0.3 s, starts the
    // roll. Each round stores its new handle, so a stop reaches the latest one.
    clientReadyCoroutine = StartSequence(RecallClientReady(senderId, payload));
}

// The payload is taken by value because the caller's reference may be gone when the wait ends.
engine::Task<void> MyNetworkManager::RecallClientReady(std::uint64_t senderId,
                                                       FastBufferReader messagePayload) {
    co_await engine::Wait(kReadyRetrySeconds);
    OnRecieveClientReady(senderId, messagePayload);
}

void MyNetworkManager::OnRecieveMove(std::uint64_t senderId, FastBufferReader& payload) {
    (void)senderId;
    const std::string text = GetMsgString(payload);
    const std::optional<MoveMessage> move = MessageText::ParseMove(text);
    // Malformed text is logged even without a game, while a well-formed move without one is
    // dropped silently. The dice, cube and score receivers work alike.
    if (!move) {
        engine::Log::Info("Ignoring malformed move message: " + MessageText::Printable(text));
    } else if (gameScript != nullptr) {
        gameScript->DoMultiplayerMove(*move);
    }
}

void MyNetworkManager::OnRecieveDice(std::uint64_t senderId, FastBufferReader& payload) {
    (void)senderId;
    const std::string text = GetMsgString(payload);
    const std::optional<DiceMessage> dice = MessageText::ParseDice(text);
    if (!dice) {
        engine::Log::Info("Ignoring malformed dice message: " + MessageText::Printable(text));
    } else if (gameScript != nullptr) {
        gameScript->DoMultiplayerDice(*dice);
    }
}

void MyNetworkManager::OnRecieveCube(std::uint64_t senderId, FastBufferReader& payload) {
    (void)senderId;
    const std::string text = GetMsgString(payload);
    const std::optional<CubeMessage> cube = MessageText::ParseCube(text);
    if (!cube) {
        engine::Log::Info("Ignoring malformed cube message: " + MessageText::Printable(text));
    } else if (gameScript != nullptr) {
        gameScript->DoMultiplayerCube(*cube);
    }
}

void MyNetworkManager::OnRecieveScore(std::uint64_t senderId, FastBufferReader& payload) {
    (void)senderId;
    const std::string text = GetMsgString(payload);
    const std::optional<ScoreMessage> score = MessageText::ParseScore(text);
    if (!score) {
        engine::Log::Info("Ignoring malformed score message: " + MessageText::Printable(text));
    } else if (gameScript != nullptr) {
        // For a longer match the first score arrives before `StartGame` has been called, so the
        // game must accept it that early.
        gameScript->DoMultiplayerScore(*score);
    }
}

void MyNetworkManager::OnRecieveEmoji(std::uint64_t senderId, FastBufferReader& payload) {
    (void)senderId;
    int emojiIndex = 0;
    // Not a decimal number: ignored (Game also ignores numbers without a picture).
    if (gameScript != nullptr && MessageText::ParseInt(GetMsgString(payload), emojiIndex)) {
        gameScript->ShowEmoji(0, emojiIndex);
    }
}

}  // namespace bg
