// A paper's table of descriptive statistics and correlations: "Variable  M  SD  1  2  3", each
// row a variable's mean, standard deviation and correlations, or rows of M and SD under the
// correlations. Read as a matrix, the means and deviations are set aside; read as a vector, the
// deviations are the vector.
#include "layout.h"
#include "numbers.h"

#include <array>
#include <string_view>

namespace zenthra::tables {

namespace {

constexpr std::array<std::string_view, 5> kMeans = {"m", "mean", "means", "mw", "moyenne"};
constexpr std::array<std::string_view, 8> kDeviations = {
    "sd", "s.d.", "std. deviation", "std", "standard deviation", "stdabw", "ds", "\xC3\xA9t"};

template <std::size_t N>
bool Names(const std::string& name, const std::array<std::string_view, N>& words) {
    const std::string lower = LowerAscii(name);
    for (const std::string_view word : words) {
        if (lower == word) {
            return true;
        }
    }
    return false;
}

} // namespace

std::optional<Refusal> SetAsideDescriptive(Layout& layout, std::size_t n, TableKind kind) {
    // Rows of M and SD under the correlations.
    std::optional<std::size_t> meanRow;
    std::optional<std::size_t> deviationRow;
    for (std::size_t i = 0; i < layout.rows.size(); ++i) {
        const std::string label = layout.rows[i].Label();
        if (Names(label, kMeans)) {
            meanRow = i;
        } else if (Names(label, kDeviations)) {
            deviationRow = i;
        }
    }
    if (deviationRow && layout.rows.size() > 2) {
        layout.recognised = true;
        layout.forms |= kDescriptive;
        Row deviations = layout.rows[*deviationRow];
        std::vector<Row> kept;
        for (std::size_t i = 0; i < layout.rows.size(); ++i) {
            if (i != deviationRow && i != meanRow) {
                kept.push_back(std::move(layout.rows[i]));
            }
        }
        if (kind == TableKind::Vector) {
            deviations.names.clear();
            layout.rows = {std::move(deviations)};
            layout.header.clear(); // it names the correlations' columns
            layout.headerFound = false;
            layout.setAside.push_back("the correlations and means");
        } else {
            layout.rows = std::move(kept);
            layout.setAside.push_back(meanRow ? "the rows of means and standard deviations"
                                              : "the row of standard deviations");
        }
        return std::nullopt;
    }
    // Columns of M and SD beside the correlations.
    std::optional<std::size_t> deviationName;
    std::optional<std::size_t> meanName;
    for (std::size_t j = 0; j < layout.header.size(); ++j) {
        if (Names(layout.header[j], kDeviations)) {
            deviationName = j;
        } else if (Names(layout.header[j], kMeans)) {
            meanName = j;
        }
    }
    // Beside the correlations' own names: "SD" alone over a column is a vector's name.
    if (!deviationName || layout.header.size() < (meanName ? 4u : 3u)) {
        return std::nullopt;
    }
    layout.recognised = true;
    layout.forms |= kDescriptive;
    // Which value columns the two names head: the header's names after them head the matrix's
    // columns, so the count of names from each to the end tells its column from the end of a full
    // row; before the matrix, from the start of every row.
    const std::size_t first = meanName ? std::min(*meanName, *deviationName) : *deviationName;
    const std::size_t columns = meanName ? 2 : 1;
    const std::size_t after = layout.header.size() - first - columns; // the matrix's names
    if (after != n && first + columns != layout.header.size()) {
        return Refusal{"The header names " + std::to_string(after) + " variables beside " +
                       (meanName ? "M and SD" : "SD") + ", but " + std::to_string(n) +
                       " were expected."};
    }
    std::size_t corner = 0; // names before the first descriptive column that head no values
    const bool leading = after == n; // M and SD before the matrix's columns
    if (leading) {
        corner = first;
    }
    const std::size_t deviationAt = *deviationName - first;
    for (std::size_t r = 0; r < layout.rows.size(); ++r) {
        Row& row = layout.rows[r];
        if (row.values.size() < columns || (!leading && row.values.size() != n + columns)) {
            return Refusal{RowName(row, r + 1) + " has " + std::to_string(row.values.size()) +
                           " values, but the header has " + std::to_string(columns) +
                           (columns == 1 ? " column" : " columns") +
                           " of descriptive statistics beside the correlations."};
        }
        const std::size_t at = leading ? 0 : n;
        const Token deviation = row.values[at + deviationAt];
        row.values.erase(row.values.begin() + static_cast<long>(at),
                         row.values.begin() + static_cast<long>(at + columns));
        if (kind == TableKind::Vector) {
            row.values = {deviation};
        }
    }
    layout.header.erase(layout.header.begin(), layout.header.begin() + static_cast<long>(corner));
    layout.header.erase(layout.header.begin() + static_cast<long>(first - corner),
                        layout.header.begin() + static_cast<long>(first - corner + columns));
    if (kind == TableKind::Vector) {
        layout.header.clear();
        layout.headerFound = false;
        layout.setAside.push_back(std::string("the correlations") + (meanName ? " and means" : ""));
    } else {
        layout.setAside.push_back(meanName ? "the columns M and SD" : "the column SD");
    }
    return std::nullopt;
}

} // namespace zenthra::tables
