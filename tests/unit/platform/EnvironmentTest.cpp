// The device language from the environment and the build's version text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "backends/headless/HeadlessSystemServices.h"
#include "backends/shared/Environment.h"

namespace bg::platform {
namespace {

// Sets or clears the four locale variables for each row and checks the language read from them,
// then checks the shape of the version text and that the headless services hand out the same text.
// The rows change the real process environment and nothing restores it, so a later test in the
// same process finds all four variables unset, as the last row leaves them.
TEST(EnvironmentTest, TheFirstSetLanguageVariableWinsWithoutEncoding) {
    struct Case {
        const char* language;
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        std::string expected;
    };
    // LANGUAGE can hold a colon-separated list: fa_IR:en gives its first entry, fa_IR, although
    // LC_ALL names de_DE.
    const Case cases[] = {
        {"fa_IR:en", "de_DE.UTF-8", nullptr, "en_US.UTF-8", "fa_IR"},
        {"", "de_DE.UTF-8@euro", "fr_FR", "en_US", "de_DE"},
        {nullptr, nullptr, "ar_EG.UTF-8", "en_US", "ar_EG"},
        {nullptr, nullptr, nullptr, "pt_BR.UTF-8", "pt_BR"},
        {nullptr, nullptr, nullptr, "C.UTF-8", ""},
        {nullptr, nullptr, nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        // Both arrays keep the same order, so index i pairs a name with its value.
        const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
        const char* values[] = {c.language, c.lcAll, c.lcMessages, c.lang};
        for (int i = 0; i < 4; ++i) {
            if (values[i] != nullptr) {
                ::setenv(names[i], values[i], 1);
            } else {
                ::unsetenv(names[i]);
            }
        }
        EXPECT_EQ(LanguageFromEnvironment(), c.expected) << c.expected;
    }
}

TEST(EnvironmentTest, TheVersionTextIsTheProjectVersion) {
    const std::string version = BuildVersionText();
    EXPECT_FALSE(version.empty());
    // npos means no character lies outside digits and dots; a suffix such as -beta would fail
    // here.
    EXPECT_EQ(version.find_first_not_of("0123456789."), std::string::npos) << version;
    EXPECT_EQ(HeadlessSystemServices().VersionText(), version);
}

}  // namespace
}  // namespace bg::platform
