/*
 * Tracks a single showing with two flags and a borrowed view pointer. shown_ is never cleared, so
 * closing the view does not make the ad showable again, while view_ is set only between Show and
 * RemoveView. The object must be owned by a shared_ptr, because Show and OnCloseTapped take
 * references to it through enable_shared_from_this.
 */
#include "ads/HouseInterstitialAd.h"

#include <utility>

#include "ads/FullScreenPanel.h"
#include "ads/ProviderScreens.h"

namespace bg {

HouseInterstitialAd::HouseInterstitialAd(engine::Scene& scene, float closeDelaySeconds,
                                         AdLanguage language)
    : scene_(scene), closeDelaySeconds_(closeDelaySeconds), language_(std::move(language)) {}

bool HouseInterstitialAd::CanShowAd() const {
    return !shown_ && !destroyed_;
}

void HouseInterstitialAd::Show() {
    if (!CanShowAd()) {
        return;
    }
    shown_ = true;
    // The view may outlive this ad's owner's interest in it; it only calls back while the ad
    // still exists.
    std::weak_ptr<HouseInterstitialAd> self = weak_from_this();
    const HouseAdTexts texts{.title = language_.Text(kGameTitleKey),
                             .tagline = language_.Text(kHouseAdTaglineKey),
                             .badge = language_.Text(kAdBadgeKey),
                             .close = language_.Text(kCloseKey)};
    view_ = &OpenHouseAd(scene_, closeDelaySeconds_, texts, [self] {
        if (auto ad = self.lock()) {
            ad->OnCloseTapped();
        }
    });
}

InterstitialAd::ListenerId HouseInterstitialAd::AddClosedListener(std::function<void()> listener) {
    return static_cast<ListenerId>(closed_.Subscribe(std::move(listener)));
}

void HouseInterstitialAd::RemoveClosedListener(ListenerId id) {
    closed_.Unsubscribe(static_cast<engine::Signal<>::Id>(id));
}

void HouseInterstitialAd::Destroy() {
    if (destroyed_) {
        return;
    }
    destroyed_ = true;
    // Listeners go first, so destroying an ad that is still on screen notifies nobody.
    closed_.Clear();
    RemoveView();
}

void HouseInterstitialAd::OnCloseTapped() {
    if (view_ == nullptr) {
        return;
    }
    // The view goes before the listeners run: InterstitialFlow calls Destroy from inside this
    // notification, and its RemoveView then finds view_ null and does nothing.
    RemoveView();
    // Kept alive through the notification: a listener usually drops the last reference.
    auto keepAlive = shared_from_this();
    closed_.Raise();
}

void HouseInterstitialAd::RemoveView() {
    if (view_ != nullptr) {
        view_->Close();
        view_ = nullptr;
    }
}

}  // namespace bg
