// InterstitialBreaks: the game's ad breaks (AdBreaks) over the ads layer's interstitial flow,
// so that the game waits for an interstitial without knowing the ads or the online side.
#pragma once

#include "ads/InterstitialFlow.h"
#include "game/AdBreaks.h"

namespace bg {

class InterstitialBreaks final : public AdBreaks {
public:
    explicit InterstitialBreaks(InterstitialFlow& flow) : flow_(flow) {}

    engine::Task<void> ShowInterstitial(bool go2menu) override {
        return flow_.ShowInterstitial(go2menu);
    }
    bool PrivacyOptionsRequired() const override { return flow_.PrivacyOptionsRequired(); }

private:
    InterstitialFlow& flow_;
};

}  // namespace bg
