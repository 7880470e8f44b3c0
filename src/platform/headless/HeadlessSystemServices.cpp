/*
 * Takes its starting values from the build and the environment; tests may overwrite them.
 */
#include "platform/headless/HeadlessSystemServices.h"

#include "platform/headless/Environment.h"

namespace bg::platform {

HeadlessSystemServices::HeadlessSystemServices()
    : versionText(BuildVersionText()), deviceLanguage(LanguageFromEnvironment()) {}

}  // namespace bg::platform
