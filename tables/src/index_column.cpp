// A first column that numbers the rows, as R, pandas and numpy write one into separated values
// ("1,212.4" is row 1's 212.4 there): set aside.
#include "layout.h"

namespace zenthra::tables {

void SetAsideIndexColumn(Layout& layout, std::size_t n, TableKind kind) {
    std::vector<Row>& rows = layout.rows;
    if (rows.empty()) {
        return;
    }
    const std::size_t width = kind == TableKind::Vector ? 2 : n + 1;
    const double first = rows.front().values.empty() ? -1.0 : rows.front().values.front().value;
    if (first != 0.0 && first != 1.0) {
        return;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        if (!row.names.empty() || row.values.empty() ||
            row.values.front().kind != Token::Kind::Number ||
            row.values.front().value != first + static_cast<double>(i)) {
            return;
        }
        // A triangle's rows are shorter; a full row is one value wider than the matrix.
        if (row.values.size() != width && kind == TableKind::Vector) {
            return;
        }
    }
    if (kind != TableKind::Vector && rows.back().values.size() != width) {
        return;
    }
    for (Row& row : rows) {
        row.values.erase(row.values.begin());
    }
    layout.forms |= kIndexColumn;
    layout.recognised = true;
    if (layout.headerFound && layout.header.size() == (kind == TableKind::Vector ? 2 : n + 1)) {
        layout.header.erase(layout.header.begin()); // the index column's own name, or none
    }
}

} // namespace zenthra::tables
