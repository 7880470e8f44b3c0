// One loaded full-screen ad. The ad SDK hands it over when a load succeeds; the game shows it
// at most once, listens for its closed notification and destroys it afterwards.
#pragma once

#include <functional>

namespace bg {

class InterstitialAd {
public:
    using ListenerId = int;

    virtual ~InterstitialAd() = default;

    // Whether the ad can be put on screen now (loaded, not shown yet, not destroyed).
    virtual bool CanShowAd() const = 0;
    virtual void Show() = 0;
    // The closed notification fires on the main thread when the user dismisses the ad.
    virtual ListenerId AddClosedListener(std::function<void()> listener) = 0;
    virtual void RemoveClosedListener(ListenerId id) = 0;
    // Releases the ad; afterwards it cannot be shown and notifies nobody.
    virtual void Destroy() = 0;
};

}  // namespace bg
