// MyNetworkManager, the dice dealt by the relay: the requests for this device's throws, the
// deals as they come, and at the match's end the revealed seed against which every deal of
// the match is checked.
#include "engine/Log.h"
#include "game/MatchController.h"
#include "game/online/MyNetworkManager.h"

namespace bg {

void MyNetworkManager::RequestDice() {
    NetworkManager* network = Network();
    if (network == nullptr) {
        return;
    }
    if (network->Deals().Revealed()) {
        // This device ends the dealing only once its match is over: the other device did.
        engine::Log::Error("The other device had the dice revealed during the match");
        ReportBrokenRules();
        return;
    }
    network->RequestDeal();
}

void MyNetworkManager::OnDiceDealt(const DealLedger::Dice& dice) {
    if (gameScript != nullptr) {
        gameScript->DiceDealt(dice[0], dice[1]);
    }
}

void MyNetworkManager::ForgetOpponentDeals() {
    // The other device's throw comes only after it has had this message.
    if (NetworkManager* network = Network()) {
        network->Deals().OwnActionSent();
    }
}

std::optional<std::array<int, 2>> MyNetworkManager::TakeOpponentDice() {
    NetworkManager* network = Network();
    return network != nullptr ? network->Deals().TakeOtherFirstDeal() : std::nullopt;
}

void MyNetworkManager::ReportBrokenRules() {
    StopClientReadyCoroutine();
    Leave();
    if (gameScript != nullptr && !gameScript->IsGameFinished()) {
        gameScript->ShowRulesBroken();
    }
}

void MyNetworkManager::EndDealing() {
    if (keeper_ != nullptr) {
        keeper_->Forget();  // the match is won: nothing to go back into
    }
    OpenPlayAgain();
    NetworkManager* network = Network();
    if (network == nullptr) {
        return;
    }
    network->EndDealing();
    if (network->Deals().Revealed()) {
        CheckDeals();  // the other device's match ended first
    }
}

void MyNetworkManager::OnSeedRevealed() {
    const DealLedger& deals = Network()->Deals();
    if (deals.OwnDealAwaited()) {
        // No deal can follow a reveal, and this device's throw waits for one.
        engine::Log::Error("The other device had the dice revealed during this device's throw");
        ReportBrokenRules();
    } else if (deals.EndedHere()) {
        CheckDeals();
    }
}

void MyNetworkManager::CheckDeals() {
    if (const auto failure = Network()->Deals().Check()) {
        engine::Log::Error("The dice of the match could not be verified: " + *failure);
    } else if (gameScript != nullptr) {
        gameScript->ShowDiceVerified();
    }
}

}  // namespace bg
