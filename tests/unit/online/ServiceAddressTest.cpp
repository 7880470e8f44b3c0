// The service address: the build's setting unless BACKGAMMON_SERVER names another one.
#include <gtest/gtest.h>

#include <cstdlib>

#include "online/ServiceAddress.h"

namespace bg {
namespace {

TEST(ServiceAddress, EnvironmentOverridesTheBuildSetting) {
    unsetenv("BACKGAMMON_SERVER");
    const std::string built = ServiceAddress();
    EXPECT_EQ(built.rfind("http://", 0), 0u);

    setenv("BACKGAMMON_SERVER", "http://192.0.2.7:9000", 1);
    EXPECT_EQ(ServiceAddress(), "http://192.0.2.7:9000");
    setenv("BACKGAMMON_SERVER", "", 1);
    EXPECT_EQ(ServiceAddress(), built);
    unsetenv("BACKGAMMON_SERVER");
}

}  // namespace
}  // namespace bg
