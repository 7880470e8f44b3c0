/*
 * Builds the ad settings from compiled-in defaults and overlays them with named text values,
 * normally environment variables. Load starts with BuildDefaults, then puts each value found
 * through a parser or validity check before it touches a field. A value that fails leaves the
 * default in place and its name goes to the caller's list. PrivacyPolicyAddress later combines the
 * resulting settings with the service address and language.
 */
#include "ads/AdSettings.h"

#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "ads/AdBuildSettings.h"

namespace bg {
namespace {

std::optional<double> ParseNumber(std::string_view text, double min, double max) {
    // strtod on a copy (the browser build's library has no floating-point from_chars); a
    // sign, blanks or anything after the number make it no number.
    const std::string copy(text);
    // The first character must be a digit or a point because strtod itself would skip leading
    // blanks and accept signs, "inf" and "nan".
    if (copy.empty() || !(std::isdigit(static_cast<unsigned char>(copy[0])) || copy[0] == '.')) {
        return std::nullopt;
    }
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    // strtod must have used the whole text: "1.5" passes, while "1.5s" stops at the "s" and fails.
    // Both limits are inclusive, and the negated form also turns away a NaN.
    if (end != copy.c_str() + copy.size() || !(value >= min && value <= max)) {
        return std::nullopt;
    }
    return value;
}

// Only these exact spellings count; "True" or "yes" gives no value, which Load treats as a
// rejected override.
std::optional<bool> ParseBool(std::string_view text) {
    if (text == "1" || text == "ON" || text == "on" || text == "true" || text == "TRUE") {
        return true;
    }
    if (text == "0" || text == "OFF" || text == "off" || text == "false" || text == "FALSE") {
        return false;
    }
    return std::nullopt;
}

// Identifiers are printable and short; anything else is not an identifier we configured.
bool IsPlainIdentifier(std::string_view text) {
    if (text.empty() || text.size() > 200) {
        return false;
    }
    for (const char c : text) {
        // The cast matters: passing a negative char to isgraph is undefined behaviour.
        if (!std::isgraph(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

// The privacy page is handed to the system's browser opener, so only web addresses pass:
// no other schemes (file:, javascript:), no leading '-' that a launcher could read as an
// option, no spaces or control characters.
bool IsWebAddress(std::string_view text) {
    const bool http = text.starts_with("http://") || text.starts_with("https://");
    // The length 7 also stands when neither scheme matches, where `http` is already false. A bare
    // scheme fails because something must follow it, and the match is case-sensitive.
    const std::size_t schemeLength = text.starts_with("https://") ? 8 : 7;
    return http && text.size() > schemeLength && IsPlainIdentifier(text);
}

// A language code as the game's files name them: a few ASCII letters, perhaps a region.
bool IsLanguageCode(std::string_view code) {
    if (code.empty() || code.size() > 12) {
        return false;
    }
    for (const char c : code) {
        // Letters and hyphens need no escaping in a query string, so the code can be appended as
        // it is: "pt-BR" passes, "pt_BR" does not.
        if (!std::isalpha(static_cast<unsigned char>(c)) && c != '-') {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string AdSettings::PrivacyPolicyAddress(std::string_view serviceAddress,
                                             std::string_view languageCode) const {
    // A configured page wins outright and is returned unchanged, without a language parameter.
    if (!privacyPolicyUrl.empty()) {
        return privacyPolicyUrl;
    }
    std::string address(serviceAddress);
    // Drops every trailing slash so that the path appended below starts with exactly one.
    while (!address.empty() && address.back() == '/') {
        address.pop_back();
    }
    address += "/privacy";
    // An unusable language code costs only the parameter; the page address is still returned.
    if (IsLanguageCode(languageCode)) {
        address += "?lang=" + std::string(languageCode);
    }
    return address;
}

AdSettings AdSettings::BuildDefaults() {
    namespace b = ad_build_settings;
    AdSettings s;
    s.interstitialAdUnitId = b::kInterstitialAdUnitId;
    // Load overrides these entries by index 0 and 1, so both must exist.
    s.testDeviceIds = {b::kTestDeviceId1, b::kTestDeviceId2};
    s.privacyPolicyUrl = b::kPrivacyPolicyUrl;
    s.houseAdLoadSeconds = b::kHouseAdLoadSeconds;
    s.houseAdFailureRate = b::kHouseAdFailureRate;
    s.houseAdCloseDelaySeconds = b::kHouseAdCloseDelaySeconds;
    s.privacyOptionsRequired = b::kPrivacyOptionsRequired;
    return s;
}

AdSettings AdSettings::Load(const Lookup& lookup, std::vector<std::string>* rejected) {
    AdSettings s = BuildDefaults();
    const auto override = [&](const char* name, auto&& apply) {
        // An empty lookup function acts like one that finds nothing, leaving all defaults.
        const char* value = lookup ? lookup(name) : nullptr;
        // The order of the tests matters: an unset variable is never reported, and `apply` runs
        // before the list is checked, so overrides work even when the caller passes no list.
        if (value != nullptr && !apply(std::string_view(value)) && rejected != nullptr) {
            rejected->push_back(name);
        }
    };
    // Makes a setter that writes the field only after the check passes. It refers to a field of
    // the local `s`, so it must be used before Load returns.
    const auto text = [](std::string& field, bool (*valid)(std::string_view)) {
        return [&field, valid](std::string_view v) {
            if (!valid(v)) {
                return false;
            }
            field = std::string(v);
            return true;
        };
    };
    const auto number = [](double& field, double min, double max) {
        return [&field, min, max](std::string_view v) {
            const auto parsed = ParseNumber(v, min, max);
            if (parsed) {
                field = *parsed;
            }
            return parsed.has_value();
        };
    };
    override("BG_AD_INTERSTITIAL_UNIT_ID", text(s.interstitialAdUnitId, IsPlainIdentifier));
    override("BG_AD_TEST_DEVICE_ID_1", text(s.testDeviceIds[0], IsPlainIdentifier));
    override("BG_AD_TEST_DEVICE_ID_2", text(s.testDeviceIds[1], IsPlainIdentifier));
    override("BG_PRIVACY_POLICY_URL", text(s.privacyPolicyUrl, IsWebAddress));
    override("BG_HOUSE_AD_LOAD_SECONDS", number(s.houseAdLoadSeconds, 0, 3600));
    // A rate is a fraction from 0 to 1, so "0.25" is taken and "25" is rejected.
    override("BG_HOUSE_AD_FAILURE_RATE", number(s.houseAdFailureRate, 0, 1));
    override("BG_HOUSE_AD_CLOSE_DELAY_SECONDS", number(s.houseAdCloseDelaySeconds, 0, 3600));
    override("BG_PRIVACY_OPTIONS_REQUIRED", [&](std::string_view v) {
        const auto parsed = ParseBool(v);
        if (parsed) {
            s.privacyOptionsRequired = *parsed;
        }
        return parsed.has_value();
    });
    return s;
}

AdSettings AdSettings::FromEnvironment(std::vector<std::string>* rejected) {
    // Text from getenv may be overwritten by later environment calls; Load parses or copies each
    // value before looking up the next.
    return Load([](const char* name) { return std::getenv(name); }, rejected);
}

}  // namespace bg
