// Names printed after each row's values instead of before them, as gretl's correlation matrix
// has them ("1.0000  0.5900  -0.3100  anxiety"): proposed as the rows' names.
#include "layout.h"

#include <algorithm>

namespace zenthra::tables {

Proposals ProposeTrailingNames(Layout layout) {
    // Every row of values ends in one name and has none before its values.
    std::size_t rowsOfValues = 0;
    const bool every = std::all_of(layout.rows.begin(), layout.rows.end(), [&](const Row& row) {
        if (row.values.empty()) {
            return true; // text around the table: the header's step sees to it
        }
        ++rowsOfValues;
        return row.names.empty() && row.strayPlace == row.values.size() + 1 && row.strayEnds &&
               !row.stray.empty();
    });
    if (!every || rowsOfValues < 2) {
        return {{std::move(layout)}, {}};
    }
    Proposals proposals;
    proposals.layouts.push_back(layout);
    for (Row& row : proposals.layouts.front().rows) {
        if (!row.values.empty()) {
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
