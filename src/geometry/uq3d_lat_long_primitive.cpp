/*
 * Sizes and checks the latitude–longitude grid for its subclasses.
 */
#include "geometry/uq3d_lat_long_primitive.h"

std::uint32_t UQ3DLatLongPrimitive::estimatedVertexSize() const {
    // Example: longs 4, lats 2 and one extra row give 8 · 3 · 5 = 120 floats.
    return static_cast<std::uint32_t>(8 * (_lats + _extraHintRows) * (_longs + 1));
}

std::uint32_t UQ3DLatLongPrimitive::estimatedIndicesSize() const {
    return static_cast<std::uint32_t>(6 * _lats * _longs);
}

std::optional<std::string> UQ3DLatLongPrimitive::parameterProblem() const {
    return countProblem({{"longs", _longs}, {"lats", _lats}}, (std::int64_t{_lats} + 1) * (std::int64_t{_longs} + 1));
}
