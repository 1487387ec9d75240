/*
 * Appends a number's text to a string. Finite values go through snprintf with %.9g for floats and
 * %.17g for doubles. NaN and the infinities are written as the bare tokens NaN, Infinity and
 * -Infinity.
 */
#include "json_numbers.h"

#include <cmath>
#include <cstdio>

namespace uq3d_export {

namespace {

void appendFormatted(std::string& out, double value, const char* format) {
    if (std::isnan(value)) {
        out += "NaN";
    } else if (std::isinf(value)) {
        out += value > 0 ? "Infinity" : "-Infinity";
    } else {
        // The longest %.17g output, a sign, 17 digits, a point and "e-308", is 24 characters plus
        // the terminator, well within 40.
        char buffer[40];
        const int length = std::snprintf(buffer, sizeof buffer, format, value);
        out.append(buffer, static_cast<std::size_t>(length));
    }
}

}  // namespace

void appendFloat(std::string& out, float value) { appendFormatted(out, value, "%.9g"); }

void appendDouble(std::string& out, double value) { appendFormatted(out, value, "%.17g"); }

}  // namespace uq3d_export
