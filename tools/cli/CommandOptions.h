// CommandOptions: the options of one tool command, `--name value` or bare `--name`.
// Every problem throws InputError naming the option.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace bg {

class CommandOptions {
public:
    // Reads args[1..] (args[0] is the command): names in `valued` take the next
    // argument, names in `flags` none; anything else is refused.
    CommandOptions(const std::vector<std::string>& args, const std::vector<std::string>& valued,
                   const std::vector<std::string>& flags);

    bool Has(const std::string& name) const { return values_.count(name) != 0; }
    const std::string& Required(const std::string& name) const;

    // A whole number up to `max`, or `fallback` when the option is absent.
    std::uint64_t Count(const std::string& name, std::uint64_t fallback, std::uint64_t max) const;

    // A number in [min, max], or `fallback` when the option is absent.
    double Number(const std::string& name, double fallback, double min, double max) const;

    // The value of an option, or `fallback` when absent.
    std::string Text(const std::string& name, const std::string& fallback) const;

    static std::uint64_t ParseCount(const std::string& text, const std::string& field,
                                    std::uint64_t max);

private:
    std::map<std::string, std::string> values_;
};

}  // namespace bg
