/*
 * Reads JSON request bodies strictly and reports each problem by throwing a 400 ApiError.
 * ParseBody turns the text into an object and refuses repeated keys, which the parsed value alone
 * can no longer show. JsonFields then reads that object field by field: each getter goes through
 * Find, which notes the name as known, and Finish compares the object's keys with those notes.
 * Finish therefore has to come after the last getter, or it refuses valid fields.
 */
#include "server/http/JsonFields.h"

#include <cmath>
#include <vector>

#include "server/http/ApiError.h"

namespace bg::server {

namespace {

// A SAX pass that notes the first key given twice in one object (the parser itself keeps
// the last one silently). Only keys are tracked; values are ignored.
class DuplicateKeyFinder : public nlohmann::json_sax<nlohmann::json> {
public:
    std::optional<std::string> duplicate;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    // Each open object has its own key set, so {"a":{"b":1},"b":2} passes: the inner set is gone
    // when the outer "b" arrives.
    bool start_object(std::size_t) override {
        keys_.emplace_back();
        return true;
    }
    bool key(string_t& name) override {
        // insert reports false in second when the name is already in the set of the innermost
        // object.
        if (!keys_.back().insert(name).second) {
            duplicate = name;
            return false;  // stops the pass
        }
        return true;
    }
    bool end_object() override {
        keys_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

private:
    // A stack with the innermost open object at the back.
    std::vector<std::set<std::string>> keys_;
};

}  // namespace

nlohmann::json ParseBody(const std::string& body) {
    // With exceptions turned off, a syntax error gives a discarded value, which becomes a 400
    // below.
    nlohmann::json parsed =
        body.empty() ? nlohmann::json::object() : nlohmann::json::parse(body, nullptr, false);
    if (parsed.is_discarded()) {
        throw ApiError::BadRequest("the body is not valid JSON");
    }
    // Empty text is not valid JSON, so the second pass must not see it.
    if (body.empty()) {
        return parsed;
    }
    DuplicateKeyFinder finder;
    nlohmann::json::sax_parse(body, &finder);
    if (finder.duplicate) {
        throw ApiError::BadRequest("the field " + *finder.duplicate + " is given twice");
    }
    // Comes after the duplicate check, so [{"a":1,"a":2}] is reported for its repeated field and
    // not for being an array.
    if (!parsed.is_object()) {
        throw ApiError::BadRequest("the body must be a JSON object");
    }
    return parsed;
}

JsonFields::JsonFields(const nlohmann::json& object, std::string context)
    : object_(object), context_(std::move(context)) {}

// Context "clock" and name "limit" give "clock.limit"; without a context the name stands alone.
std::string JsonFields::FieldName(std::string_view name) const {
    return context_.empty() ? std::string(name) : context_ + "." + std::string(name);
}

const nlohmann::json* JsonFields::Find(std::string_view name) {
    // Noted even when the field is absent or null, so that Finish accepts a known field sent as
    // null.
    seen_.emplace(name);
    auto it = object_.find(name);
    if (it == object_.end() || it->is_null()) {
        return nullptr;
    }
    // Points into the caller's object, so it is valid only while that object lives unchanged.
    return &*it;
}

std::optional<std::string> JsonFields::OptionalString(std::string_view name, std::size_t maxBytes) {
    const nlohmann::json* value = Find(name);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (!value->is_string()) {
        throw ApiError::BadRequest(FieldName(name) + " must be a string");
    }
    const auto& text = value->get_ref<const std::string&>();
    // Counts UTF-8 bytes, not characters: "é" takes two.
    if (text.size() > maxBytes) {
        throw ApiError::BadRequest(FieldName(name) + " is longer than " + std::to_string(maxBytes) +
                                   " bytes");
    }
    return text;
}

// An explicit null reads as absent, so it too is answered with "is required".
std::string JsonFields::RequireString(std::string_view name, std::size_t maxBytes) {
    auto text = OptionalString(name, maxBytes);
    if (!text) {
        throw ApiError::BadRequest(FieldName(name) + " is required");
    }
    return *text;
}

std::optional<std::int64_t> JsonFields::OptionalInt(std::string_view name, std::int64_t min,
                                                    std::int64_t max) {
    const nlohmann::json* value = Find(name);
    if (value == nullptr) {
        return std::nullopt;
    }
    // Looks at how the number was written: 3 passes, while 3.0 is a floating-point value and is
    // refused.
    if (!value->is_number_integer()) {
        throw ApiError::BadRequest(FieldName(name) + " must be an integer");
    }
    const bool isUnsigned = value->is_number_unsigned();
    const auto number = isUnsigned ? 0 : value->get<std::int64_t>();
    // The parser stores non-negative integers as unsigned. They are compared before the cast,
    // because 18446744073709551615 would turn into -1 and could pass a range that includes -1. The
    // comparison expects a max of at least 0.
    if (isUnsigned && value->get<std::uint64_t>() > static_cast<std::uint64_t>(max)) {
        throw ApiError::BadRequest(FieldName(name) + " is out of range");
    }
    const std::int64_t result =
        isUnsigned ? static_cast<std::int64_t>(value->get<std::uint64_t>()) : number;
    if (result < min || result > max) {
        throw ApiError::BadRequest(FieldName(name) + " must be between " + std::to_string(min) +
                                   " and " + std::to_string(max));
    }
    return result;
}

std::int64_t JsonFields::RequireInt(std::string_view name, std::int64_t min, std::int64_t max) {
    auto number = OptionalInt(name, min, max);
    if (!number) {
        throw ApiError::BadRequest(FieldName(name) + " is required");
    }
    return *number;
}

std::optional<double> JsonFields::OptionalNumber(std::string_view name, double min, double max) {
    const nlohmann::json* value = Find(name);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (!value->is_number()) {
        throw ApiError::BadRequest(FieldName(name) + " must be a number");
    }
    const double number = value->get<double>();
    // NaN compares false with both bounds and would slip through, hence the separate finiteness
    // test.
    if (!std::isfinite(number) || number < min || number > max) {
        throw ApiError::BadRequest(FieldName(name) + " is out of range");
    }
    return number;
}

std::optional<bool> JsonFields::OptionalBool(std::string_view name) {
    const nlohmann::json* value = Find(name);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (!value->is_boolean()) {
        throw ApiError::BadRequest(FieldName(name) + " must be true or false");
    }
    return value->get<bool>();
}

// The object's own fields are not checked here; the caller needs another JsonFields for them.
const nlohmann::json* JsonFields::OptionalObject(std::string_view name) {
    const nlohmann::json* value = Find(name);
    if (value != nullptr && !value->is_object()) {
        throw ApiError::BadRequest(FieldName(name) + " must be an object");
    }
    return value;
}

const nlohmann::json* JsonFields::OptionalArray(std::string_view name, std::size_t maxItems) {
    const nlohmann::json* value = Find(name);
    if (value == nullptr) {
        return nullptr;
    }
    if (!value->is_array()) {
        throw ApiError::BadRequest(FieldName(name) + " must be an array");
    }
    // Limits only the number of items; their types are left to the caller.
    if (value->size() > maxItems) {
        throw ApiError::BadRequest(FieldName(name) + " has more than " + std::to_string(maxItems) +
                                   " items");
    }
    return value;
}

// Looks at the keys of this object alone; nested objects need a Finish of their own.
void JsonFields::Finish() const {
    for (const auto& [key, value] : object_.items()) {
        if (!seen_.contains(key)) {
            throw ApiError::BadRequest("unknown field " + FieldName(key));
        }
    }
}

bool IsIdentifier(std::string_view text, std::size_t maxBytes) {
    if (text.empty() || text.size() > maxBytes) {
        return false;
    }
    for (char c : text) {
        // Explicit ASCII ranges do not depend on the locale, and they refuse every byte of a
        // multi-byte UTF-8 character.
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) {
            return false;
        }
    }
    return true;
}

}  // namespace bg::server
