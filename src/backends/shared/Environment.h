// What the process environment and the build say about the device: its language and the
// app's version. Used by the headless, desktop and web backends.
#pragma once

#include <string>

namespace bg::platform {

// The first set of LANGUAGE (its first entry), LC_ALL, LC_MESSAGES, LANG, cut before any
// ".encoding" or "@modifier": "de_DE.UTF-8" gives "de_DE". "C" and "POSIX" give "".
std::string LanguageFromEnvironment();
// The CMake project version the program was built with, e.g. "0.1.0".
std::string BuildVersionText();

}  // namespace bg::platform
