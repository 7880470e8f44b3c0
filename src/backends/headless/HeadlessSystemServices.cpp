/*
 * Sets the version and language at construction; both are public, so a test can replace them.
 */
#include "backends/headless/HeadlessSystemServices.h"

#include "backends/shared/Environment.h"

namespace bg::platform {

HeadlessSystemServices::HeadlessSystemServices()
    : versionText(BuildVersionText()), deviceLanguage(LanguageFromEnvironment()) {}

}  // namespace bg::platform
