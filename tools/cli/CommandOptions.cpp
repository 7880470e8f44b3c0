/*
 * Splits a command's arguments into a map from option name to text, and converts the text only
 * when a value is asked for. The constructor refuses unknown names and missing values at once,
 * while a malformed or out-of-range number is reported by the getter that reads it. The getters
 * with a fallback return it unchecked when the option is absent.
 */
#include "CommandOptions.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "InputError.h"

namespace bg {

namespace {

std::string Compact(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

// Names are stored without their dashes. A repeated option overwrites the earlier value, so the
// last one counts.
CommandOptions::CommandOptions(const std::vector<std::string>& args,
                               const std::vector<std::string>& valued,
                               const std::vector<std::string>& flags) {
    const auto isIn = [](const std::string& arg, const std::vector<std::string>& names) {
        return std::any_of(names.begin(), names.end(),
                           [&arg](const std::string& name) { return arg == "--" + name; });
    };
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (isIn(arg, flags)) {
            // A flag has no text; its presence in the map is what Has looks for.
            values_[arg.substr(2)] = "";
        } else if (isIn(arg, valued)) {
            if (i + 1 >= args.size()) {
                throw InputError(arg + ": missing value");
            }
            // The next argument is taken as the value even if it starts with dashes, and the extra
            // increment keeps it from being read as an option.
            values_[arg.substr(2)] = args[++i];
        } else {
            throw InputError(args[0] + ": unknown argument '" + arg + "'");
        }
    }
}

const std::string& CommandOptions::Required(const std::string& name) const {
    const auto found = values_.find(name);
    if (found == values_.end()) {
        throw InputError("--" + name + ": missing");
    }
    // The reference points into the map, so it lives no longer than this object.
    return found->second;
}

std::uint64_t CommandOptions::ParseCount(const std::string& text, const std::string& field,
                                         std::uint64_t max) {
    std::uint64_t value = 0;
    // from_chars takes no sign or leading space for an unsigned type and reports overflow. It
    // stops at the first character that is not a digit, so comparing `end` is what refuses "12x".
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value > max) {
        throw InputError(field + ": expected a whole number up to " + std::to_string(max));
    }
    return value;
}

std::uint64_t CommandOptions::Count(const std::string& name, std::uint64_t fallback,
                                    std::uint64_t max) const {
    return Has(name) ? ParseCount(values_.at(name), "--" + name, max) : fallback;
}

double CommandOptions::Number(const std::string& name, double fallback, double min,
                              double max) const {
    if (!Has(name)) {
        return fallback;
    }
    const std::string& text = values_.at(name);
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The range test is written as a negation so that "nan", which strtod accepts, is refused:
    // every comparison with it is false.
    if (text.empty() || end != text.c_str() + text.size() || !(value >= min && value <= max)) {
        throw InputError("--" + name + ": expected a number from " + Compact(min) + " to " +
                         Compact(max));
    }
    return value;
}

std::string CommandOptions::Text(const std::string& name, const std::string& fallback) const {
    return Has(name) ? values_.at(name) : fallback;
}

}  // namespace bg
