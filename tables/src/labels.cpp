// Names of the variables: a header row over the values (with a corner cell over the names, when
// the rows have names), and the rows' own names.
#include "layout.h"

#include <algorithm>

namespace zenthra::tables {

std::optional<Refusal> TakeRowLabels(Layout& layout, std::size_t n, TableKind kind,
                                     TableReading& reading) {
    const std::vector<Row>& rows = layout.rows;
    std::size_t named = 0;
    std::size_t widest = 0;
    for (const Row& row : rows) {
        named += row.names.empty() ? 0u : 1u;
        widest = std::max(widest, row.values.size());
    }
    if (named > 0 && named < rows.size()) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].names.empty() != rows.front().names.empty()) {
                const Row& odd = rows.front().names.empty() ? rows.front() : rows[i];
                // A name beside as many values as the unnamed rows hold is a label one row
                // lacks; a word where a value should be is the plain reader's to name.
                const Row& name = rows.front().names.empty() ? rows[i] : rows.front();
                const Row& none = rows.front().names.empty() ? rows.front() : rows[i];
                return Refusal{RowName(odd, odd.names.empty() ? i + 1 : 1) +
                                   (odd.names.empty() ? " has no name, but other rows have one."
                                                      : " has a name, but other rows have none."),
                               name.values.size() == none.values.size()};
            }
        }
    }
    const bool allNamed = !rows.empty() && named == rows.size();
    // A spreadsheet row's name is its first cells; a row with a name cell more than the others has
    // a word where its first value should be.
    std::size_t nameCells = 0;
    for (const Row& row : rows) {
        if (row.separated && (nameCells == 0 || row.names.size() < nameCells)) {
            nameCells = row.names.size();
        }
    }
    for (std::size_t i = 0; i < rows.size() && allNamed && nameCells > 0; ++i) {
        if (rows[i].separated && rows[i].names.size() > nameCells) {
            Row shown = rows[i];
            shown.names.resize(nameCells);
            return Refusal{RowName(shown, i + 1) + ", value 1: \"" + rows[i].names[nameCells] +
                           "\" is not a number."};
        }
    }
    if (layout.headerFound) {
        const bool oneLine = kind == TableKind::Vector && rows.size() == 1;
        const std::size_t columns = kind == TableKind::Vector && !oneLine ? 1 : n;
        std::vector<std::string>& header = layout.header;
        // A corner stands over the rows' names; a header that begins with the first row's name
        // names that row's variable, and is one name too long for another reason.
        const bool cornerFree =
            (allNamed && header.front() != rows.front().Label()) || header.front().empty();
        if (cornerFree && (header.size() == columns + 1 ||
                           (header.size() == widest + 1 && header.size() != columns))) {
            header.erase(header.begin()); // the corner over the rows' names
        }
        // A header names the rows' values; a triangle's rows may be shorter than it.
        if (header.size() != widest && header.size() != columns) {
            return Refusal{"The header names " + std::to_string(header.size()) +
                           (header.size() == 1 ? " variable" : " variables") +
                           ", but the rows hold " + std::to_string(widest) +
                           (widest == 1 ? " value." : " values.")};
        }
        reading.columnLabels = header;
    }
    if (allNamed) {
        for (const Row& row : rows) {
            reading.rowLabels.push_back(row.Label());
        }
        layout.weight += 1;
        layout.forms |= kLabels;
    }
    return std::nullopt;
}

} // namespace zenthra::tables
