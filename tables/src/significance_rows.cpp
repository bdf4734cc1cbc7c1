// A row of p-values under each row of correlations, without a name of its own, as Stata's
// `pwcorr, sig` and SAS's PROC CORR print them ("0.0282", "<.0001"): proposed set aside.
#include "layout.h"

#include <algorithm>

namespace zenthra::tables {

namespace {

bool IsProbability(const Token& token) {
    return token.kind == Token::Kind::Bound ||
           (token.kind == Token::Kind::Number && token.value >= 0.0 && token.value <= 1.0);
}

} // namespace

Proposals ProposeSignificanceRows(Layout layout) {
    const std::vector<Row>& rows = layout.rows;
    // Each unnamed row right under a named one, of probabilities, no more of them than the named
    // row has values; at least two such rows, and no other unnamed row among the named ones.
    std::size_t found = 0;
    bool named = false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        if (!row.names.empty() && !row.values.empty()) {
            named = true;
            continue;
        }
        if (!named || row.values.empty() || row.strayPlace != 0) {
            continue; // text above or around the table
        }
        const Row& above = rows[i - 1];
        if (above.names.empty() || above.values.empty() ||
            row.values.size() > above.values.size() ||
            !std::all_of(row.values.begin(), row.values.end(), IsProbability)) {
            return Unchanged(std::move(layout));
        }
        ++found;
    }
    if (found < 2) {
        return Unchanged(std::move(layout));
    }
    Layout read = layout;
    std::vector<Row> kept;
    named = false;
    for (Row& row : read.rows) {
        named = named || (!row.names.empty() && !row.values.empty());
        if (named && row.names.empty() && !row.values.empty() && row.strayPlace == 0) {
            continue;
        }
        kept.push_back(std::move(row));
    }
    read.rows = std::move(kept);
    read.forms |= kSetAside;
    read.weight += 2;
    read.setAside.push_back("the rows of p-values");
    Proposals proposals;
    proposals.layouts.push_back(std::move(read));
    proposals.layouts.push_back(std::move(layout));
    return proposals;
}

} // namespace zenthra::tables
