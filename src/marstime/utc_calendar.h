#pragma once

#include <optional>
#include <string>

namespace marstime {

// UTC calendar fields of the proleptic Gregorian calendar, independent of the machine's
// time zone. Instants are seconds since 1970-01-01T00:00:00Z.
struct UtcFields {
    int year = 1970;
    int month = 1;   // 1-12
    int day = 1;     // 1-31
    int hour = 0;    // 0-23
    int minute = 0;  // 0-59
    double second = 0;  // 0 <= second < 61 (60 is a leap second, folded onto the next second)
};

// The instant of valid fields, or nothing when a field is out of range (month 13, April 31,
// February 29 of a common year, year outside -32767..32767, ...).
std::optional<double> utcInstant(const UtcFields& fields);

// Calendar fields of an instant, seconds floored; nothing when it is not finite or lies
// outside the years -32767..32767.
std::optional<UtcFields> utcFields(double date);

// "2012-08-06 05:17:56 +0000" (seconds floored); the bare number when out of calendar range.
std::string formatUtcWithOffset(double date);
// "2012-08-06T05:17:56Z" (seconds floored); the bare number when out of calendar range.
std::string formatIso8601(double date);

}  // namespace marstime
