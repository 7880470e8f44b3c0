// MyNetworkManager, playing again: for kPlayAgainSeconds after a won match each player may
// press "Play again" (the Again message tells the other device). Once both have, the host
// makes a new private match and sends its join code over the won match's connection; the
// joining device joins it, and the new match starts as any online match, with its own seed
// and so a fresh dice commitment. A player who pressed and is not answered in time, or whose
// opponent leaves, returns to the menu.
#include <algorithm>

#include "engine/Log.h"
#include "engine/Wait.h"
#include "game/MatchController.h"
#include "game/online/MessageText.h"
#include "game/online/MyNetworkManager.h"

namespace bg {

namespace {

constexpr float kPlayAgainSeconds = 30.0f;
constexpr const char* kPressed = "1";
constexpr std::size_t kMaxJoinCodeLength = 16;

bool IsJoinCode(const std::string& text) {
    return !text.empty() && text.size() <= kMaxJoinCodeLength &&
           std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

}  // namespace

void MyNetworkManager::OpenPlayAgain() {
    playAgain_ = PlayAgainStep::Open;
    playAgainHere_ = false;
    playAgainThere_ = false;
    playAgainWindow_ = StartSequence(ClosePlayAgainLater());
}

engine::Task<void> MyNetworkManager::ClosePlayAgainLater() {
    co_await engine::Wait(kPlayAgainSeconds);
    ClosePlayAgain();
}

void MyNetworkManager::ClosePlayAgain() {
    if (playAgain_ != PlayAgainStep::Open) {
        return;
    }
    playAgain_ = PlayAgainStep::Closed;
    if (playAgainWindow_) {
        playAgainWindow_->Stop();
    }
    if (playAgainHere_ && gameScript != nullptr) {
        gameScript->BackButtonPressed();  // not answered: to the menu, as after any match
    }
}

bool MyNetworkManager::PlayAgain() {
    if (playAgain_ != PlayAgainStep::Open) {
        return playAgain_ != PlayAgainStep::Closed;
    }
    if (!playAgainHere_) {
        playAgainHere_ = true;
        SendNetworkMessage(againMsgId, kPressed);
    }
    if (playAgainThere_) {
        StartNewMatch();
    }
    return true;
}

void MyNetworkManager::OnRecieveAgain(std::uint64_t senderId, FastBufferReader& payload) {
    (void)senderId;
    const std::string text = GetMsgString(payload);
    if (text == kPressed) {
        if (playAgain_ == PlayAgainStep::Open) {
            playAgainThere_ = true;
            if (playAgainHere_) {
                StartNewMatch();
            }
        }
    } else if (playAgain_ == PlayAgainStep::Agreed && !IsServer() && IsJoinCode(text)) {
        playAgain_ = PlayAgainStep::Joining;
        JoinAgain(text);
    } else {
        engine::Log::Info("Ignoring an unexpected play-again message: " +
                          MessageText::Printable(text));
    }
}

void MyNetworkManager::StartNewMatch() {
    if (playAgainWindow_) {
        playAgainWindow_->Stop();
    }
    playAgain_ = PlayAgainStep::Agreed;
    // The new match's opening handshake starts afresh.
    StopClientReadyCoroutine();
    serverReady = false;
    clientReadyHeard_ = false;
    if (gameScript != nullptr) {
        gameScript->StartRematch();
    }
    if (IsServer()) {
        HostAgain([this](const std::string& code) {
            playAgain_ = PlayAgainStep::Joining;
            SendNetworkMessage(againMsgId, code);
        });
    }
}

bool MyNetworkManager::PlayAgainEnded() {
    switch (playAgain_) {
        case PlayAgainStep::Joining:
            return true;  // the won match's connection closing as the new match is made
        case PlayAgainStep::Agreed:
            // The other device left before the new match was made: to the menu.
            playAgain_ = PlayAgainStep::Closed;
            if (gameScript != nullptr) {
                gameScript->BackButtonPressed();
            }
            return true;
        case PlayAgainStep::Open:
            ClosePlayAgain();  // nobody to play again with
            return false;
        case PlayAgainStep::Closed:
            return false;
    }
    return false;
}

}  // namespace bg
