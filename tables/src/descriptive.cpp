// Descriptive statistics beside or instead of the correlations: a paper's "Variable  M  SD  1  2
// 3", each row a variable's mean, standard deviation and correlations; rows of M and SD under the
// correlations; or a program's table of descriptives (pandas' describe(), psych's describe(),
// PSPP's DESCRIPTIVES, gretl's summary), one row per variable. Read as a matrix, the means and
// deviations are set aside; read as a vector, the deviations are the vector. A row or column
// named SD inside the n by n block is a variable's (social desirability), not this form.
#include "layout.h"
#include "numbers.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace zenthra::tables {

namespace {

constexpr std::array<std::string_view, 7> kMeans = {"m",       "mean",  "means",  "mw",
                                                    "moyenne", "media", "average"};
// Standard deviations as programs and papers in several languages head them.
constexpr std::array<std::string_view, 24> kDeviations = {"sd",
                                                          "s.d.",
                                                          "s",
                                                          "std",
                                                          "std.",
                                                          "std dev",
                                                          "std. dev.",
                                                          "std.dev",
                                                          "std.dev.",
                                                          "std. deviation",
                                                          "standard deviation",
                                                          "stddev",
                                                          "stdabw",
                                                          "std.-abw.",
                                                          "standardabweichung",
                                                          "ds",
                                                          "\xC3\xA9t",
                                                          "\xC3\xA9"
                                                          "cart type",
                                                          "\xC3\xA9"
                                                          "cart-type",
                                                          "desv. t\xC3\xADp.",
                                                          "desviaci\xC3\xB3n est\xC3\xA1ndar",
                                                          "desvio padr\xC3\xA3o",
                                                          "odchylenie standardowe",
                                                          "standardavvikelse"};
// The other columns of a table of descriptives.
constexpr std::array<std::string_view, 30> kOtherStatistics = {
    "n",       "count", "vars",  "min",  "minimum",  "max",      "maximum",  "median",
    "trimmed", "mad",   "range", "skew", "skewness", "kurtosis", "se",       "sem",
    "25%",     "50%",   "75%",   "sum",  "valid",    "missing",  "variance", "var",
    "mode",    "q1",    "q3",    "iqr",  "obs",      "nobs"};

template <std::size_t N>
bool Names(const std::string& name, const std::array<std::string_view, N>& words) {
    const std::string lower = LowerAscii(name);
    return std::find(words.begin(), words.end(), lower) != words.end();
}

bool IsStatisticName(const std::string& name) {
    return Names(name, kMeans) || Names(name, kDeviations) || Names(name, kOtherStatistics);
}

bool AmongRowNames(const Layout& layout, const std::string& name) {
    return std::any_of(layout.rows.begin(), layout.rows.end(),
                       [&](const Row& row) { return row.Label() == name; });
}

// Rows of M and SD under the correlations.
void ProposeRows(const Layout& layout, TableKind kind, Proposals& proposals) {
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
    // Two rows cannot be a matrix beside its descriptives; and a row the header names is one of
    // the matrix's variables.
    if (!deviationRow || layout.rows.size() <= 2) {
        return;
    }
    const std::string& label = layout.rows[*deviationRow].Label();
    if (std::find(layout.header.begin(), layout.header.end(), label) != layout.header.end()) {
        return;
    }
    Layout read = layout;
    read.weight += 2;
    read.forms |= kDescriptive;
    Row deviations = read.rows[*deviationRow];
    std::vector<Row> kept;
    for (std::size_t i = 0; i < read.rows.size(); ++i) {
        if (i != deviationRow && i != meanRow) {
            kept.push_back(std::move(read.rows[i]));
        }
    }
    if (kind == TableKind::Vector) {
        deviations.names.clear();
        read.rows = {std::move(deviations)};
        read.header.clear(); // it names the correlations' columns
        read.headerFound = false;
        read.setAside.push_back("the correlations and means");
    } else {
        read.rows = std::move(kept);
        read.setAside.push_back(meanRow ? "the rows of means and standard deviations"
                                        : "the row of standard deviations");
    }
    proposals.layouts.push_back(std::move(read));
}

// A table of descriptives, one row per variable: as a vector, its deviations' column.
void ProposeDescriptivesTable(const Layout& layout, TableKind kind, Proposals& proposals) {
    std::vector<std::string> header = layout.header;
    if (!header.empty() && !IsStatisticName(header.front())) {
        header.erase(header.begin()); // the corner over the variables' names ("", "Variable")
    }
    // Statistics the rows themselves name are variables (SD for social desirability, N for
    // neuroticism): then this is a matrix.
    const bool table =
        header.size() >= 2 && std::all_of(header.begin(), header.end(), IsStatisticName) &&
        std::none_of(header.begin(), header.end(),
                     [&](const std::string& name) { return AmongRowNames(layout, name); }) &&
        std::count_if(header.begin(), header.end(), [](const std::string& name) {
            return Names(name, kMeans) || Names(name, kDeviations);
        }) >= 1;
    if (!table || kind != TableKind::Vector) {
        return;
    }
    const auto deviation = std::find_if(header.begin(), header.end(), [](const std::string& name) {
        return Names(name, kDeviations);
    });
    if (deviation == header.end()) {
        std::string names;
        for (const std::string& name : header) {
            names += (names.empty() ? "" : ", ") + name;
        }
        proposals.refusals.push_back(
            {"The table of descriptive statistics has no column of standard deviations (its "
             "columns are " +
                 names + "). Paste the column of standard deviations alone.",
             true});
        return;
    }
    const auto at = static_cast<std::size_t>(deviation - header.begin());
    Layout read = layout;
    read.weight += 2;
    read.forms |= kDescriptive;
    std::vector<Row> kept;
    std::size_t without = 0; // rows that hold no deviation ("Valid N (listwise)")
    for (Row& row : read.rows) {
        if (row.values.size() == header.size()) {
            Row value = row;
            value.values = {row.values[at]};
            kept.push_back(std::move(value));
        } else if (row.values.size() < header.size() && !kept.empty()) {
            ++without;
        } else {
            proposals.refusals.push_back({RowName(row, kept.size() + without + 1) + " has " +
                                              std::to_string(row.values.size()) +
                                              " values, but the header names " +
                                              std::to_string(header.size()) + " statistics.",
                                          true});
            return;
        }
    }
    read.rows = std::move(kept);
    read.header.clear();
    read.headerFound = false;
    read.setAside.push_back("the columns other than \"" + *deviation + "\"" +
                            (without > 0 ? " and the rows without one" : ""));
    proposals.layouts.push_back(std::move(read));
}

// Columns of M and SD beside the correlations.
void ProposeColumns(const Layout& layout, std::size_t n, TableKind kind, Proposals& proposals) {
    std::optional<std::size_t> deviationName;
    std::optional<std::size_t> meanName;
    for (std::size_t j = 0; j < layout.header.size(); ++j) {
        if (Names(layout.header[j], kDeviations)) {
            deviationName = j;
        } else if (Names(layout.header[j], kMeans)) {
            meanName = j;
        }
    }
    // Beside the correlations' own names: "SD" alone over a column is a vector's name, and a
    // column the rows name is a variable's.
    if (!deviationName || layout.header.size() < (meanName ? 4u : 3u) ||
        AmongRowNames(layout, layout.header[*deviationName])) {
        return;
    }
    // Which value columns the two names head: the header's names after them head the matrix's
    // columns, so the count of names from each to the end tells its column from the end of a full
    // row; before the matrix, from the start of every row.
    const std::size_t first = meanName ? std::min(*meanName, *deviationName) : *deviationName;
    const std::size_t columns = meanName ? 2 : 1;
    if (meanName && std::max(*meanName, *deviationName) != first + 1) {
        return; // M and SD apart: not a paper's two columns
    }
    const std::size_t after = layout.header.size() - first - columns; // the matrix's names
    if (after != n && first + columns != layout.header.size()) {
        proposals.refusals.push_back({"The header names " + std::to_string(after) +
                                          " variables beside " + (meanName ? "M and SD" : "SD") +
                                          ", but " + std::to_string(n) + " were expected.",
                                      true});
        return;
    }
    Layout read = layout;
    read.weight += 2;
    read.forms |= kDescriptive;
    std::size_t corner = 0; // names before the first descriptive column that head no values
    const bool leading = after == n; // M and SD before the matrix's columns
    if (leading) {
        corner = first;
    }
    const std::size_t deviationAt = *deviationName - first;
    for (std::size_t r = 0; r < read.rows.size(); ++r) {
        Row& row = read.rows[r];
        if (row.values.size() < columns || (!leading && row.values.size() != n + columns)) {
            proposals.refusals.push_back(
                {RowName(row, r + 1) + " has " + std::to_string(row.values.size()) +
                     " values, but the header has " + std::to_string(columns) +
                     (columns == 1 ? " column" : " columns") +
                     " of descriptive statistics beside the correlations.",
                 true});
            return;
        }
        const std::size_t at = leading ? 0 : n;
        const Token deviation = row.values[at + deviationAt];
        row.values.erase(row.values.begin() + static_cast<long>(at),
                         row.values.begin() + static_cast<long>(at + columns));
        if (kind == TableKind::Vector) {
            row.values = {deviation};
        }
    }
    read.header.erase(read.header.begin(), read.header.begin() + static_cast<long>(corner));
    read.header.erase(read.header.begin() + static_cast<long>(first - corner),
                      read.header.begin() + static_cast<long>(first - corner + columns));
    if (kind == TableKind::Vector) {
        read.header.clear();
        read.headerFound = false;
        read.setAside.push_back(std::string("the correlations") + (meanName ? " and means" : ""));
    } else {
        read.setAside.push_back(meanName ? "the columns M and SD" : "the column SD");
    }
    proposals.layouts.push_back(std::move(read));
}

} // namespace

Proposals ProposeDescriptive(Layout layout, std::size_t n, TableKind kind) {
    Proposals proposals;
    ProposeRows(layout, kind, proposals);
    ProposeColumns(layout, n, kind, proposals);
    ProposeDescriptivesTable(layout, kind, proposals);
    proposals.layouts.push_back(std::move(layout));
    return proposals;
}

} // namespace zenthra::tables
