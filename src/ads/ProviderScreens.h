// ProviderScreens: what the shipped providers show, each on a full-screen panel. The consent
// provider's form (a title, a short explanation and the two choices "Allow ads" and "No ads";
// the consent form on first start and the privacy-options form, which also says what the
// current choice is) closes once a choice is made and then reports it. The house ad is our
// own promotional picture (a backgammon board drawn from plain rectangles, the game's name
// and a line about its modes), an "Ad" badge, and a close button that appears only after a
// short delay.
#pragma once

#include <functional>
#include <string>

namespace bg::engine {
class Scene;
}

namespace bg {

class FullScreenPanel;

// Scene names of the screens and their buttons, for whoever needs to find them (tests, the
// automation interface).
inline constexpr const char* kConsentFormName = "ConsentForm";
inline constexpr const char* kConsentAllowButtonName = "ConsentAllowAdsButton";
inline constexpr const char* kConsentDenyButtonName = "ConsentNoAdsButton";
inline constexpr const char* kHouseAdName = "HouseAd";
inline constexpr const char* kHouseAdCloseButtonName = "HouseAdCloseButton";
inline constexpr const char* kConsentCloseButtonName = "ConsentCloseButton";

// The localisation keys of the screens' words (the game's language files hold them).
inline constexpr const char* kAdsInThisGameKey = "ads in this game";
inline constexpr const char* kAdsBeforeAMatchKey = "ads before a match";
inline constexpr const char* kAllowAdsQuestionKey = "allow ads question";
inline constexpr const char* kAllowAdsKey = "allow ads";
inline constexpr const char* kNoAdsKey = "no ads";
inline constexpr const char* kPrivacyOptionsKey = "privacy options";
inline constexpr const char* kAdsAllowedNowKey = "ads allowed now";
inline constexpr const char* kNoAdsNowKey = "no ads now";
inline constexpr const char* kChooseAgainKey = "choose again";
inline constexpr const char* kGameTitleKey = "game title";
inline constexpr const char* kHouseAdTaglineKey = "house ad tagline";
inline constexpr const char* kAdBadgeKey = "ad";
inline constexpr const char* kCloseKey = "close";

struct ConsentFormTexts {
    std::string title;
    std::string line1;
    std::string line2;
    std::string allow;  // the two choices
    std::string deny;
    std::string close;  // leaves the choice as it was (the privacy-options form only)
};

struct HouseAdTexts {
    std::string title;    // the game's name
    std::string tagline;  // a line about its modes
    std::string badge;    // marks the screen as an ad
    std::string close;
};

// Opens the consent form as a new top node; `onChoice(allowAds)` runs once, after it has
// closed. With `onClose`, the form also has a close button (answering the back key) that
// closes it without a choice and then runs `onClose`.
FullScreenPanel& OpenConsentForm(engine::Scene& scene, const ConsentFormTexts& texts,
                                 std::function<void(bool allowAds)> onChoice,
                                 std::function<void()> onClose = {});
// Opens the house ad as a new top node; `onCloseTapped` runs when the player taps the close
// button (whoever showed the ad then closes the panel).
FullScreenPanel& OpenHouseAd(engine::Scene& scene, float closeDelaySeconds,
                             const HouseAdTexts& texts, std::function<void()> onCloseTapped);

}  // namespace bg
