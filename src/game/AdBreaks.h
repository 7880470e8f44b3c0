// AdBreaks: the interstitial ads the game waits for: before a match started on this device,
// and at the end of every return to the menu. Implemented by the online match component over
// the ad flow; a game without ads completes every wait at once.
#pragma once

#include "engine/Task.h"

namespace bg {

class AdBreaks {
public:
    virtual ~AdBreaks() = default;
    // Shows a loaded interstitial and completes when the player has closed it; completes at
    // once when none can be shown. `go2menu`: on the way back to the menu (true) or before
    // a local match (false).
    virtual engine::Task<void> ShowInterstitial(bool go2menu) = 0;
    // The consent service requires the privacy-options button in the top menu.
    virtual bool PrivacyOptionsRequired() const = 0;
};

}  // namespace bg
