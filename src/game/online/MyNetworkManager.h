#pragma once
// MyNetworkManager: the online match component of the scene, the game's side of the online
// session. Turns the session's events into texts on the loading screen and message screens,
// ends a match whose opponent has gone, and carries the six match messages between the two
// devices (MatchMessage below). It is how `Game` reaches the other device (MatchMessenger),
// the relay's dice (DiceDealing) and the session (OnlineSession); what it tells the game
// goes through MatchController. The advertising is the ad flow's (`adFlow`, owned by the
// ads layer): this component requests consent at start, releases the interstitial at quit,
// and its advertising operations are thin calls to the flow.
//
// The relay deals the dice: this device's throw asks it for them, the other device's throw
// must carry the first deal that device asked for once its turn could begin, and once a won
// match is over the relay's revealed seed proves every deal of it. A device that throws
// what it was not dealt, or ends the dealing while the match goes on, broke the rules: the
// match is left as when the opponent leaves.
//
// Received texts come from another device, never trusted: the move and dice texts are read
// here (MessageText), one not of its message's form is logged and ignored, and the game
// checks what a well-formed one says.
//
// The online match being played is kept across runs (OnlineMatchKeeper, in the store the game
// gives): before any frame of this device leaves for the relay, the match, the session and
// the seat are saved, so a process killed at any moment and started again goes back into the
// match at its start and takes its seat back within the grace; when the relay refuses the
// seat (the grace ran out, the match is gone) the game says the match could not be rejoined.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "ads/InterstitialFlow.h"
#include "engine/SequenceHandle.h"
#include "engine/Task.h"
#include "game/DiceDealing.h"
#include "game/MatchMessenger.h"
#include "game/OnlineSession.h"
#include "game/online/OnlineMatchKeeper.h"
#include "online/MyNetworkManagerBase.h"

namespace bg {

class LanguageHelper;
class MatchController;

class MyNetworkManager : public MyNetworkManagerBase,
                         public MatchMessenger,
                         public DiceDealing,
                         public OnlineSession {
public:
    // The match messages; each value is the message's name on the wire ("1" to "8"). 7 and 8
    // are match play's (the lobby's match protocol version 2, MatchmakingService).
    enum class MatchMessage {
        PlayGame = 1,    // host -> joining device: the host's name; the joining device starts
        PlayerName = 2,  // joining device -> host: its name; the host starts
        Ready = 3,       // joining device -> host: its opening has ended ("1", never read)
        Move = 4,        // the mover's chosen move: sender mark "---" index in the move list
        Dice = 5,        // the thrower's dice: sender mark "---" die 0 "---" die 1
        Emoji = 6,       // an emoji number in decimal, either way
        Cube = 7,        // match play: sender mark "---" "double", "take" or "pass"
        Score = 8,       // host -> joining device: length "---" points "---" points, before
                         // a match's start (0-0; none for a single game) and as each later
                         // game begins
        Again = 9,       // after the match: "1", this player plays again; then, once both
                         // have, host -> joining device: the new match's join code
    };
    static std::string WireName(MatchMessage message);

    explicit MyNetworkManager(InterstitialFlow& flow) : adFlow(flow) {}

    MatchController* gameScript = nullptr;
    // The game's texts, for the session's messages and the default names.
    LanguageHelper* texts = nullptr;

    // ---- Match messages
    bool serverReady = false;
    const std::string playGameMsgId = WireName(MatchMessage::PlayGame);
    const std::string playerNameMsgId = WireName(MatchMessage::PlayerName);
    const std::string readyMsgId = WireName(MatchMessage::Ready);
    const std::string moveMsgId = WireName(MatchMessage::Move);
    const std::string diceMsgId = WireName(MatchMessage::Dice);
    const std::string emojiMsgId = WireName(MatchMessage::Emoji);
    const std::string cubeMsgId = WireName(MatchMessage::Cube);
    const std::string scoreMsgId = WireName(MatchMessage::Score);
    const std::string againMsgId = WireName(MatchMessage::Again);
    std::optional<engine::SequenceHandle> clientReadyCoroutine;

    void SendClientReady() override;
    void SendServerReady() override;
    void SendMove(const MoveMessage& move) override;
    void SendDice(const DiceMessage& dice) override;
    void SendCube(const CubeMessage& cube) override;
    void SendScore(const ScoreMessage& score) override;
    bool IsServer() const override;
    void SendEmoji(int emojiIndex) override;
    void RequestDice() override;
    std::optional<std::array<int, 2>> TakeOpponentDice() override;
    void ReportBrokenRules() override;
    void EndDealing() override;
    void StopClientReadyCoroutine();
    void SetPlayerNames(std::string player1NameString, std::string player2NameString);

    void OnRecievePlayGame(std::uint64_t senderId, FastBufferReader& payload);
    void OnRecieveClientName(std::uint64_t senderId, FastBufferReader& payload);
    void OnRecieveClientReady(std::uint64_t senderId, FastBufferReader& payload);
    void OnRecieveMove(std::uint64_t senderId, FastBufferReader& payload);
    void OnRecieveCube(std::uint64_t senderId, FastBufferReader& payload);
    void OnRecieveScore(std::uint64_t senderId, FastBufferReader& payload);
    void OnRecieveDice(std::uint64_t senderId, FastBufferReader& payload);
    void OnRecieveEmoji(std::uint64_t senderId, FastBufferReader& payload);
    void OnRecieveAgain(std::uint64_t senderId, FastBufferReader& payload);
    engine::Task<void> RecallClientReady(std::uint64_t senderId, FastBufferReader messagePayload);

    // ---- Session
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void NetworkEvent(NetworkEvents n) override;
    void OnClientDisconnect(std::uint64_t playerId) override;
    void OnPeerAway(std::uint64_t playerId, double graceSeconds) override;
    void OnPeerBack(std::uint64_t playerId) override;
    void OnDiceDealt(const DealLedger::Dice& dice) override;
    void OnSeedRevealed() override;
    void ShowJoinCode(const std::string& joinCode) override;
    void ShowErrorMessage(const std::string& s);
    void LeaveGame();
    void StartSession(bool isLan, const std::string& code, int matchLength) override;
    void LeaveSession() override;
    bool PlayAgain() override;
    void KeepMatchesIn(platform::SaveStore& store) override;
    void OnLinkChanged(RelayTransport::LinkState state) override;
    void BeforeSending() override;

    // ---- Advertising and consent: the ad flow does the work (one without SDKs: no ads)
    InterstitialFlow& adFlow;

    void RequestAdConsent() { adFlow.RequestAdConsent(); }
    void OnConsentInfoUpdated(const std::optional<FormError>& error) {
        adFlow.OnConsentInfoUpdated(error);
    }
    void InitializeAds() { adFlow.InitializeAds(); }
    void RequestInterstitial() { adFlow.RequestInterstitial(); }
    void DestroyInterstitial() { adFlow.DestroyInterstitial(); }
    engine::Task<void> ShowInterstitial(bool go2menu) { return adFlow.ShowInterstitial(go2menu); }
    void HandleOnAdClosed() { adFlow.HandleOnAdClosed(); }
    void AdClosed() { adFlow.AdClosed(); }
    bool PrivacyOptionsRequired() const { return adFlow.PrivacyOptionsRequired(); }

private:
    using Receiver = void (MyNetworkManager::*)(std::uint64_t, FastBufferReader&);
    void AddReceiver(const std::string& name, Receiver receiver);
    std::string StoredName() const;
    // This device sends its throw or a move: no deal the other device has asked for so far
    // counts for its next throw.
    void ForgetOpponentDeals();
    // The won match's deals against the revealed seed: the mark when they hold, else logged.
    void CheckDeals();
    // Leaves the session (OnLobbyLeft); the match is no longer kept.
    void Leave();
    // At the start: goes back into the match `kept` (its seat taken back), when it can.
    void Rejoin(KeptOnlineMatch kept);

    // Playing again (MyNetworkManagerAgain.cpp): for kPlayAgainSeconds after the match's end.
    enum class PlayAgainStep {
        Closed,
        Open,     // either player may press "Play again"
        Agreed,   // both have: the host makes the new match, the joining device awaits its code
        Joining,  // the new match's connection is being made: the won match's closing is
                  // no one leaving
    };
    void OpenPlayAgain();
    engine::Task<void> ClosePlayAgainLater();
    void StartNewMatch();
    void ClosePlayAgain();
    // The won match's session ended: true when that is part of playing again (or ends it).
    bool PlayAgainEnded();

    std::unique_ptr<OnlineMatchKeeper> keeper_;
    PlayAgainStep playAgain_ = PlayAgainStep::Closed;
    bool playAgainHere_ = false;   // this player pressed "Play again"
    bool playAgainThere_ = false;  // the other player did
    std::optional<engine::SequenceHandle> playAgainWindow_;
    // The host heard the joining device's opening end, and waits for its own (saved).
    bool clientReadyHeard_ = false;
    // Since this start went back into a kept match, until its seat is taken back.
    bool rejoining_ = false;
};

}  // namespace bg
