#pragma once
// MyNetworkManager: the online component of the scene. Turns the session's events into
// texts on the loading screen and message screens, ends a match whose opponent has gone,
// and carries the six match messages between the two devices: play game "1", player name
// "2", ready "3", move "4", dice "5", emoji "6". It also holds the advertising members
// (their own section below, implemented in MyNetworkManagerAds.cpp).
//
// Received texts come from another device: a malformed one is ignored, never trusted.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdSdk.h"
#include "ads/ConsentSdk.h"
#include "ads/InterstitialAd.h"
#include "engine/SequenceHandle.h"
#include "engine/Task.h"
#include "game/MatchMessenger.h"
#include "online/MyNetworkManagerBase.h"

namespace bg {

class Game;

class MyNetworkManager : public MyNetworkManagerBase, public MatchMessenger {
public:
    Game* gameScript = nullptr;

    // ---- Match messages
    bool serverReady = false;
    const std::string playGameMsgId = "1";
    const std::string playerNameMsgId = "2";
    const std::string readyMsgId = "3";
    const std::string moveMsgId = "4";
    const std::string diceMsgId = "5";
    const std::string emojiMsgId = "6";
    std::optional<engine::SequenceHandle> clientReadyCoroutine;

    void SendClientReady();
    void SendServerReady();
    void SendMove(const std::string& move) override;
    void SendDice(const std::string& dice) override;
    bool IsServer() const override;
    void SendEmoji(int emojiIndex);
    void StopClientReadyCoroutine();
    void SetPlayerNames(std::string player1NameString, std::string player2NameString);

    void OnRecievePlayGame(std::uint64_t senderId, FastBufferReader& payload);
    void OnRecieveClientName(std::uint64_t senderId, FastBufferReader& payload);
    void OnRecieveClientReady(std::uint64_t senderId, FastBufferReader& payload);
    void OnRecieveMove(std::uint64_t senderId, FastBufferReader& payload);
    void OnRecieveDice(std::uint64_t senderId, FastBufferReader& payload);
    void OnRecieveEmoji(std::uint64_t senderId, FastBufferReader& payload);
    engine::Task<void> RecallClientReady(std::uint64_t senderId, FastBufferReader messagePayload);

    // ---- Session
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void NetworkEvent(NetworkEvents n) override;
    void OnClientDisconnect(std::uint64_t playerId) override;
    void ShowJoinCode(const std::string& joinCode) override;
    void ShowErrorMessage(const std::string& s);
    void LeaveGame();

    // ---- Advertising and consent (MyNetworkManagerAds.cpp; maintained by ads) ----
    // The two SDKs and the ad settings, handed in by AdServices::Install. With no SDK there
    // are no ads: every ShowInterstitial continues at once.
    AdSdk* adSdk = nullptr;
    ConsentSdk* consentSdk = nullptr;
    std::string interstitialAdUnitId;
    std::vector<std::string> testDeviceIds;
    // The loaded interstitial ready to be shown; none before the first load completes, after
    // a failed load and once destroyed.
    std::shared_ptr<InterstitialAd> interstitial;
    // What the close of the current interstitial leads to: true = the top menu, false = the
    // match starts.
    bool go2menu = false;
    // An interstitial is on screen; the app-pause rule reads it.
    bool showingAd = false;

    void RequestAdConsent();
    void OnConsentInfoUpdated(const std::optional<FormError>& error);
    void InitializeAds();
    void RequestInterstitial();
    void DestroyInterstitial();
    void ShowInterstitial(bool go2menu);
    void HandleOnAdClosed();
    void AdClosed();

private:
    void OnConsentFormDone(const std::optional<FormError>& formError);
    void OnInterstitialLoaded(std::shared_ptr<InterstitialAd> ad,
                              const std::optional<LoadAdError>& error);
    void ShowPrivacyOptionsButtonIfRequired();
    InterstitialAd::ListenerId adClosedListener_ = 0;

public:
    // ---- end advertising and consent ----

private:
    using Receiver = void (MyNetworkManager::*)(std::uint64_t, FastBufferReader&);
    void AddReceiver(const std::string& name, Receiver receiver);
    std::string StoredName() const;
};

}  // namespace bg
