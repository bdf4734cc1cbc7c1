// A first column that numbers the rows, as R, pandas and numpy write one into separated values
// ("1,212.4" is row 1's 212.4 there): proposed set aside, beside the reading that keeps it.
#include "layout.h"

namespace zenthra::tables {

Proposals ProposeIndexColumn(Layout layout, std::size_t n, TableKind kind) {
    const std::vector<Row>& rows = layout.rows;
    // At least two rows counting from 0 or 1 in whole numbers: one row's first value is a value.
    bool counts = rows.size() >= 2;
    const double first =
        rows.empty() || rows.front().values.empty() ? -1.0 : rows.front().values.front().value;
    counts = counts && (first == 0.0 || first == 1.0);
    const std::size_t width = kind == TableKind::Vector ? 2 : n + 1;
    for (std::size_t i = 0; i < rows.size() && counts; ++i) {
        const Row& row = rows[i];
        counts = row.names.empty() && !row.values.empty() &&
                 row.values.front().kind == Token::Kind::Number &&
                 row.values.front().value == first + static_cast<double>(i) &&
                 // A vector's every row is its index and its value; a triangle's rows are shorter
                 // than a full row, which is one value wider than the matrix.
                 (kind != TableKind::Vector || row.values.size() == width);
    }
    counts = counts && (kind == TableKind::Vector || rows.back().values.size() == width);
    Proposals proposals;
    if (counts) {
        Layout indexed = layout;
        for (Row& row : indexed.rows) {
            row.values.erase(row.values.begin());
        }
        indexed.forms |= kIndexColumn;
        indexed.weight += 1;
        if (indexed.headerFound && indexed.header.size() == width) {
            indexed.header.erase(indexed.header.begin()); // the index column's own name, or none
            if (!indexed.headerEnds.empty()) {
                indexed.headerEnds.erase(indexed.headerEnds.begin());
            }
        }
        proposals.layouts.push_back(std::move(indexed));
    }
    proposals.layouts.push_back(std::move(layout));
    return proposals;
}

} // namespace zenthra::tables
