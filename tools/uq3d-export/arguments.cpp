/*
 * Reads a command's positional arguments strictly. Each accessor converts one whole value with the
 * C library's strto* functions. Empty text, leftover characters, overflow or a value out of the
 * type's range goes to reject. reject throws UsageError naming the command, the argument's
 * position counted from 1, its text and the argument names. expectCount should run first so the
 * accessors stay in range; past the end, values_.at throws std::out_of_range rather than a usage
 * error.
 */
#include "arguments.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace uq3d_export {

Arguments::Arguments(std::vector<std::string> values, std::string what, std::string names)
    : values_(std::move(values)), what_(std::move(what)), names_(std::move(names)) {}

void Arguments::expectCount(std::size_t count) const {
    // Example: two names "X Y" given three values reads "X takes 2 arguments (X Y), not 3".
    if (values_.size() != count)
        throw UsageError(what_ + " takes " + std::to_string(count) + " arguments (" + names_ + "), not " +
                         std::to_string(values_.size()));
}

void Arguments::reject(std::size_t i, const char* kind) const {
    // The position is shown from 1, so index 0 is reported as "argument 1".
    throw UsageError(what_ + ": argument " + std::to_string(i + 1) + " \"" + values_.at(i) + "\" is not " + kind +
                     " (" + names_ + ")");
}

float Arguments::floatAt(std::size_t i) const {
    const std::string& text = values_.at(i);
    char* end = nullptr;
    // errno is cleared first because strtof only sets it on error. A stale ERANGE from an earlier
    // call would otherwise reject a good number.
    errno = 0;
    const float value = std::strtof(text.c_str(), &end);
    // Only overflow to infinity is refused. Underflow also sets ERANGE but leaves a finite value,
    // which is accepted. Text such as "inf" or "nan" parses without ERANGE and is accepted as
    // written.
    if (text.empty() || *end != '\0' || (errno == ERANGE && std::isinf(value))) reject(i, "a number");
    return value;
}

double Arguments::doubleAt(std::size_t i) const {
    const std::string& text = values_.at(i);
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || (errno == ERANGE && std::isinf(value))) reject(i, "a number");
    return value;
}

std::int32_t Arguments::intAt(std::size_t i) const {
    const std::string& text = values_.at(i);
    char* end = nullptr;
    errno = 0;
    // long may be wider than 32 bits, so the explicit bounds refuse, for example, 3000000000,
    // which fits a 64-bit long but not int32.
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno == ERANGE || value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        reject(i, "a whole number");
    return static_cast<std::int32_t>(value);
}

std::uint32_t Arguments::unsignedAt(std::size_t i) const {
    const std::string& text = values_.at(i);
    char* end = nullptr;
    errno = 0;
    const unsigned long value = std::strtoul(text.c_str(), &end, 10);
    // strtoul accepts a leading minus and negates the result, which would turn "-1" into the
    // largest unsigned long. A leading '-' is therefore refused before the value is looked at.
    if (text.empty() || text[0] == '-' || *end != '\0' || errno == ERANGE ||
        value > std::numeric_limits<std::uint32_t>::max())
        reject(i, "a whole number from 0");
    return static_cast<std::uint32_t>(value);
}

bool Arguments::flagAt(std::size_t i) const {
    const std::string& text = values_.at(i);
    if (text == "0") return false;
    if (text == "1") return true;
    // reject is [[noreturn]], so no return is needed after it.
    reject(i, "0 or 1");
}

}  // namespace uq3d_export
