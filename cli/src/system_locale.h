#pragma once

#include <zenthra/table.h>

namespace zenthra::cli {

// The decimal mark of the environment's numbers (LC_ALL, LC_NUMERIC, LANG on Linux; the user's
// settings on Windows), as a spreadsheet started here would read numbers. A point when that
// cannot be told.
[[nodiscard]] DecimalMark SystemDecimalMark();

} // namespace zenthra::cli
