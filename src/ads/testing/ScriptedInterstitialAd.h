// Test double of one loaded interstitial: records shows and destruction and lets the test
// play the user closing it.
#pragma once

#include <functional>
#include <map>

#include "ads/InterstitialAd.h"

namespace bg {

class ScriptedInterstitialAd : public InterstitialAd {
public:
    // What CanShowAd answers while the ad is neither shown nor destroyed.
    bool showable = true;

    int showCount = 0;
    bool destroyed = false;

    bool CanShowAd() const override;
    void Show() override;
    ListenerId AddClosedListener(std::function<void()> listener) override;
    void RemoveClosedListener(ListenerId id) override;
    void Destroy() override;

    // The user dismisses the ad: every closed listener runs.
    void Close();
    int ClosedListenerCount() const { return static_cast<int>(closedListeners_.size()); }

private:
    std::map<ListenerId, std::function<void()>> closedListeners_;
    ListenerId nextListenerId_ = 1;
};

}  // namespace bg
