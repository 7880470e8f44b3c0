// The advertising and consent settings: the interstitial ad unit, the two test devices, the
// privacy-policy page, and the knobs of the house-ad and consent providers. Defaults come from
// the build (CMake cache variables of the same names); each can be overridden by an
// environment variable of the same name when the game starts. The privacy-policy page is the
// online service's own (its address + "/privacy") unless the build or the environment names
// another.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bg {

struct AdSettings {
    std::string interstitialAdUnitId;
    std::array<std::string, 2> testDeviceIds;
    std::string privacyPolicyUrl;  // empty: the service's own page
    // Seconds a house-ad load takes before it completes.
    double houseAdLoadSeconds = 0;
    // Share of house-ad loads that fail, 0..1.
    double houseAdFailureRate = 0;
    // Seconds a house ad stays on screen before its close button appears.
    double houseAdCloseDelaySeconds = 0;
    // Whether the user's region requires a privacy-options entry point.
    bool privacyOptionsRequired = false;

    // The page the privacy button opens: privacyPolicyUrl when it is set, else the page of
    // the service at `serviceAddress` in the language `languageCode`.
    std::string PrivacyPolicyAddress(std::string_view serviceAddress,
                                     std::string_view languageCode) const;

    // Looks up one environment variable; returns null when it is not set.
    using Lookup = std::function<const char*(const char* name)>;

    // The build's values with the overrides found through `lookup` applied. A value that does
    // not parse (or a privacy page that is not an http(s) address) keeps the build's value
    // and is named in `rejected`.
    static AdSettings Load(const Lookup& lookup, std::vector<std::string>* rejected = nullptr);
    // The build's values with the process environment applied.
    static AdSettings FromEnvironment(std::vector<std::string>* rejected = nullptr);
    // The build's values alone.
    static AdSettings BuildDefaults();
};

}  // namespace bg
