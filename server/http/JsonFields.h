// Strict reading of a JSON request object: each getter checks presence, type and range
// and throws a 400 ApiError naming the field; Finish() refuses fields nobody asked for.
// `null` counts as absent for optional fields.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace bg::server {

class JsonFields {
public:
    // `object` must outlive the reader; `context` prefixes field names in messages.
    JsonFields(const nlohmann::json& object, std::string context);
    JsonFields(const JsonFields&) = delete;
    JsonFields& operator=(const JsonFields&) = delete;

    std::string RequireString(std::string_view name, std::size_t maxBytes);
    std::optional<std::string> OptionalString(std::string_view name, std::size_t maxBytes);
    std::int64_t RequireInt(std::string_view name, std::int64_t min, std::int64_t max);
    std::optional<std::int64_t> OptionalInt(std::string_view name, std::int64_t min,
                                            std::int64_t max);
    std::optional<double> OptionalNumber(std::string_view name, double min, double max);
    std::optional<bool> OptionalBool(std::string_view name);
    const nlohmann::json* OptionalObject(std::string_view name);
    const nlohmann::json* OptionalArray(std::string_view name, std::size_t maxItems);
    void Finish() const;

    std::string FieldName(std::string_view name) const;

private:
    const nlohmann::json* Find(std::string_view name);

    const nlohmann::json& object_;
    std::string context_;
    std::set<std::string, std::less<>> seen_;
};

// Parses a request body (empty = {}) that must be a JSON object; 400 otherwise.
nlohmann::json ParseBody(const std::string& body);

// Whether `text` is 1..maxBytes characters of A-Z a-z 0-9 _ -.
bool IsIdentifier(std::string_view text, std::size_t maxBytes);

}  // namespace bg::server
