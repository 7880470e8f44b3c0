/*
 * Stands between a device's network manager and its game, so that a dealt pair reaches DiceDealt
 * before the game's own controller. The cheat chosen at construction decides whether the pair is
 * passed on, swapped or held back. Some cheats ask for another deal whose answer comes back
 * through this same method, so the fields carry a throw's progress from one call to the next.
 */
#include "CheatingDevice.h"

#include <algorithm>
#include <utility>

namespace bg::testing {

namespace {

constexpr std::size_t kDealsAThrow = 5;

}  // namespace

CheatingDevice::CheatingDevice(GameDevice& device, Cheat cheat)
    : device_(device), game_(device.game), cheat_(cheat) {
    // The manager calls this object from now on, so it has to live as long as the device is
    // stepped.
    device.networkManager.gameScript = this;
}

void CheatingDevice::DiceDealt(int die0, int die1) {
    switch (cheat_) {
        case Cheat::LoadedDice:
            game_.Controller().DiceDealt(6, 6);
            return;
        case Cheat::BestOfFive:
            dealt_.push_back({die0, die1});
            if (dealt_.size() < kDealsAThrow) {
                device_.networkManager.Network()->RequestDeal();  // the next one comes here
                return;
            }
            {
                // The first of equal sums wins: of 3-4, 6-1 and 2-2 it takes 3-4.
                const auto best = *std::max_element(
                    dealt_.begin(), dealt_.end(),
                    [](const auto& a, const auto& b) { return a[0] + a[1] < b[0] + b[1]; });
                dealt_.clear();
                game_.Controller().DiceDealt(best[0], best[1]);
            }
            return;
        case Cheat::ExtraDeals:
            // Within the relay's rate, which the tests' clock never refills.
            for (std::size_t i = 1; i < kDealsAThrow && extraDealsLeft_ > 0; ++i) {
                --extraDealsLeft_;
                device_.services.transport.RequestDeal();
            }
            game_.Controller().DiceDealt(die0, die1);
            return;
        case Cheat::EarlyReveal:
            // After a throw of the opening roll this device may throw again next.
            if (!revealAsked_ && !game_.Match().firstRoll) {
                revealAsked_ = true;
                device_.services.transport.RequestReveal();
            }
            game_.Controller().DiceDealt(die0, die1);
            return;
        case Cheat::DealsAhead:
            // Reading the flag clears it, so one answer is kept per request. Dealt 3-1 it throws
            // 3-1; the 5-2 that follows is kept, and replaces whatever the next throw is dealt.
            if (std::exchange(aheadAwaited_, false)) {
                ahead_ = {die0, die1};  // kept for the next throw, known while moving now
                return;
            }
            {
                const std::array<int, 2> thrown = ahead_.value_or(std::array<int, 2>{die0, die1});
                game_.Controller().DiceDealt(thrown[0], thrown[1]);
            }
            // Set before asking, so the answer is recognised however soon it comes.
            aheadAwaited_ = true;
            device_.networkManager.Network()->RequestDeal();
            return;
    }
}

}  // namespace bg::testing
