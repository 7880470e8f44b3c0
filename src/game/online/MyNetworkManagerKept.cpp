// MyNetworkManager, the online match kept across runs: before any frame of this device leaves
// for the relay, the match, the session and the seat are kept (OnlineMatchKeeper), and a
// restarted process goes back into the match and takes its seat back.
#include "engine/Log.h"
#include "game/MatchController.h"
#include "game/online/MyNetworkManager.h"

namespace bg {

void MyNetworkManager::KeepMatchesIn(platform::SaveStore& store) {
    keeper_ = std::make_unique<OnlineMatchKeeper>(store);
}

void MyNetworkManager::Rejoin(KeptOnlineMatch kept) {
    SavedOnlineMatch match = std::move(kept.game);
    if (!ResumeSession(std::move(kept.session))) {
        engine::Log::Error("The kept online match could not be gone back into");
        keeper_->Forget();
        return;
    }
    engine::Log::Info("Going back into the online match; taking the seat back");
    rejoining_ = true;
    gameScript->ResumeOnlineMatch(std::move(match));
    if (kept.clientReadyHeard) {
        FastBufferReader none("");
        OnRecieveClientReady(opponentId, none);  // the wait for this device's own opening
    }
}

void MyNetworkManager::OnLinkChanged(RelayTransport::LinkState state) {
    if (state == RelayTransport::LinkState::Linked) {
        rejoining_ = false;
    }
}

void MyNetworkManager::BeforeSending() {
    if (keeper_ == nullptr || gameScript == nullptr) {
        return;
    }
    std::optional<SavedOnlineMatch> match = gameScript->OnlineMatchToKeep();
    std::optional<KeptSession> session = match ? KeepSession() : std::nullopt;
    if (!session) {
        keeper_->Forget();
        return;
    }
    keeper_->Keep(KeptOnlineMatch{std::move(*session), clientReadyHeard_, std::move(*match)});
}

void MyNetworkManager::Leave() {
    if (keeper_ != nullptr) {
        keeper_->Forget();
    }
    OnLobbyLeft();
}

}  // namespace bg
