// Option parsing.
#include "backends/desktop/DesktopOptions.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <stdexcept>
#include <string_view>

namespace bg::platform::desktop {

namespace {

// Upper limit for either side of --size, in pixels.
constexpr int kMaxSide = 16384;

// Accepts digits only, from the first character to the last. "12x" fails because parsing stops
// before the end, an empty text or a leading '+' or space fails to parse, a number too big for int
// gives a range error, and zero and negative numbers fail the last test.
int ParsePositive(std::string_view text, const char* what) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value <= 0) {
        throw std::invalid_argument(std::string(what) + " must be a positive whole number, not '" +
                                    std::string(text) + "'");
    }
    return value;
}

}  // namespace

DesktopOptions ParseDesktopOptions(int argc, const char* const* argv) {
    DesktopOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Takes the argument after the option and moves `i` past it, so the loop does not read the
        // value as an option of its own. Call it once per option, as a second call would take yet
        // another argument.
        auto value = [&](const char* name) -> std::string_view {
            if (i + 1 >= argc) {
                throw std::invalid_argument(std::string(name) + " needs a value");
            }
            return argv[++i];
        };
        if (arg == "--fullscreen") {
            options.fullscreen = true;
        } else if (arg == "--hidden") {
            options.hidden = true;
        } else if (arg == "--size") {
            const std::string_view size = value("--size");
            // Splits at the first 'x': 1280x720 gives 1280 and 720. In 1x2x3 the height part is
            // "2x3", which ParsePositive refuses.
            const size_t x = size.find('x');
            if (x == std::string_view::npos) {
                throw std::invalid_argument("--size must look like 1280x720");
            }
            options.width = ParsePositive(size.substr(0, x), "--size width");
            options.height = ParsePositive(size.substr(x + 1), "--size height");
            if (options.width > kMaxSide || options.height > kMaxSide) {
                throw std::invalid_argument("--size is larger than 16384 pixels");
            }
        } else if (arg == "--screenshot") {
            options.screenshotPath = value("--screenshot");
        } else if (arg == "--frames") {
            options.frames = ParsePositive(value("--frames"), "--frames");
        } else if (arg == "--msaa") {
            const std::string_view samples = value("--msaa");
            // Zero is let through as text because ParsePositive refuses it.
            options.msaa = samples == "0" ? 0 : ParsePositive(samples, "--msaa");
            if (options.msaa > 16) {
                throw std::invalid_argument("--msaa is at most 16");
            }
        } else if (arg == "--fxaa") {
            const std::string_view on = value("--fxaa");
            if (on != "on" && on != "off") {
                throw std::invalid_argument("--fxaa takes on or off");
            }
            options.fxaa = on == "on";
        } else if (arg == "--shadows") {
            const std::string_view kind = value("--shadows");
            if (kind != "map" && kind != "blob") {
                throw std::invalid_argument("--shadows takes map or blob");
            }
            // Without this option the field stays at -1, which DesktopApp reads as no choice.
            options.shadowMap = kind == "map" ? 1 : 0;
        } else if (arg == "--fixed-step") {
            options.fixedStep = true;
        } else if (arg == "--profile") {
            options.profile = value("--profile");
            // The name becomes part of the preferences and saves paths, so separators and dots are
            // refused. The cast is needed because isalnum is undefined for negative char values,
            // which bytes above 127 can be.
            const bool plain =
                !options.profile.empty() && options.profile.size() <= 32 &&
                std::all_of(options.profile.begin(), options.profile.end(), [](char c) {
                    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_';
                });
            if (!plain) {
                throw std::invalid_argument("--profile takes up to 32 letters, digits, '-' or '_'");
            }
        } else if (arg == "--assets") {
            options.assetsDir = value("--assets");
        } else {
            // Not an error: the program that called the parser can read its own arguments from
            // here.
            options.rest.emplace_back(arg);
        }
    }
    // Run writes this screenshot only when its frame count is reached, so a path alone means a run
    // of one frame. Doing this after the loop lets --frames and --screenshot come in either order.
    if (!options.screenshotPath.empty() && options.frames == 0) {
        options.frames = 1;
    }
    return options;
}

}  // namespace bg::platform::desktop
