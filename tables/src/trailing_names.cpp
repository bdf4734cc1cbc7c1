// Names printed after each row's values instead of before them, as gretl's correlation matrix
// has them ("1.0000  0.5900  -0.3100  anxiety"): proposed as the rows' names.
#include "layout.h"

#include <algorithm>

namespace zenthra::tables {

Proposals ProposeTrailingNames(Layout layout) {
    // Every row that begins with a value ends in one name. Lines that begin with words are text
    // around the table ("5% critical value = 0.2845 for n = 48"): the header's step sees to them.
    std::size_t rowsOfValues = 0;
    const bool every = std::all_of(layout.rows.begin(), layout.rows.end(), [&](const Row& row) {
        if (row.values.empty() || !row.names.empty()) {
            return true;
        }
        ++rowsOfValues;
        return row.strayPlace == row.values.size() + 1 && row.strayEnds && !row.stray.empty();
    });
    if (!every || rowsOfValues < 2) {
        return Unchanged(std::move(layout));
    }
    Proposals proposals;
    proposals.layouts.push_back(layout);
    for (Row& row : proposals.layouts.front().rows) {
        if (!row.values.empty() && row.names.empty()) {
            row.names = {std::move(row.stray)};
            row.stray.clear();
            row.strayPlace = 0;
            row.strayEnds = false;
        }
    }
    proposals.layouts.front().weight += 1;
    proposals.layouts.push_back(std::move(layout));
    return proposals;
}

} // namespace zenthra::tables
