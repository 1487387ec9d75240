/*
 * Stores an intent's parameters as named integers in a map ordered by name, and checks an archive
 * against a definition's declared parameters and their allowed cases.
 */
#include "platform/widgetkit/intent.h"

#include <fmt/format.h>

namespace platform::widgetkit {

std::optional<int> Intent::parameter(std::string_view name) const {
    const auto it = parameters_.find(name);
    if (it == parameters_.end()) return std::nullopt;
    return it->second;
}

void Intent::setParameter(std::string_view name, int value) {
    // insert_or_assign overwrites an existing value, so setting a parameter twice keeps the last
    // value.
    parameters_.insert_or_assign(std::string(name), value);
}

void Intent::clearParameter(std::string_view name) {
    const auto it = parameters_.find(name);
    if (it != parameters_.end()) parameters_.erase(it);
}

const IntentParameterDefinition* IntentDefinition::find(std::string_view name) const {
    for (const auto& parameter : parameters) {
        // Linear search; with duplicate names the first declared parameter wins.
        if (parameter.name == name) return &parameter;
    }
    return nullptr;
}

std::string IntentDefinition::validate(const IntentArchive& archive) const {
    // Iterates in name order, so the reported parameter is the alphabetically first bad one:
    // bgColor=9 with cases 1 and 5 gives "bgColor 9 is not one of 1, 5".
    for (const auto& [name, value] : archive) {
        const auto* parameter = find(name);
        if (!parameter) return fmt::format("unknown parameter '{}'", name);
        bool known = false;
        std::string accepted;
        // A parameter with no cases rejects every value.
        for (const auto& c : parameter->cases) {
            known = known || c.rawValue == value;
            accepted += accepted.empty() ? "" : ", ";
            accepted += std::to_string(c.rawValue);
        }
        if (!known) return fmt::format("{} {} is not one of {}", name, value, accepted);
    }
    return {};
}

}  // namespace platform::widgetkit
