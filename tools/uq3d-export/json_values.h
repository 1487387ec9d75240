#pragma once
// The JSON the tool prints, built with nlohmann-json. The kit's 32-bit floats go through a JSON
// type whose numbers are floats, so each prints as the shortest text that reads back to the same
// float; doubles print as the shortest text that reads back to the same double.
//
// Infinities and NaN, which JSON lacks, print as the bare tokens Infinity, -Infinity and NaN
// (as JavaScript writes them and JSON5 reads them), as this tool always has: nlohmann-json would
// write null, which reads back as no number at all. So every document goes out through
// jsonText(), never dump().

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <string>

namespace uq3d_export {

using FloatJson = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                       std::uint64_t, float>;
using DoubleJson = nlohmann::ordered_json;

// "Infinity", "-Infinity" or "NaN" for a number JSON cannot hold; null for any finite one.
inline const char* nonFiniteToken(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return nullptr;
}

// Appends `json` as dump() writes it on one line, except for the non-finite numbers.
template <typename Json>
void appendJson(std::string& out, const Json& json) {
    switch (json.type()) {
        case nlohmann::json::value_t::array: {
            out += '[';
            for (auto it = json.begin(); it != json.end(); ++it) {
                if (it != json.begin()) out += ',';
                appendJson(out, *it);
            }
            out += ']';
            return;
        }
        case nlohmann::json::value_t::object: {
            out += '{';
            for (auto it = json.begin(); it != json.end(); ++it) {
                if (it != json.begin()) out += ',';
                out += Json(it.key()).dump();
                out += ':';
                appendJson(out, it.value());
            }
            out += '}';
            return;
        }
        case nlohmann::json::value_t::number_float:
            if (const char* token = nonFiniteToken(json.template get<typename Json::number_float_t>())) {
                out += token;
                return;
            }
            [[fallthrough]];
        default:
            out += json.dump();
    }
}

template <typename Json>
std::string jsonText(const Json& json) {
    std::string out;
    appendJson(out, json);
    return out;
}

// One line of JSON, ending in a newline.
template <typename Json>
std::string jsonLine(const Json& json) {
    return jsonText(json) + "\n";
}

}  // namespace uq3d_export
