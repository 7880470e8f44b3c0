#include "CheatingDevice.h"

#include <algorithm>

namespace bg::testing {

namespace {

constexpr std::size_t kDealsAThrow = 5;

}  // namespace

CheatingDevice::CheatingDevice(GameDevice& device, Cheat cheat)
    : device_(device), game_(device.game), cheat_(cheat) {
    device.networkManager.gameScript = this;
}

void CheatingDevice::DiceDealt(int die0, int die1) {
    switch (cheat_) {
        case Cheat::LoadedDice:
            game_.DiceDealt(6, 6);
            return;
        case Cheat::BestOfFive:
            dealt_.push_back({die0, die1});
            if (dealt_.size() < kDealsAThrow) {
                device_.networkManager.Network()->RequestDeal();  // the next one comes here
                return;
            }
            {
                const auto best = *std::max_element(
                    dealt_.begin(), dealt_.end(),
                    [](const auto& a, const auto& b) { return a[0] + a[1] < b[0] + b[1]; });
                dealt_.clear();
                game_.DiceDealt(best[0], best[1]);
            }
            return;
        case Cheat::ExtraDeals:
            for (std::size_t i = 1; i < kDealsAThrow; ++i) {
                device_.services.transport.RequestDeal();
            }
            game_.DiceDealt(die0, die1);
            return;
        case Cheat::EarlyReveal:
            // After a throw of the opening roll this device may throw again next.
            if (!revealAsked_ && !game_.Match().firstRoll) {
                revealAsked_ = true;
                device_.services.transport.RequestReveal();
            }
            game_.DiceDealt(die0, die1);
            return;
    }
}

}  // namespace bg::testing
