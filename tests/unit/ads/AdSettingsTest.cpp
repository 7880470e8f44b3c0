/*
 * Checks how ad settings come from build values, how environment variables override them, and how
 * the address of the privacy page is put together. The loading tests go through LoadWith, which
 * gives AdSettings::Load a map to look names up in, so the variables of the machine running the
 * tests play no part. Results are compared with BuildDefaults where a build value should survive,
 * so those checks hold whatever values a build carries. The address test skips loading and sets
 * the configured page directly.
 */
#include "ads/AdSettings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace bg {
namespace {

// The lookup hands out pointers into the map's own strings, so env must live until Load returns. A
// temporary map written in the call does, since it lasts to the end of the full expression.
AdSettings LoadWith(const std::map<std::string, std::string>& env,
                    std::vector<std::string>* rejected = nullptr) {
    return AdSettings::Load(
        [&env](const char* name) -> const char* {
            const auto it = env.find(name);
            // Null stands for a variable that is not set, while one set to nothing gives a pointer
            // to an empty string. The two must stay apart: an unset unit id keeps the build value
            // quietly, an empty one is reported as rejected.
            return it == env.end() ? nullptr : it->second.c_str();
        },
        rejected);
}

TEST(AdSettingsTest, BuildValuesApplyWithoutEnvironment) {
    const AdSettings defaults = AdSettings::BuildDefaults();
    EXPECT_FALSE(defaults.interstitialAdUnitId.empty());
    EXPECT_FALSE(defaults.testDeviceIds[0].empty());
    EXPECT_FALSE(defaults.testDeviceIds[1].empty());
    // Empty names the service's own page; a build may name another.
    EXPECT_TRUE(defaults.privacyPolicyUrl.empty() || defaults.privacyPolicyUrl.starts_with("http"));

    // With an empty map each lookup gives null. The rejected list is left out here as well, so
    // this also covers loading without one.
    const AdSettings loaded = LoadWith({});
    EXPECT_EQ(loaded.interstitialAdUnitId, defaults.interstitialAdUnitId);
    EXPECT_EQ(loaded.privacyPolicyUrl, defaults.privacyPolicyUrl);
    EXPECT_EQ(loaded.privacyOptionsRequired, defaults.privacyOptionsRequired);
}

TEST(AdSettingsTest, EnvironmentOverridesEverySetting) {
    std::vector<std::string> rejected;
    // The failure rate of 1 is the upper end of what is accepted, as 1.5 is rejected in the next
    // test. The address has a query to show that it is kept whole.
    const AdSettings s = LoadWith({{"BG_AD_INTERSTITIAL_UNIT_ID", "unit-7"},
                                   {"BG_AD_TEST_DEVICE_ID_1", "dev-a"},
                                   {"BG_AD_TEST_DEVICE_ID_2", "dev-b"},
                                   {"BG_PRIVACY_POLICY_URL", "https://example.net/p?x=1"},
                                   {"BG_HOUSE_AD_LOAD_SECONDS", "0.25"},
                                   {"BG_HOUSE_AD_FAILURE_RATE", "1"},
                                   {"BG_HOUSE_AD_CLOSE_DELAY_SECONDS", "7"},
                                   {"BG_PRIVACY_OPTIONS_REQUIRED", "off"}},
                                  &rejected);
    EXPECT_TRUE(rejected.empty());
    EXPECT_EQ(s.interstitialAdUnitId, "unit-7");
    EXPECT_EQ(s.testDeviceIds[0], "dev-a");
    EXPECT_EQ(s.testDeviceIds[1], "dev-b");
    EXPECT_EQ(s.privacyPolicyUrl, "https://example.net/p?x=1");
    EXPECT_DOUBLE_EQ(s.houseAdLoadSeconds, 0.25);
    EXPECT_DOUBLE_EQ(s.houseAdFailureRate, 1.0);
    EXPECT_DOUBLE_EQ(s.houseAdCloseDelaySeconds, 7.0);
    EXPECT_FALSE(s.privacyOptionsRequired);
}

TEST(AdSettingsTest, BadOverridesKeepTheBuildValueAndAreNamed) {
    const AdSettings defaults = AdSettings::BuildDefaults();
    struct Case {
        const char* name;
        const char* value;
    };
    const Case cases[] = {
        {"BG_PRIVACY_POLICY_URL", "file:///etc/passwd"},
        {"BG_PRIVACY_POLICY_URL", "--help"},
        {"BG_PRIVACY_POLICY_URL", "https://a b"},
        {"BG_PRIVACY_POLICY_URL", "https://"},
        {"BG_AD_INTERSTITIAL_UNIT_ID", ""},
        {"BG_AD_TEST_DEVICE_ID_1", "two words"},
        {"BG_HOUSE_AD_FAILURE_RATE", "1.5"},
        {"BG_HOUSE_AD_FAILURE_RATE", "-0.1"},
        {"BG_HOUSE_AD_LOAD_SECONDS", "soon"},
        {"BG_HOUSE_AD_CLOSE_DELAY_SECONDS", "3s"},
        {"BG_PRIVACY_OPTIONS_REQUIRED", "maybe"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> rejected;
        const AdSettings s = LoadWith({{c.name, c.value}}, &rejected);
        EXPECT_EQ(rejected, std::vector<std::string>{c.name}) << c.name << "=" << c.value;
        EXPECT_EQ(s.privacyPolicyUrl, defaults.privacyPolicyUrl) << c.value;
        EXPECT_EQ(s.interstitialAdUnitId, defaults.interstitialAdUnitId) << c.value;
        EXPECT_EQ(s.testDeviceIds, defaults.testDeviceIds) << c.value;
        EXPECT_DOUBLE_EQ(s.houseAdFailureRate, defaults.houseAdFailureRate) << c.value;
        EXPECT_DOUBLE_EQ(s.houseAdLoadSeconds, defaults.houseAdLoadSeconds) << c.value;
        EXPECT_EQ(s.privacyOptionsRequired, defaults.privacyOptionsRequired) << c.value;
    }
}

TEST(AdSettingsTest, PrivacyPageIsTheServicesOwnUnlessOneIsNamed) {
    struct Case {
        const char* configured;
        const char* service;
        const char* language;
        const char* opened;
    };
    // A slash at the end of the service address must not be doubled before "privacy". A language
    // that is empty or not a plain code, such as "../x", drops the whole query instead of being
    // passed on. A configured page is opened exactly as written, with no language added even when
    // one is given.
    const Case cases[] = {
        {"", "http://127.0.0.1:7350", "de", "http://127.0.0.1:7350/privacy?lang=de"},
        {"", "https://play.example.org/", "pt", "https://play.example.org/privacy?lang=pt"},
        {"", "https://play.example.org", "../x", "https://play.example.org/privacy"},
        {"", "https://play.example.org", "", "https://play.example.org/privacy"},
        {"https://example.net/p?x=1", "http://127.0.0.1:7350", "de", "https://example.net/p?x=1"},
    };
    for (const Case& c : cases) {
        AdSettings s;
        s.privacyPolicyUrl = c.configured;
        EXPECT_EQ(s.PrivacyPolicyAddress(c.service, c.language), c.opened)
            << c.configured << " " << c.service << " " << c.language;
    }
}

}  // namespace
}  // namespace bg
