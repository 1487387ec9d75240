#pragma once

#include <string>

namespace marstime {

// A date formatter with separate date and time styles, rendering instants in UTC in
// English ("January 24, 2004", "1/24/04 3:08 PM").
class DateFormatter {
public:
    enum class Style { None, Short, Medium, Long, Full };

    Style dateStyle = Style::None;
    Style timeStyle = Style::None;

    // `date` is seconds since 1970-01-01T00:00:00Z.
    std::string string(double date) const;
};

}  // namespace marstime
