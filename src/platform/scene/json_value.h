#pragma once
// A small JSON reader for the scene layer's own files (particle systems). Parses RFC 8259 text
// into a tree of values; rejects anything else with a message naming the offset. Depth is limited
// so hostile files cannot exhaust the stack.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace scene::json {

struct Value;
using Object = std::map<std::string, Value, std::less<>>;
using Array = std::vector<Value>;

struct Value {
    std::variant<std::nullptr_t, bool, double, std::string, std::shared_ptr<Array>, std::shared_ptr<Object>> data;

    bool isNumber() const { return std::holds_alternative<double>(data); }
    bool isString() const { return std::holds_alternative<std::string>(data); }
    const double* number() const { return std::get_if<double>(&data); }
    const std::string* string() const { return std::get_if<std::string>(&data); }
    const Array* array() const;
    const Object* object() const;
};

// The parsed value, or std::nullopt with `error` set.
std::optional<Value> parse(std::string_view text, std::string* error);

}  // namespace scene::json
