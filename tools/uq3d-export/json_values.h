#pragma once
// The JSON the tool prints, written by nlohmann-json. The kit's 32-bit floats go through a JSON
// type whose numbers are floats, so each prints as the shortest text that reads back to the same
// float; doubles print as the shortest text that reads back to the same double. Infinities and
// NaN, which JSON lacks, print as null.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace uq3d_export {

using FloatJson = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                       std::uint64_t, float>;
using DoubleJson = nlohmann::ordered_json;

// One line of JSON, ending in a newline.
template <typename Json>
std::string jsonLine(const Json& json) {
    return json.dump() + "\n";
}

}  // namespace uq3d_export
