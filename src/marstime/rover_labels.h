#pragma once

#include "marstime/sol_label.h"

namespace marstime {

// Sol and local time of each rover at an Earth instant (seconds since 1970-01-01T00:00:00Z).
// Pure functions of the instant; callable from any thread. Instants from the year 1800 to 3000
// are supported; instants that are not finite are a programming error and stop the process.

// Counts Mars days and hours from Opportunity's epoch; the epoch itself is sol 001, 00:00.
SolLabel opportunityLabel(double date);
// Mars Sol Date and MTC shifted to Gale crater; the landing falls in sol 000.
SolLabel curiosityLabel(double date);
// Mars Sol Date and MTC shifted to Jezero crater; the landing falls in sol 000.
SolLabel perseveranceLabel(double date);

}  // namespace marstime
