// One house ad, handed out by HouseAdSdk when a load succeeds. Shown once: Show opens the
// full-screen house ad (ProviderScreens); the player's tap on its close button removes the view and
// raises the closed notification. Destroy removes the view (if shown) and silences the ad.
#pragma once

#include <memory>

#include "ads/AdLanguage.h"
#include "ads/InterstitialAd.h"
#include "engine/Scene.h"
#include "engine/Signal.h"

namespace bg {

class FullScreenPanel;

class HouseInterstitialAd : public InterstitialAd,
                            public std::enable_shared_from_this<HouseInterstitialAd> {
public:
    HouseInterstitialAd(engine::Scene& scene, float closeDelaySeconds, AdLanguage language = {});

    bool CanShowAd() const override;
    void Show() override;
    ListenerId AddClosedListener(std::function<void()> listener) override;
    void RemoveClosedListener(ListenerId id) override;
    void Destroy() override;

    // The view while the ad is on screen, else null.
    FullScreenPanel* View() const { return view_; }

private:
    void OnCloseTapped();
    void RemoveView();

    engine::Scene& scene_;
    float closeDelaySeconds_;
    AdLanguage language_;
    engine::Signal<> closed_;
    FullScreenPanel* view_ = nullptr;
    bool shown_ = false;
    bool destroyed_ = false;
};

}  // namespace bg
