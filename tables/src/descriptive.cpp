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

// Means as programs and papers head them (lower case but for letters beyond ASCII).
constexpr std::array<std::string_view, 11> kMeans = {"m",
                                                     "mean",
                                                     "means",
                                                     "mw",
                                                     "moyenne",
                                                     "media",
                                                     "average",
                                                     "mittelwert",
                                                     "m\xC3\xA9"
                                                     "dia",
                                                     "\xC5\x9A"
                                                     "rednia",
                                                     "arith. mittel"};
// Standard deviations as programs and papers in several languages head them (lower case).
constexpr std::array<std::string_view, 32> kDeviations = {"sd",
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
                                                          "std abw",
                                                          "std.-abw.",
                                                          "st.abw.",
                                                          "standardabweichung",
                                                          "ds",
                                                          "d.s.",
                                                          "d. t.",
                                                          "d.t.",
                                                          "d.p.",
                                                          "desv std",
                                                          "desv. t\xC3\xADp.",
                                                          "desviaci\xC3\xB3n est\xC3\xA1ndar",
                                                          "desvio padr\xC3\xA3o",
                                                          "e.t.",
                                                          "\xC3\xA9t",
                                                          "\xC3\xA9"
                                                          "cart type",
                                                          "\xC3\xA9"
                                                          "cart-type",
                                                          "odchylenie standardowe",
                                                          "standardavvikelse"};
// The other columns of a table of descriptives.
constexpr std::array<std::string_view, 38> kOtherStatistics = {"n",
                                                               "count",
                                                               "vars",
                                                               "min",
                                                               "minimum",
                                                               "max",
                                                               "maximum",
                                                               "median",
                                                               "trimmed",
                                                               "mad",
                                                               "range",
                                                               "skew",
                                                               "skewness",
                                                               "kurtosis",
                                                               "se",
                                                               "sem",
                                                               "25%",
                                                               "50%",
                                                               "75%",
                                                               "sum",
                                                               "valid",
                                                               "missing",
                                                               "variance",
                                                               "var",
                                                               "mode",
                                                               "q1",
                                                               "q3",
                                                               "iqr",
                                                               "obs",
                                                               "nobs",
                                                               "mediana",
                                                               "m\xC3\xA9"
                                                               "diane",
                                                               "m\xC3\xADn",
                                                               "m\xC3\xA1x",
                                                               "m\xC3\xADnimo",
                                                               "m\xC3\xA1ximo",
                                                               "minimalna",
                                                               "maksymalna"};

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
    // Two rows cannot be a matrix beside its descriptives (though they may be M and SD alone, the
    // deviations); and a row the header names is one of the matrix's variables.
    if (!deviationRow || (kind != TableKind::Vector && layout.rows.size() <= 2)) {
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

// Where a name of the header stands among several, alone or with the next one ("D. T."): its
// index, the index of its last word, and whether it names a deviation.
struct HeaderName {
    std::size_t first = 0;
    std::size_t last = 0;
};

std::optional<HeaderName> DeviationIn(const std::vector<std::string>& header) {
    for (std::size_t i = 0; i < header.size(); ++i) {
        if (Names(header[i], kDeviations)) {
            return HeaderName{i, i};
        }
        if (i + 1 < header.size() && Names(header[i] + " " + header[i + 1], kDeviations)) {
            return HeaderName{i, i + 1};
        }
    }
    return std::nullopt;
}

// A table of descriptives, one row per variable: as a vector, its deviations' column.
void ProposeDescriptivesTable(const Layout& layout, TableKind kind, Proposals& proposals) {
    if (kind != TableKind::Vector || !layout.headerFound || layout.rows.empty()) {
        return;
    }
    std::vector<std::string> header = layout.header;
    std::vector<std::uint32_t> ends = layout.headerEnds;
    ends.resize(header.size());
    std::size_t widest = 0;
    for (const Row& row : layout.rows) {
        widest = std::max(widest, row.values.size());
    }
    if (!header.empty() && (header.front().empty() ||
                            (!IsStatisticName(header.front()) && header.size() == widest + 1))) {
        header.erase(header.begin()); // the corner over the variables' names ("", "Variable")
        ends.erase(ends.begin());
    }
    // Statistics the rows themselves name are variables (SD for social desirability, N for
    // neuroticism): then this is a matrix.
    const auto deviation = DeviationIn(header);
    if (header.size() < 2 ||
        std::any_of(header.begin(), header.end(),
                    [&](const std::string& name) { return AmongRowNames(layout, name); })) {
        return;
    }
    const bool means = std::any_of(header.begin(), header.end(),
                                   [](const std::string& name) { return Names(name, kMeans); });
    // At least two statistics: "item  sd" over numbered values is a vector with its header.
    if (std::count_if(header.begin(), header.end(), IsStatisticName) +
            (deviation && deviation->last != deviation->first ? 1 : 0) <
        2) {
        return;
    }
    if (!deviation) {
        if (means) {
            std::string names;
            for (const std::string& name : header) {
                names += (names.empty() ? "" : ", ") + name;
            }
            proposals.refusals.push_back(
                {"The table of descriptive statistics has no column of standard deviations (its "
                 "columns are " +
                     names + "). Paste the column of standard deviations alone.",
                 true});
        }
        return;
    }
    // Which value column the name heads: the same place where each name is one column; else the
    // column whose values end where the name ends, as a console right-aligns them.
    const Row* full = nullptr;
    for (const Row& row : layout.rows) {
        if (row.values.size() == widest) {
            full = &row;
            break;
        }
    }
    std::optional<std::size_t> at;
    if (header.size() == widest) {
        at = deviation->first;
    } else if (ends[deviation->last] != 0) {
        for (std::size_t k = 0; k < full->values.size(); ++k) {
            if (full->values[k].end == ends[deviation->last]) {
                at = k;
            }
        }
    }
    if (!at) {
        return;
    }
    Layout read = layout;
    read.weight += 2;
    read.forms |= kDescriptive;
    std::vector<Row> kept;
    std::size_t without = 0; // rows that hold no deviation ("Valid N (listwise)")
    for (std::size_t r = 0; r < read.rows.size(); ++r) {
        Row& row = read.rows[r];
        if (row.values.size() == widest && row.values[*at].kind == Token::Kind::Number) {
            Row value = row;
            value.values = {row.values[*at]};
            kept.push_back(std::move(value));
        } else if (row.values.size() < widest && !kept.empty()) {
            ++without;
        } else {
            proposals.refusals.push_back({RowName(row, r + 1) + " holds no standard deviation "
                                                                "where the header names one.",
                                          true});
            return;
        }
    }
    read.rows = std::move(kept);
    read.header.clear();
    read.headerEnds.clear();
    read.headerFound = false;
    std::string name = header[deviation->first];
    if (deviation->last != deviation->first) {
        name += " " + header[deviation->last];
    }
    read.setAside.push_back("the columns other than \"" + name + "\"" +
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
    // Beside the correlations' own names: "SD" alone over a column is a vector's name, a column
    // the rows name is a variable's, and a header of other statistics is a table of descriptives.
    if (!deviationName || layout.header.size() < (meanName ? 4u : 3u) ||
        AmongRowNames(layout, layout.header[*deviationName]) ||
        std::any_of(layout.header.begin(), layout.header.end(),
                    [](const std::string& name) { return Names(name, kOtherStatistics); })) {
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
